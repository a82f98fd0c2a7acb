/*
 * Feeds small manifest texts to the parser and checks both what it keeps and what it reports.
 * Parsing does not stop at a bad line: the line becomes a diagnostic with its number, and reading
 * goes on with the next. Two pieces of context carry over between lines, the atlas that frames
 * join and the picture that part lines join, so the order of lines in these texts is part of each
 * test. Many expectations are line numbers, counted from 1 with comments and blank lines included;
 * inserting a line into a text shifts them.
 */
#include "assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assetgen {
namespace {

// Keeps the order in which the parser reported the lines, so comparing the result with a list
// checks the count, the numbers and the order at once.
std::vector<int> linesOf(const Manifest& m) {
  std::vector<int> lines;
  for (const Diagnostic& d : m.diagnostics()) lines.push_back(d.line);
  return lines;
}

TEST(Manifest, ReadsEveryKindOfEntry) {
  // Adjacent string literals join into one text, so a line ends where \n stands and not where the
  // literal does: the cards entry spans three literals but is a single manifest line.
  const Manifest m = Manifest::parse(
      "# comment\n"
      "\n"
      "atlas Item/layermain\n"
      "frame anniu_zhuye1.png 180x120 #3a6ea5 role=tab caption=主页 state=on symbol=house\n"
      "frame new.png 1080x1920 #203040 file role=background\n"
      "image 2sxs2xws2s.png 1080x1920 #203040 role=background\n"
      "fnt numbers/num_white.fnt 48 #ffffff chars=0123456789+-x/:%\n"
      "particle z.plist texture=particle-fire.png kind=snow duration=2.5 #ff8000\n"
      "armature effect/grass/caoqipan 200x100 #55aa33 frames=6 dr=12 loop=1\n"
      "sound audio/backmain.mp3 1.5\n"
      "font fonts/TYCYJ.ttf\n"
      "data data/blocks.csv\n"
      "cards data/blocks.csv pictures=Item/slateitem block=100 colour=#8a6a3a "
      "elements=#000001,#000002,#000003,#000004,#000005,#000006 "
      "books=Item/bookitem book=320 bookcolour=#3c5a78\n");
  // The streamed message is evaluated just when the expectation fails, so an empty list is not
  // indexed here.
  EXPECT_TRUE(m.diagnostics().empty()) << m.diagnostics()[0].message;

  ASSERT_EQ(m.atlases().size(), 1u);
  const AtlasEntry& atlas = m.atlases()[0];
  EXPECT_EQ(atlas.path, "Item/layermain");
  ASSERT_EQ(atlas.frames.size(), 2u);
  EXPECT_EQ(atlas.frames[0].look.name, "anniu_zhuye1.png");
  EXPECT_EQ(atlas.frames[0].look.width, 180);
  EXPECT_EQ(atlas.frames[0].look.height, 120);
  // Each pair of hex digits is one channel: #3a6ea5 splits into 0x3a, 0x6e and 0xa5.
  EXPECT_EQ(atlas.frames[0].look.colour, (Colour{0x3a, 0x6e, 0xa5}));
  EXPECT_EQ(atlas.frames[0].look.line, 4);
  EXPECT_FALSE(atlas.frames[0].alsoFile);
  EXPECT_EQ(atlas.frames[0].look.role, Role::kTab);
  EXPECT_EQ(atlas.frames[0].look.caption, "主页");
  EXPECT_EQ(atlas.frames[0].look.symbol, "house");
  EXPECT_EQ(atlas.frames[0].look.face, Face::kOn);
  // The bare word "file" after the colour sets this flag; the first frame lacks it and stays
  // false.
  EXPECT_TRUE(atlas.frames[1].alsoFile);
  EXPECT_EQ(atlas.frames[1].look.role, Role::kBackground);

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
  // The duration is the dr= value as written, 12, and is not derived from the six frames.
  EXPECT_EQ(m.armatures()[0].duration, 12);
  EXPECT_TRUE(m.armatures()[0].loop);
  ASSERT_EQ(m.sounds().size(), 1u);
  EXPECT_DOUBLE_EQ(m.sounds()[0].seconds, 1.5);
  EXPECT_EQ(m.trueTypeFonts().size(), 1u);
  EXPECT_EQ(m.dataFiles().size(), 1u);
  ASSERT_EQ(m.cardTables().size(), 1u);
  EXPECT_EQ(m.cardTables()[0].pictureAtlas, "Item/slateitem");
  EXPECT_EQ(m.cardTables()[0].bookWidth, 320);
  // The six colours differ in their last digit, so checking the first and the last shows that the
  // list keeps its order and full length.
  EXPECT_EQ(m.cardTables()[0].elements[0], (Colour{0, 0, 1}));
  EXPECT_EQ(m.cardTables()[0].elements[5], (Colour{0, 0, 6}));
}

TEST(Manifest, CoveredNamesListEveryProducedFileAndFrame) {
  const Manifest m = Manifest::parse(
      "atlas Item/a\n"
      "frame f.png 10x10 #000000 role=panel\n"
      "frame g.png 10x10 #000000 file role=panel\n"
      "fnt numbers/n.fnt 20 #ffffff chars=01\n"
      "armature effect/x/boom 10x10 #000000 frames=2 dr=4 loop=0\n");
  ASSERT_TRUE(m.diagnostics().empty());
  const std::set<std::string> names = m.coveredNames();
  for (const char* n : {"Item/a.png", "Item/a.plist", "f.png", "g.png", "numbers/n.fnt",
                        "numbers/n.png", "effect/x/boom.ExportJson", "effect/x/boom0.plist",
                        "effect/x/boom0.png", "boom_0.png", "boom_1.png"})
    EXPECT_TRUE(names.count(n)) << n;
  // Frame numbers start at 0, so frames=2 ends at boom_1.png.
  EXPECT_FALSE(names.count("boom_2.png"));
  // hasFrame looks at frame names alone; an atlas page is a covered name but not a frame.
  EXPECT_TRUE(m.hasFrame("f.png"));
  EXPECT_FALSE(m.hasFrame("Item/a.png"));
}

// Each bad line is reported with its own number and left out; the good lines around it load.
TEST(Manifest, BadLinesAreSkippedWithTheirLineNumbers) {
  struct Case {
    const char* line;
    const char* why;
  };
  // The frame and image lines here carry a valid role, so a missing role cannot be what gets them
  // refused. The repeated atlas stands last, so that no other case comes after a refused atlas
  // line. The second string of each case is used just in failure output.
  const Case bad[] = {
      {"frame zero.png 0x10 #000000 role=panel", "zero width"},
      {"frame big.png 5000x10 #000000 role=panel", "wider than a page"},
      {"frame colour.png 10x10 #12345 role=panel", "short colour"},
      {"frame colour2.png 10x10 123456 role=panel", "colour without #"},
      {"frame nopng.jpg 10x10 #000000 role=panel", "frame not a png"},
      {"frame extra.png 10x10 #000000 file more role=panel", "trailing word"},
      {"frame dup.png 10x10 #000000 role=panel", "duplicate frame"},
      {"image ../escape.png 10x10 #000000 role=panel", "climbs out of the root"},
      {"image /abs.png 10x10 #000000 role=panel", "absolute path"},
      {"image a//b.png 10x10 #000000 role=panel", "empty path part"},
      {"image dupimage.png 10x10 #000000 role=panel", "duplicate image"},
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
      {"cards data/b.csv pictures=I/s block=100 colour=#000000 elements=#000000,#000000 "
       "books=I/b book=320 bookcolour=#000000",
       "five element colours short"},
      {"frame typo.png 10x10 #000000 colour=#ffffff role=panel", "unknown key"},
      {"picture x.png 10x10 #000000", "unknown entry"},
      {"atlas Item/first", "atlas declared twice"},
  };
  std::string text =
      "atlas Item/first\n"
      "frame dup.png 10x10 #000000 role=panel\n"
      "image dupimage.png 10x10 #000000 role=panel\n";
  for (const Case& c : bad) text += std::string(c.line) + "\n";
  // A good atlas and frame after the bad lines show that reading recovers from them.
  text += "atlas Item/second\nframe good.png 10x10 #000000 role=panel\n";

  const Manifest m = Manifest::parse(text);
  std::vector<int> expected;
  for (size_t i = 0; i < std::size(bad); ++i) expected.push_back(static_cast<int>(4 + i));
  EXPECT_EQ(linesOf(m), expected);
  // The second bound keeps bad[i] in range if there are more diagnostics than cases, since the
  // comparison above does not stop the test.
  for (size_t i = 0; i < m.diagnostics().size() && i < std::size(bad); ++i)
    EXPECT_FALSE(m.diagnostics()[i].message.empty()) << bad[i].why;

  ASSERT_EQ(m.atlases().size(), 2u);
  ASSERT_EQ(m.atlases()[0].frames.size(), 1u);
  EXPECT_EQ(m.atlases()[0].frames[0].look.line, 2);  // the first dup.png stays
  ASSERT_EQ(m.atlases()[1].frames.size(), 1u);
  EXPECT_EQ(m.atlases()[1].frames[0].look.name, "good.png");
  EXPECT_EQ(m.images().size(), 1u);
  // Each of these kinds appears in the text just as bad lines, so its list has to stay empty.
  EXPECT_TRUE(m.particles().empty());
  EXPECT_TRUE(m.armatures().empty());
  EXPECT_TRUE(m.sounds().empty());
  EXPECT_TRUE(m.bitmapFonts().empty());
  EXPECT_TRUE(m.cardTables().empty());
}

// A picture line whose look its role cannot draw is skipped with one line saying why.
TEST(Manifest, LooksTheirRoleCannotDrawAreSkipped) {
  struct Case {
    const char* keys;
    const char* because;  // part of the message
  };
  // Roles differ in the states they take: a tab takes on, off or none, a switch must have on or
  // off, and a button takes down or none. A caption box has to fit the picture, so 0,0,20x5 fails
  // on a 10x10 frame; 0,0,5x5 would fit, but a panel has no caption to place.
  const Case bad[] = {
      {"", "needs role="},
      {"role=knob", "unknown role 'knob'"},
      {"role=panel caption=标题", "a panel has no caption"},
      {"role=bar symbol=star", "a bar has no symbol"},
      {"role=tab caption=主页 state=down", "state=on or state=off, or none"},
      {"role=switch caption=开", "state=on or state=off"},
      {"role=switch caption=开 state=sideways", "state=on or state=off"},
      {"role=button", "caption= or symbol="},
      {"role=button caption=确定 state=on", "state=down or none"},
      {"role=icon", "needs symbol="},
      {"role=icon symbol=unicorn", "unknown symbol 'unicorn'"},
      {"role=hint", "needs caption="},
      {"role=button caption=确定 count=3", "takes no count="},
      {"role=icon symbol=emblem count=12", "count= must be"},
      {"role=button caption=确定 captionbox=0,0,20x5", "captionbox="},
      {"role=panel captionbox=0,0,5x5", "captionbox="},
      {"role=button caption=\"open", "open quote"},
      {"role=hint caption=\"\"", "empty"},
  };
  std::string text = "atlas Item/a\n";
  // The index goes into the name so that no frame is refused as a duplicate, which would hide the
  // reason under test.
  for (size_t i = 0; i < std::size(bad); ++i)
    text += "frame f" + std::to_string(i) + ".png 10x10 #000000 " + bad[i].keys + "\n";
  const Manifest m = Manifest::parse(text);
  // One diagnostic per bad line is required, since the loop below pairs them with the cases by
  // index.
  ASSERT_EQ(m.diagnostics().size(), std::size(bad));
  for (size_t i = 0; i < std::size(bad); ++i) {
    EXPECT_EQ(m.diagnostics()[i].line, static_cast<int>(i + 2)) << bad[i].keys;
    EXPECT_NE(m.diagnostics()[i].message.find(bad[i].because), std::string::npos)
        << bad[i].keys << ": " << m.diagnostics()[i].message;
  }
  // The atlas stays in the manifest even when none of its frames could be used.
  ASSERT_EQ(m.atlases().size(), 1u);
  EXPECT_TRUE(m.atlases()[0].frames.empty());
}

TEST(Manifest, QuotedWordsKeepTheirSpacesAndBreakLines) {
  // In the C++ source \\n puts a backslash and an n into the manifest; the parser turns the pair
  // into a real line break. The caption box 0,10,160x70 ends exactly at the bottom edge, 10 + 70 =
  // 80, and is still accepted.
  const Manifest m = Manifest::parse(
      "atlas Item/a\n"
      "frame on.png 160x80 #3f8f4f role=switch caption=\"音乐 开\" state=on\n"
      "frame two.png 160x80 #3f8f4f role=banner caption=\"上\\n下\" captionbox=0,10,160x70\n"
      "text 0,0 160x10 \"a b\\nc\"\n");
  ASSERT_TRUE(m.diagnostics().empty()) << m.diagnostics()[0].message;
  const std::vector<FrameEntry>& f = m.atlases()[0].frames;
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].look.caption, "音乐 开");
  EXPECT_EQ(f[0].look.face, Face::kOn);
  EXPECT_EQ(f[1].look.caption, "上\n下");
  EXPECT_EQ(f[1].look.captionBox, (Box{0, 10, 160, 70}));
  // The text line follows the second frame and so becomes its part, not the first one's.
  ASSERT_EQ(f[1].look.parts.size(), 1u);
  EXPECT_EQ(f[1].look.parts[0].text, "a b\nc");
}

