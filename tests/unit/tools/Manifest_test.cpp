#include "assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assetgen {
namespace {

std::vector<int> linesOf(const Manifest& m) {
  std::vector<int> lines;
  for (const Diagnostic& d : m.diagnostics()) lines.push_back(d.line);
  return lines;
}

TEST(Manifest, ReadsEveryKindOfEntry) {
  const Manifest m = Manifest::parse(
      "# comment\n"
      "\n"
      "atlas Item/layermain\n"
      "frame anniu_zhuye1.png 180x120 #3a6ea5\n"
      "frame new.png 1080x1920 #203040 file\n"
      "image 2sxs2xws2s.png 1080x1920 #203040\n"
      "fnt numbers/num_white.fnt 48 #ffffff chars=0123456789+-x/:%\n"
      "particle z.plist texture=particle-fire.png kind=snow duration=2.5 #ff8000\n"
      "armature effect/grass/caoqipan 200x100 #55aa33 frames=6 dr=12 loop=1\n"
      "sound audio/backmain.mp3 1.5\n"
      "font fonts/TYCYJ.ttf\n"
      "data data/blocks.csv\n"
      "cards data/blocks.csv pictures=Item/slateitem block=100 colour=#8a6a3a "
      "books=Item/bookitem book=320 bookcolour=#3c5a78\n");
  EXPECT_TRUE(m.diagnostics().empty()) << m.diagnostics()[0].message;

  ASSERT_EQ(m.atlases().size(), 1u);
  const AtlasEntry& atlas = m.atlases()[0];
  EXPECT_EQ(atlas.path, "Item/layermain");
  ASSERT_EQ(atlas.frames.size(), 2u);
  EXPECT_EQ(atlas.frames[0].look.name, "anniu_zhuye1.png");
  EXPECT_EQ(atlas.frames[0].look.width, 180);
  EXPECT_EQ(atlas.frames[0].look.height, 120);
  EXPECT_EQ(atlas.frames[0].look.colour, (Colour{0x3a, 0x6e, 0xa5}));
  EXPECT_EQ(atlas.frames[0].look.line, 4);
  EXPECT_FALSE(atlas.frames[0].alsoFile);
  EXPECT_TRUE(atlas.frames[1].alsoFile);

  ASSERT_EQ(m.images().size(), 1u);
  EXPECT_EQ(m.images()[0].width, 1080);
  ASSERT_EQ(m.bitmapFonts().size(), 1u);
  EXPECT_EQ(m.bitmapFonts()[0].size, 48);
  EXPECT_EQ(m.bitmapFonts()[0].chars, "0123456789+-x/:%");
  ASSERT_EQ(m.particles().size(), 1u);
  EXPECT_EQ(m.particles()[0].texture, "particle-fire.png");
  EXPECT_EQ(m.particles()[0].kind, ParticleKind::kSnow);
  EXPECT_DOUBLE_EQ(m.particles()[0].duration, 2.5);
  EXPECT_EQ(m.particles()[0].colour, (Colour{0xff, 0x80, 0x00}));
  ASSERT_EQ(m.armatures().size(), 1u);
  EXPECT_EQ(m.armatures()[0].frames, 6);
  EXPECT_EQ(m.armatures()[0].duration, 12);
  EXPECT_TRUE(m.armatures()[0].loop);
  ASSERT_EQ(m.sounds().size(), 1u);
  EXPECT_DOUBLE_EQ(m.sounds()[0].seconds, 1.5);
  EXPECT_EQ(m.trueTypeFonts().size(), 1u);
  EXPECT_EQ(m.dataFiles().size(), 1u);
  ASSERT_EQ(m.cardTables().size(), 1u);
  EXPECT_EQ(m.cardTables()[0].pictureAtlas, "Item/slateitem");
  EXPECT_EQ(m.cardTables()[0].bookWidth, 320);
}

TEST(Manifest, CoveredNamesListEveryProducedFileAndFrame) {
  const Manifest m = Manifest::parse(
      "atlas Item/a\n"
      "frame f.png 10x10 #000000\n"
      "frame g.png 10x10 #000000 file\n"
      "fnt numbers/n.fnt 20 #ffffff chars=01\n"
      "armature effect/x/boom 10x10 #000000 frames=2 dr=4 loop=0\n");
  ASSERT_TRUE(m.diagnostics().empty());
  const std::set<std::string> names = m.coveredNames();
  for (const char* n : {"Item/a.png", "Item/a.plist", "f.png", "g.png", "numbers/n.fnt",
                        "numbers/n.png", "effect/x/boom.ExportJson", "effect/x/boom0.plist",
                        "effect/x/boom0.png", "boom_0.png", "boom_1.png"})
    EXPECT_TRUE(names.count(n)) << n;
  EXPECT_FALSE(names.count("boom_2.png"));
  EXPECT_TRUE(m.hasFrame("f.png"));
  EXPECT_FALSE(m.hasFrame("Item/a.png"));
}

// Each bad line is reported with its own number and left out; the good lines around it load.
TEST(Manifest, BadLinesAreSkippedWithTheirLineNumbers) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case bad[] = {
      {"frame zero.png 0x10 #000000", "zero width"},
      {"frame big.png 5000x10 #000000", "wider than a page"},
      {"frame colour.png 10x10 #12345", "short colour"},
      {"frame colour2.png 10x10 123456", "colour without #"},
      {"frame nopng.jpg 10x10 #000000", "frame not a png"},
      {"frame extra.png 10x10 #000000 file more", "trailing word"},
      {"frame dup.png 10x10 #000000", "duplicate frame"},
      {"image ../escape.png 10x10 #000000", "climbs out of the root"},
      {"image /abs.png 10x10 #000000", "absolute path"},
      {"image a//b.png 10x10 #000000", "empty path part"},
      {"image dupimage.png 10x10 #000000", "duplicate image"},
      {"fnt numbers/a.fnt 48 #ffffff", "no chars"},
      {"fnt numbers/b.fnt 2 #ffffff chars=1", "glyph size too small"},
      {"particle p.plist kind=fire", "no texture"},
      {"particle q.plist texture=t.png kind=smoke", "unknown kind"},
      {"particle r.plist texture=t.png duration=0", "zero duration"},
      {"particle s.plist texture=../../t.png", "texture climbs out"},
      {"armature effect/a 10x10 #000000 frames=2 dr=4", "no loop"},
      {"armature effect/b 10x10 #000000 frames=0 dr=4 loop=0", "no frames"},
      {"armature effect/c.json 10x10 #000000 frames=1 dr=4 loop=0", "armature with extension"},
      {"sound audio/x.mp3 0", "zero length"},
      {"sound audio/y.mp3 1.0 loud", "extra word"},
      {"font", "no path"},
      {"cards data/blocks.csv block=100", "missing keys"},
      {"frame typo.png 10x10 #000000 colour=#ffffff", "unknown key"},
      {"picture x.png 10x10 #000000", "unknown entry"},
      {"atlas Item/first", "atlas declared twice"},
  };
  std::string text =
      "atlas Item/first\n"
      "frame dup.png 10x10 #000000\n"
      "image dupimage.png 10x10 #000000\n";
  for (const Case& c : bad) text += std::string(c.line) + "\n";
  text += "atlas Item/second\nframe good.png 10x10 #000000\n";

