/*
 * Checks two steps of the bitmap font builder: turning UTF-8 text into code points, and building a
 * glyph page with its .fnt description. The decoding test runs a table of byte strings and needs
 * no painter. The building test takes painter_ from its fixture, makes one small font in memory,
 * then parses the .fnt text line by line and holds its numbers against the page surface returned
 * with it.
 */
#include "assetgen/BitmapFontBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PainterFixture.h"

namespace assetgen {
namespace {

TEST(BitmapFontBuilder, DecodesUtf8AndRefusesBrokenText) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<uint32_t> codes;
  };
  // In the two-byte case the lead byte gives 3 and the next 0x29, so (3 << 6) + 0x29 = 0xe9.
  const Case cases[] = {
      {"09+", true, {'0', '9', '+'}},
      {"\xc3\xa9", true, {0xe9}},              // é
      {"\xe4\xb8\x87x", true, {0x4e07, 'x'}},  // 万x
      {"\xf0\x9f\x98\x80", true, {0x1f600}},   // four bytes
      {"\xe4\xb8", false, {}},                 // cut off
      {"\x80", false, {}},                     // a continuation byte first
      {"\xc3(", false, {}},                    // no continuation
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> codes;
    EXPECT_EQ(BitmapFontBuilder::decodeUtf8(c.text, &codes), c.ok) << c.text;
    // After a refusal the contents of codes are left open; just the return value counts.
    if (c.ok) {
      EXPECT_EQ(codes, c.codes) << c.text;
    }
  }
}

using BitmapFontWithFont = WithPainter;

// Every glyph record points inside the page, and the space is always there.
TEST_F(BitmapFontWithFont, GlyphRecordsLieOnThePage) {
  BitmapFontEntry entry;
  entry.path = "numbers/num_white.fnt";
  entry.size = 40;
  entry.colour = Colour{255, 255, 255};
  entry.chars = "0123456789:";
  BitmapFont font;
  std::string error;
  ASSERT_TRUE(BitmapFontBuilder(painter_.get()).build(entry, "num_white.png", &font, &error));
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_TRUE(font.page);

  std::istringstream lines(font.fntText);
  std::string line;
  // The -1 makes a missing "chars" line fail the later comparison with the counted records.
  int chars = 0, declared = -1, scaleW = 0, scaleH = 0;
  bool space = false;
  while (std::getline(lines, line)) {
    // The space ending each prefix keeps "chars count=" from being taken for a "char id=" record.
    if (line.rfind("common ", 0) == 0) {
      // %*d reads a number without storing or counting it, so a full match returns 2.
      ASSERT_EQ(std::sscanf(line.c_str(), "common lineHeight=%*d base=%*d scaleW=%d scaleH=%d",
                            &scaleW, &scaleH),
                2);
    } else if (line.rfind("page ", 0) == 0) {
      EXPECT_EQ(line, "page id=0 file=\"num_white.png\"");
    } else if (line.rfind("chars ", 0) == 0) {
      ASSERT_EQ(std::sscanf(line.c_str(), "chars count=%d", &declared), 1);
    } else if (line.rfind("char ", 0) == 0) {
      int id, x, y, w, h, xo, yo, adv;
      ASSERT_EQ(std::sscanf(line.c_str(),
                            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d "
                            "xadvance=%d",
                            &id, &x, &y, &w, &h, &xo, &yo, &adv),
                8)
          << line;
      ++chars;
      space = space || id == ' ';
      EXPECT_GT(adv, 0) << line;
      EXPECT_LE(x + w, scaleW) << line;
      EXPECT_LE(y + h, scaleH) << line;
      // The space may have an empty rectangle, but it still needs a positive advance.
      if (id != ' ') {
        EXPECT_GT(w * h, 0) << line;
      }
    }
  }
  EXPECT_EQ(scaleW, font.page->w);
  EXPECT_EQ(scaleH, font.page->h);
  EXPECT_EQ(chars, 12);  // ten digits, the colon and the space
  EXPECT_EQ(declared, chars);
  EXPECT_TRUE(space);
}

}  // namespace
}  // namespace assetgen
