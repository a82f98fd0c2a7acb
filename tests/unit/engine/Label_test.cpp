/*
 * Tests text handling from raw bytes up to draw commands. The first tests call the UTF-8 decoder
 * and the line breaker directly, with a made-up advance function in place of a font, so widths are
 * small whole numbers. The LabelTest cases then build labels from font files that the fixture
 * writes, draw them into a RenderQueue and compare the commands with sizes worked out by hand.
 * Boxes are in the label's own space with y growing upwards, so the first line of text has the
 * highest y.
 */
#include "eng/Label.h"

#include <string>
#include <vector>

#include "LabelLineBreaker.h"
#include "LabelUtf8.h"
#include "SpriteAssetsFixture.h"
#include "eng/RenderQueue.h"

namespace {

using eng::AffineTransform;
using eng::Color3B;
using eng::Color4B;
using eng::DrawCommand;
using eng::Label;
using eng::Rect;
using eng::RenderQueue;
using eng::Size;
using eng::TextHAlignment;

// Malformed input is neither skipped nor merged: a byte that is not part of a valid sequence
// becomes one U+FFFD of its own, and decoding resumes at the next byte. So the overlong E0 80 80
// gives three replacements, and E4 B8 followed by 'b' gives two and then the 'b'.
TEST(Utf8, DecodesEveryByteIntoOneCodePoint) {
  constexpr char32_t R = 0xFFFD;
  struct Case {
    const char* what;
    std::string text;
    std::vector<char32_t> want;
  };
  // A literal is split where the letter after a hex escape is itself a hex digit, because the
  // escape would swallow it: \xB8 followed directly by b would be read as one longer number.
  const Case cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE4\xB8\xAD", {0x4E2D}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"overlong two", "\xC0\x80", {R, R}},
      {"overlong three", "\xE0\x80\x80", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"cut short at the end", "\xE4\xB8", {R, R}},
      {"cut short before ascii",
       "a\xE4\xB8"
       "b",
       {'a', R, R, 'b'}},
      {"lone continuation", "\x80", {R}},
      {"never a lead byte", "\xF5\xFF", {R, R}},
  };
  for (const Case& c : cases) {
    const auto cps = eng::decodeUtf8(c.text);
    std::vector<char32_t> got;
    size_t next = 0;
    for (const auto& cp : cps) {
      got.push_back(cp.value);
      // Offsets have to join up without gaps or overlaps, and the lengths have to add up to the
      // byte count, so that the source text can be cut at a code point's offset.
      EXPECT_EQ(cp.offset, next) << c.what;
      next += cp.length;
    }
    EXPECT_EQ(next, c.text.size()) << c.what;
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// Wide characters 2 across, everything else 1.
float unitAdvance(char32_t c) { return eng::isWideCodePoint(c) ? 2 : 1; }

// A limit of 0 means no limit, and a line exactly as wide as the limit still fits: "hello world"
// is 11 units and stays whole at 11. Newlines break even without a limit, with \r\n counted once.
// Empty text gives no lines at all, while "a\n" gives a second, empty one.
TEST(LineBreaker, BreaksAtSpacesAndBesideWideCharacters) {
  struct Case {
    const char* what;
    std::string text;
    float max;
    std::vector<std::string> lines;
  };
  // In the punctuation case 中文 fills all 4 units, but the comma may not start a line, so 文 moves
  // down with it. In the bracket case 看 and the bracketed group need 2 + 6 units against a limit
  // of 6, so the break falls before the opening bracket. A character too wide for an empty line is
  // placed there anyway, which keeps the breaker moving forward.
  const Case cases[] = {
      {"fits", "hello world", 11, {"hello world"}},
      {"no limit", "hello world", 0, {"hello world"}},
      {"at the space", "hello world", 7, {"hello", "world"}},
      {"spaces vanish at the break", "aa   bb", 3, {"aa", "bb"}},
      {"indent kept", "  ab", 0, {"  ab"}},
      {"between ideographs",
       "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6",
       4,
       {"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97\xE7\xAC\xA6"}},
      {"latin next to ideographs",
       "ab\xE4\xB8\xAD\xE6\x96\x87"
       "cd",
       4,
       {"ab\xE4\xB8\xAD",
        "\xE6\x96\x87"
        "cd"}},
      // 中文，好: the full-width comma stays with the character it follows.
      {"closing punctuation",
       "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x8C\xE5\xA5\xBD",
       4,
       {"\xE4\xB8\xAD", "\xE6\x96\x87\xEF\xBC\x8C", "\xE5\xA5\xBD"}},
      // 看「书」: the brackets stay with the character they hold.
      {"brackets",
       "\xE7\x9C\x8B\xE3\x80\x8C\xE4\xB9\xA6\xE3\x80\x8D",
       6,
       {"\xE7\x9C\x8B", "\xE3\x80\x8C\xE4\xB9\xA6\xE3\x80\x8D"}},
      {"word longer than a line", "abcdefgh", 3, {"abc", "def", "gh"}},
      {"wide character wider than a line",
       "\xE4\xB8\xAD\xE4\xB8\xAD",
       1,
       {"\xE4\xB8\xAD", "\xE4\xB8\xAD"}},
      // aé中b cut one code point at a time: é is two bytes, 中 three.
      {"cut between code points",
       "a\xC3\xA9\xE4\xB8\xAD"
       "b",
       1,
       {"a", "\xC3\xA9", "\xE4\xB8\xAD", "b"}},
      {"newlines", "a\n\nb", 0, {"a", "", "b"}},
      {"carriage returns", "a\r\nb\rc", 0, {"a", "b", "c"}},
      {"trailing newline", "a\n", 0, {"a", ""}},
      {"empty", "", 5, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& line : eng::breakLines(c.text, c.max, unitAdvance)) got.push_back(line.text);
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

// "ab" is 2 units and its two spaces would make it 4, over the limit of 3. The spaces at the break
// count for nothing, so the line reports 2; centred or right-aligned text would be shifted if they
// were included.
TEST(LineBreaker, WidthsLeaveOutTrailingSpaces) {
  const auto lines = eng::breakLines("ab  \xE4\xB8\xAD", 3, unitAdvance);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 2);
  EXPECT_FLOAT_EQ(lines[1].width, 2);
}

// Supplies one TrueType name and one small bitmap font on disk. The glyph numbers in the .fnt text
// are the source of the sizes expected in the bitmap tests, so change them together.
class LabelTest : public SpriteAssetsFixture {
 protected:
  void SetUp() override {
    SpriteAssetsFixture::SetUp();
    // The content is not a real font, so a test that passes with it cannot depend on glyph data
    // read from the file.
    writeText("fonts/test.ttf", "placeholder font bytes");
    writePng("numbers/num.png", 128, 64);
    // Two entries are bad on purpose: '+' (43) has an x that is not a number, and '-' (45) reaches
    // 120 + 20 = 140 on a page 128 wide. The kerning pair is 0 followed by 1, which "10 1x" does
    // not contain, so the width of that text is a plain sum of advances.
    writeText("numbers/num.fnt",
              "info face=\"num white\" size=48 bold=0 padding=0,0,0,0\n"
              "common lineHeight=56 base=44 scaleW=128 scaleH=64 pages=1 packed=0\n"
              "page id=0 file=\"num.png\"\n"
              "chars count=5\n"
              "char id=48 x=0 y=0 width=30 height=48 xoffset=1 yoffset=4 xadvance=32 page=0\n"
              "char id=49 x=30 y=0 width=20 height=48 xoffset=0 yoffset=4 xadvance=22 page=0\n"
              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=16 page=0\n"
              "char id=43 x=bad y=0 width=10 height=10 xadvance=12\n"
              "char id=45 x=120 y=60 width=20 height=10 xadvance=12\n"
              "kerning first=48 second=49 amount=-2\n");
  }

  // Draws with the identity transform, so the quads come back in label coordinates. The opacity is
  // handed in directly, without a parent or a director. The commands are returned by value because
  // the queue is local.
  static std::vector<DrawCommand> drawn(Label* l, uint8_t opacity = 255) {
    RenderQueue q;
    l->draw(q, AffineTransform::IDENTITY, opacity);
    return q.commands();
  }

  // Takes quad[0] as the origin and quad[2] as the opposite corner, which describes the box only
  // while the quad is not rotated.
  static Rect boxOf(const DrawCommand& c) {
    return Rect(c.quad[0], Size(c.quad[2].x - c.quad[0].x, c.quad[2].y - c.quad[0].y));
  }
};

TEST_F(LabelTest, TrueTypeLinesUseEstimatedMetrics) {
  Label* l = Label::createWithTTF("Hello", "fonts/test.ttf", 20);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getTypeName(), "Label");
  EXPECT_FALSE(l->isBMFont());
  EXPECT_EQ(l->getDisplayText(), "Hello");
  // Five narrow characters of 0.55 em; a line of 1.25 em.
  EXPECT_FLOAT_EQ(l->getContentSize().width, 55);
  EXPECT_FLOAT_EQ(l->getContentSize().height, 25);
  const auto cmds = drawn(l);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(cmds[0].text, "Hello");
  // The command carries the full path, although the label was created with a relative name.
  EXPECT_EQ(cmds[0].font, path("fonts/test.ttf"));
  EXPECT_FLOAT_EQ(cmds[0].fontSize, 20);
  EXPECT_EQ(boxOf(cmds[0]), Rect(0, 0, 55, 25));

  // New text is laid out again at once, without a draw in between: 2 characters x 11 = 22.
  l->setString("Hi");
  EXPECT_FLOAT_EQ(l->getContentSize().width, 22);
  EXPECT_EQ(l->getDisplayText(), "Hi");
  EXPECT_EQ(drawn(l).at(0).text, "Hi");
}

// "Win" and its space take 44, and one more ideograph would make 64, so the line breaks there. The
// three ideographs fill 60 exactly and still fit.
TEST_F(LabelTest, MixedTextWrapsAndAlignsLineByLine) {
  // "Win 胜利了 now" at 20 points: Win 33, each ideograph 20, a space 11; 60 per line.
  Label* l = Label::createWithTTF("Win \xE8\x83\x9C\xE5\x88\xA9\xE4\xBA\x86 now", "fonts/test.ttf",
                                  20, 60, TextHAlignment::CENTER);
  ASSERT_NE(l, nullptr);
  const std::vector<std::string> want = {"Win", "\xE8\x83\x9C\xE5\x88\xA9\xE4\xBA\x86", "now"};
  EXPECT_EQ(l->getLines(), want);
  EXPECT_FLOAT_EQ(l->getContentSize().width, 60);
  EXPECT_FLOAT_EQ(l->getContentSize().height, 75);
  auto cmds = drawn(l);
  ASSERT_EQ(cmds.size(), 3u);
  // Centring gives (60 - 33) / 2 = 13.5. The label is 3 x 25 = 75 high, so the first line sits at
  // 75 - 25 = 50 and the last at 0.
  EXPECT_EQ(boxOf(cmds[0]), Rect(13.5f, 50, 33, 25));
  EXPECT_EQ(boxOf(cmds[1]), Rect(0, 25, 60, 25));
  EXPECT_EQ(boxOf(cmds[2]), Rect(13.5f, 0, 33, 25));

  // A change of alignment shows in the next draw: 60 - 33 = 27.
  l->setAlignment(TextHAlignment::RIGHT);
  EXPECT_FLOAT_EQ(drawn(l).at(2).quad[0].x, 27);
  l->setMaxLineWidth(0);
  EXPECT_EQ(l->getLines().size(), 1u);
}

TEST_F(LabelTest, TextColourCombinesWithNodeColourAndOpacity) {
  Label* l = Label::createWithTTF("x", "fonts/test.ttf", 10);
  ASSERT_NE(l, nullptr);
  l->setTextColor(Color4B(0, 255, 200, 200));
  l->setColor(Color3B(255, 128, 255));
  // Channels multiply as fractions of 255: green is 255 x 128 / 255 = 128, while blue keeps the
  // 200 of the text colour. On the next line alpha is 200 x 51 / 255 = 40.
  EXPECT_EQ(drawn(l, 255).at(0).color, Color4B(0, 128, 200, 200));
  EXPECT_EQ(drawn(l, 51).at(0).color.a, 40);
}

// Creation reports failure by returning null. A size of 0 is refused even though the font file
// exists.
TEST_F(LabelTest, TrueTypeRefusesMissingFontsAndBadSizes) {
  EXPECT_EQ(Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
  EXPECT_TRUE(logged("fonts/none.ttf"));
  EXPECT_EQ(Label::createWithTTF("x", "fonts/test.ttf", 0), nullptr);
}

TEST_F(LabelTest, BitmapFontLaysOutGlyphsAndSkipsUnknownOnes) {
  Label* l = Label::createWithBMFont("numbers/num.fnt", "10 1x");
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->isBMFont());
  EXPECT_FLOAT_EQ(l->getFontSize(), 48);
  // The unreadable '+' line and the '-' glyph outside the page were dropped when loading.
  EXPECT_TRUE(logged("line 8"));
  EXPECT_TRUE(logged("glyph 45"));
  // Advances 22 + 32 + 16 + 22; 'x' has no glyph.
  EXPECT_FLOAT_EQ(l->getContentSize().width, 92);
  EXPECT_FLOAT_EQ(l->getContentSize().height, 56);
  EXPECT_TRUE(logged("U+0078"));

  const auto cmds = drawn(l);
  ASSERT_EQ(cmds.size(), 3u);  // the space has no pixels
  for (const DrawCommand& c : cmds) {
    EXPECT_EQ(c.kind, DrawCommand::Kind::Image);
    EXPECT_EQ(c.image, path("numbers/num.png"));
  }
  // Glyph tops sit yoffset below the line's top.
  EXPECT_EQ(boxOf(cmds[0]), Rect(0, 4, 20, 48));
  EXPECT_EQ(cmds[0].source, Rect(30, 0, 20, 48));
  // The pen stands at 22 after the '1', and the xoffset of '0' adds 1. The last '1' starts at 22 +
  // 32 + 16 = 70, so the space moves the pen although it draws nothing. The bottom edge is 56 - 4
  // - 48 = 4.
  EXPECT_EQ(boxOf(cmds[1]), Rect(23, 4, 30, 48));
  EXPECT_EQ(cmds[1].source, Rect(0, 0, 30, 48));
  EXPECT_EQ(boxOf(cmds[2]), Rect(70, 4, 20, 48));

  // Text without a single usable glyph still yields a label, with width 0, rather than null.
  EXPECT_EQ(Label::createWithBMFont("numbers/num.fnt", "+-")->getContentSize().width, 0);
}

// The lines are 22 and 22 + 32 = 54 wide, so the upper one is pushed right by 32. It also sits one
// line height higher, at 56 + 4 = 60.
TEST_F(LabelTest, BitmapFontLinesStackAndAlign) {
  Label* l = Label::createWithBMFont("numbers/num.fnt", "1\n10", TextHAlignment::RIGHT);
  ASSERT_NE(l, nullptr);
  EXPECT_FLOAT_EQ(l->getContentSize().width, 54);
  EXPECT_FLOAT_EQ(l->getContentSize().height, 112);
  const auto cmds = drawn(l);
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(boxOf(cmds[0]), Rect(32, 60, 20, 48));
  EXPECT_EQ(boxOf(cmds[1]), Rect(0, 4, 20, 48));

  l->setString("0");
  EXPECT_EQ(l->getString(), "0");
  // The width is the advance of '0', 32, not the 30 pixels of its image.
  EXPECT_EQ(l->getContentSize(), Size(32, 56));
}

// The cases build on three valid lines and leave out or spoil one part at a time, so a refusal
// points at that part. The page image num.png does exist, except in the lostpage case, which names
// another.
TEST_F(LabelTest, MalformedBitmapFontsAreRefused) {
  const std::string common = "common lineHeight=20 base=16\n";
  const std::string page = "page id=0 file=\"num.png\"\n";
  const std::string glyph = "char id=48 x=0 y=0 width=8 height=8 xadvance=8\n";
  struct Case {
    const char* name;
    std::string text;
  };
  // The binary case passes its length of 8 explicitly, since a plain C string would end at the
  // first zero byte.
  const Case cases[] = {
      {"numbers/empty.fnt", ""},
      {"numbers/nocommon.fnt", page + glyph},
      {"numbers/flat.fnt", "common lineHeight=0\n" + page + glyph},
      {"numbers/nopage.fnt", common + glyph},
      {"numbers/noglyph.fnt", common + page},
      {"numbers/xml.fnt",
       "<font><common lineHeight=\"20\"/><pages><page id=\"0\" "
       "file=\"num.png\"/></pages></font>"},
      {"numbers/binary.fnt", std::string("BMF\x03\x01\x00\x00\x00", 8)},
      {"numbers/lostpage.fnt", common + "page id=0 file=\"gone.png\"\n" + glyph},
  };
  for (const Case& c : cases) {
    writeText(c.name, c.text);
    // Cleared after writing and before loading, so that a match on the file name can come only
    // from this case.
    eng::LogCapture::clear();
    EXPECT_EQ(Label::createWithBMFont(c.name, "0"), nullptr) << c.name;
    EXPECT_TRUE(logged(c.name)) << c.name;
  }
  EXPECT_EQ(Label::createWithBMFont("numbers/never.fnt", "0"), nullptr);
}

}  // namespace