  const Manifest m = Manifest::parse(text);
  std::vector<int> expected;
  for (size_t i = 0; i < std::size(bad); ++i) expected.push_back(static_cast<int>(4 + i));
  EXPECT_EQ(linesOf(m), expected);
  for (size_t i = 0; i < m.diagnostics().size() && i < std::size(bad); ++i)
    EXPECT_FALSE(m.diagnostics()[i].message.empty()) << bad[i].why;

  ASSERT_EQ(m.atlases().size(), 2u);
  ASSERT_EQ(m.atlases()[0].frames.size(), 1u);
  EXPECT_EQ(m.atlases()[0].frames[0].look.line, 2);  // the first dup.png stays
  ASSERT_EQ(m.atlases()[1].frames.size(), 1u);
  EXPECT_EQ(m.atlases()[1].frames[0].look.name, "good.png");
  EXPECT_EQ(m.images().size(), 1u);
  EXPECT_TRUE(m.particles().empty());
  EXPECT_TRUE(m.armatures().empty());
  EXPECT_TRUE(m.sounds().empty());
  EXPECT_TRUE(m.bitmapFonts().empty());
  EXPECT_TRUE(m.cardTables().empty());
}

TEST(Manifest, FramesNeedAReadableAtlasLineAbove) {
  const Manifest m = Manifest::parse(
      "frame orphan.png 10x10 #000000\n"  // 1: before any atlas
      "atlas Item/a.png\n"                // 2: named with its extension
      "frame lost.png 10x10 #000000\n"    // 3: its atlas line was skipped
      "atlas Item/b\n"
      "frame kept.png 10x10 #000000\n");
  EXPECT_EQ(linesOf(m), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(m.atlases().size(), 1u);
  EXPECT_EQ(m.atlases()[0].path, "Item/b");
  ASSERT_EQ(m.atlases()[0].frames.size(), 1u);
  EXPECT_FALSE(m.hasFrame("lost.png"));
}

TEST(Manifest, OutputsThatWouldCollideAreRefused) {
  const Manifest m = Manifest::parse(
      "atlas Item/a\n"
      "image Item/a.png 10x10 #000000\n"                           // 2: the atlas page
      "frame shared.png 10x10 #000000 file\n"                      //
      "image shared.png 10x10 #000000\n"                           // 4: the frame's file
      "armature effect/boom 10x10 #000000 frames=2 dr=4 loop=0\n"  //
      "frame boom_1.png 10x10 #000000\n"                           // 6: an armature frame
      "fnt n.fnt 20 #ffffff chars=1\n"                             //
      "image n.png 10x10 #000000\n");                              // 8: the font's page
  EXPECT_EQ(linesOf(m), (std::vector<int>{2, 4, 6, 8}));
}

TEST(Manifest, WindowsLineEndsAndTabsAreAccepted) {
  const Manifest m = Manifest::parse("atlas\tItem/a\r\nframe\tf.png\t10x20\t#ABCDEF\r\n");
  EXPECT_TRUE(m.diagnostics().empty());
  ASSERT_EQ(m.atlases().size(), 1u);
  ASSERT_EQ(m.atlases()[0].frames.size(), 1u);
  EXPECT_EQ(m.atlases()[0].frames[0].look.colour, (Colour{0xab, 0xcd, 0xef}));
}

TEST(Manifest, SafePaths) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case cases[] = {
      {"a.png", true},     {"Item/layermain", true}, {"draw/1_1.png", true},
      {"", false},         {"/a.png", false},        {"a/", false},
      {"../a.png", false}, {"a/../b.png", false},    {"./a.png", false},
      {"a//b.png", false}, {"a\\b.png", false},      {"a\tb.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Manifest::isSafePath(c.path), c.safe) << c.path;
}

TEST(Manifest, MissingFileIsNotAManifest) {
  EXPECT_FALSE(Manifest::load("/nonexistent/art.manifest").has_value());
}

}  // namespace
}  // namespace assetgen