// Parts keep the order of their lines, and a new frame or image line starts a fresh list: the
// first three go to p.png, the last two to bg.png.
TEST(Manifest, PartsBelongToThePictureAbove) {
  const Manifest m = Manifest::parse(
      "atlas Item/a\n"
      "frame p.png 200x100 #000000 file role=panel\n"
      "inset 10,10 50x20\n"
      "text 10,40 100x30 \"音 效\"\n"
      "symbol 120,10 40x40 star #ff0000\n"
      "image bg.png 300x200 #000000 role=background\n"
      "checker 0,0 3x2 50 #111111 #222222\n"
      "inset 0,0 300x200 #333333\n");
  ASSERT_TRUE(m.diagnostics().empty()) << m.diagnostics()[0].message;
  const std::vector<Part>& frame = m.atlases()[0].frames[0].look.parts;
  ASSERT_EQ(frame.size(), 3u);
  EXPECT_EQ(frame[0].kind, Part::Kind::kInset);
  EXPECT_EQ(frame[0].box, (Box{10, 10, 50, 20}));
  // The colour of an inset is optional, and leaving it out is stored as no value, not as some
  // default colour.
  EXPECT_FALSE(frame[0].colour.has_value());
  EXPECT_EQ(frame[1].kind, Part::Kind::kText);
  EXPECT_EQ(frame[1].text, "音 效");
  EXPECT_EQ(frame[2].kind, Part::Kind::kSymbol);
  // A symbol part keeps its symbol's name in the same field that holds the words of a text part.
  EXPECT_EQ(frame[2].text, "star");
  EXPECT_EQ(frame[2].colour, (Colour{0xff, 0, 0}));
  const std::vector<Part>& image = m.images()[0].parts;
  ASSERT_EQ(image.size(), 2u);
  EXPECT_EQ(image[0].kind, Part::Kind::kChecker);
  EXPECT_EQ(image[0].columns, 3);
  EXPECT_EQ(image[0].rows, 2);
  // A checker line gives cells and a cell size, and the box is worked out in pixels: 3 x 50 by 2 x
  // 50 is 150 x 100.
  EXPECT_EQ(image[0].box, (Box{0, 0, 150, 100}));
  EXPECT_EQ(image[0].colour, (Colour{0x11, 0x11, 0x11}));
  EXPECT_EQ(image[0].second, (Colour{0x22, 0x22, 0x22}));
  EXPECT_EQ(image[1].colour, (Colour{0x33, 0x33, 0x33}));
}

