/*
 * Checks generated plist text by parsing it with pugixml and comparing the values read back with
 * those put in. One test does this for an atlas and its frame rectangles, the other for a particle
 * effect. Both walk the dict elements, where each key is followed by its value as the next
 * sibling, with valueOf() fetching single entries.
 */
#include "assetgen/PlistText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "assetgen/ParticleValues.h"

namespace assetgen {
namespace {

// Returns the element right after the matching key. If the key is absent the result is a null
// node, which pugixml reads as empty text, so a comparison fails without a crash.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
  return {};
}

// Parses text such as {{184,2},{260,260}} into x, y, width and height; fewer than four numbers
// read fails the test and shows the text.
PackedRect readRect(const char* text) {
  PackedRect r;
  EXPECT_EQ(std::sscanf(text, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.width, &r.height), 4) << text;
  return r;
}

TEST(PlistText, AtlasRoundTripsToTheFrameRectangles) {
  // The last name holds characters that XML reserves, so it survives the round trip only if the
  // writer escapes them.
  const std::vector<AtlasFrame> frames = {
      {"anniu_zhuye1.png", {2, 2, 180, 120}},
      {"draw/1_13.png", {184, 2, 260, 260}},
      {"odd & <named>\".png", {2, 264, 1, 1}},
  };
  const std::string text = PlistText::atlas("layermain.png", 512, 256, frames);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  pugi::xml_node root = doc.child("plist").child("dict");
  pugi::xml_node meta = valueOf(root, "metadata");
  EXPECT_EQ(valueOf(meta, "format").text().as_int(), 2);
  EXPECT_STREQ(valueOf(meta, "textureFileName").child_value(), "layermain.png");
  EXPECT_STREQ(valueOf(meta, "size").child_value(), "{512,256}");

  std::map<std::string, PackedRect> read;
  pugi::xml_node list = valueOf(root, "frames");
  for (pugi::xml_node k = list.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node entry = k.next_sibling();
    const PackedRect r = readRect(valueOf(entry, "frame").child_value());
    read[k.child_value()] = r;
    // A plist boolean is an element named true or false, so the name is compared and not the text.
    EXPECT_STREQ(valueOf(entry, "rotated").name(), "false");
    EXPECT_STREQ(valueOf(entry, "offset").child_value(), "{0,0}");
    char size[32];
    // The source size must equal the frame's own size, which together with the zero offset means
    // nothing was trimmed.
    std::snprintf(size, sizeof size, "{%d,%d}", r.width, r.height);
    EXPECT_STREQ(valueOf(entry, "sourceSize").child_value(), size);
  }
  ASSERT_EQ(read.size(), frames.size());
  for (const AtlasFrame& f : frames) {
    // Checked before the lookup, because operator[] on a map would insert an empty rectangle for a
    // missing name.
    ASSERT_TRUE(read.count(f.name)) << f.name;
    const PackedRect& r = read[f.name];
    EXPECT_EQ(r.x, f.rect.x);
    EXPECT_EQ(r.y, f.rect.y);
    EXPECT_EQ(r.width, f.rect.width);
    EXPECT_EQ(r.height, f.rect.height);
  }
}

TEST(PlistText, ParticleDictHoldsTheKindsValuesAndTheTexture) {
  ParticleEntry e;
  e.path = "effect/snow/snow.plist";
  e.texture = "particle-snow.png";
  e.kind = ParticleKind::kSnow;
  e.duration = 4;
  e.colour = Colour{255, 0, 51};
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(ParticleValues::plist(e).c_str()));
  pugi::xml_node root = doc.child("plist").child("dict");

  std::map<std::string, double> reals;
  for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key"))
    if (std::strcmp(k.next_sibling().name(), "real") == 0)
      reals[k.child_value()] = k.next_sibling().text().as_double();
  // The list of values serves as the reference for the text, with 1e-5 allowed for decimals lost
  // in printing.
  for (const auto& [key, value] : ParticleValues::reals(e)) {
    ASSERT_TRUE(reals.count(key)) << key;
    EXPECT_NEAR(reals[key], value, 1e-5) << key;
  }
  EXPECT_DOUBLE_EQ(reals["duration"], 4);
  // Channels are written as fractions of 255: red 255 becomes 1 and blue 51 becomes 0.2.
  EXPECT_DOUBLE_EQ(reals["startColorRed"], 1);
  EXPECT_NEAR(reals["startColorBlue"], 0.2, 1e-5);
  EXPECT_GT(reals["maxParticles"], 0);
  EXPECT_GT(reals["particleLifespan"], 0);
  EXPECT_STREQ(valueOf(root, "textureFileName").child_value(), "particle-snow.png");
}

}  // namespace
}  // namespace assetgen