// A part line that has no picture right above it, or that cannot be read, is skipped alone.
TEST(Manifest, BadPartLinesAreSkipped) {
  const Manifest m = Manifest::parse(
      "inset 0,0 5x5\n"                         // 1: before any picture
      "atlas Item/a\n"                          //
      "frame p.png 20x20 #000000 role=panel\n"  //
      "sound audio/s.mp3 1\n"                   //
      "inset 0,0 5x5\n"                         // 5: its picture line is not right above
      "frame q.png 20x20 #000000\n"             // 6: no role
      "inset 0,0 5x5\n"                         // 7: belongs to the skipped line
      "frame r.png 20x20 #000000 role=panel\n"  //
      "inset 10,10 20x5\n"                      // 9: sticks out
      "inset a,0 5x5\n"                         // 10: bad place
      "inset 0,0 5\n"                           // 11: bad size
      "symbol 0,0 5x5 unicorn\n"                // 12: unknown symbol
      "text 0,0 5x5\n"                          // 13: no words
      "text 0,0 5x5 \"\"\n"                     // 14: empty words
      "checker 0,0 2x2 0 #000000 #ffffff\n"     // 15: no cell size
      "checker 0,0 3x3 10 #000000 #ffffff\n"    // 16: 30 x 30 on a 20 x 20 picture
      "inset 0,0 5x5 #12345\n"                  // 17: bad colour
      "inset 1,1 5x5 #000000 extra\n"           // 18: a word too many
      "inset 2,2 5x5\n");                       // 19: still the picture's
  std::vector<int> expected = {1, 5, 6, 7};
  for (int line = 9; line <= 18; ++line) expected.push_back(line);
  EXPECT_EQ(linesOf(m), expected);
  const std::vector<FrameEntry>& f = m.atlases()[0].frames;
  // p.png and r.png remain, so f[1] is r.png; q.png was dropped for its missing role.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_TRUE(f[0].look.parts.empty());
  ASSERT_EQ(f[1].look.parts.size(), 1u);
  EXPECT_EQ(f[1].look.parts[0].box, (Box{2, 2, 5, 5}));
}

TEST(Manifest, FramesNeedAReadableAtlasLineAbove) {
  const Manifest m = Manifest::parse(
      "frame orphan.png 10x10 #000000 role=panel\n"  // 1: before any atlas
      "atlas Item/a.png\n"                           // 2: named with its extension
      "frame lost.png 10x10 #000000 role=panel\n"    // 3: its atlas line was skipped
      "atlas Item/b\n"
      "frame kept.png 10x10 #000000 role=panel\n");
  EXPECT_EQ(linesOf(m), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(m.atlases().size(), 1u);
  EXPECT_EQ(m.atlases()[0].path, "Item/b");
  ASSERT_EQ(m.atlases()[0].frames.size(), 1u);
  EXPECT_FALSE(m.hasFrame("lost.png"));
}

// Names are compared across kinds of entry, including names an entry produces without spelling
// them out. The line that comes first keeps the name and the later one is reported.
TEST(Manifest, OutputsThatWouldCollideAreRefused) {
  const Manifest m = Manifest::parse(
      "atlas Item/a\n"
      "image Item/a.png 10x10 #000000 role=panel\n"                // 2: the atlas page
      "frame shared.png 10x10 #000000 file role=panel\n"           //
      "image shared.png 10x10 #000000 role=panel\n"                // 4: the frame's file
      "armature effect/boom 10x10 #000000 frames=2 dr=4 loop=0\n"  //
      "frame boom_1.png 10x10 #000000 role=panel\n"                // 6: an armature frame
      "fnt n.fnt 20 #ffffff chars=1\n"                             //
      "image n.png 10x10 #000000 role=panel\n");                   // 8: the font's page
  EXPECT_EQ(linesOf(m), (std::vector<int>{2, 4, 6, 8}));
}

TEST(Manifest, WindowsLineEndsAndTabsAreAccepted) {
  // A carriage return left on the line would become part of the last word and make the role
  // "panel\r" unknown. Upper-case hex digits are read like lower-case ones.
  const Manifest m =
      Manifest::parse("atlas\tItem/a\r\nframe\tf.png\t10x20\t#ABCDEF\trole=panel\r\n");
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
  // A safe path is relative, with no empty, "." or ".." part, no backslash and no tab. Note that
  // a/../b.png is refused although it would resolve inside the root: the parts are judged as
  // written.
  const Case cases[] = {
      {"a.png", true},     {"Item/layermain", true}, {"draw/1_1.png", true},
      {"", false},         {"/a.png", false},        {"a/", false},
      {"../a.png", false}, {"a/../b.png", false},    {"./a.png", false},
      {"a//b.png", false}, {"a\\b.png", false},      {"a\tb.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Manifest::isSafePath(c.path), c.safe) << c.path;
}

TEST(Manifest, MissingFileIsNotAManifest) {
  // A file that cannot be opened gives an empty optional, which callers can tell apart from a
  // manifest that was read but has no entries.
  EXPECT_FALSE(Manifest::load("/nonexistent/art.manifest").has_value());
}

}  // namespace
}  // namespace assetgen
