/*
 * Paints one placeholder look at a time on a fresh canvas and judges the result by its pixels. The
 * helpers look() and slate() build the descriptions, PainterTest::paint() draws them inside a
 * clear margin, and count(), with opaque() and of() on top of it, tallies pixels in the look's own
 * coordinates. The base fixture opens the painter before each test, so the test bodies use it
 * without checking. Expected colours are compared exactly, except for the blocks of a slate, which
 * only have to be close.
 */
#include "assetgen/PlaceholderPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PainterFixture.h"
#include "assetgen/Canvas.h"
#include "assetgen/Pen.h"

namespace assetgen {
namespace {

// Clear border kept round each painted look, so that paint spilling over an edge lands on the
// canvas and can be counted.
constexpr int kMargin = 7;
constexpr Colour kBlue{0x3a, 0x6e, 0xa5}, kGreen{0x3f, 0x8f, 0x4f}, kGrey{0x6e, 0x6e, 0x6e};
constexpr Colour kYellow{0xe8, 0xd2, 0x7a}, kBrown{0x5a, 0x46, 0x32};

// Builds a description with only the common fields set. Parts and slate details keep their
// defaults, and callers that need them fill them in afterwards.
Placeholder look(Role role, int w, int h, Colour c, std::string caption = "",
                 std::string symbol = "", Face face = Face::kPlain) {
  Placeholder p;
  p.name = "picture.png";
  p.width = w;
  p.height = h;
  p.colour = c;
  p.role = role;
  p.caption = std::move(caption);
  p.symbol = std::move(symbol);
  p.face = face;
  return p;
}

// Each cell of the footprint gets 100 x 100 pixels, so 3 columns by 2 rows make a 300 x 200
// picture. The brown passed to look() is the frame's colour; the blocks take theirs from fill,
// inside the slate details.
Placeholder slate(int columns, int rows, int element, int kind, Colour fill) {
  Placeholder p = look(Role::kSlate, columns * 100, rows * 100, Colour{0x3a, 0x30, 0x26});
  p.slate = SlateLook{"清泉井", columns, rows, element, kind, 3, fill};
  return p;
}

// A clear pixel matches no colour, not even black.
bool is(std::optional<Colour> c, Colour want) { return c && *c == want; }

class PainterTest : public WithPainter {
 protected:
  // The look painted kMargin pixels in from the top left of a canvas with that margin all round.
  std::unique_ptr<Canvas> paint(const Placeholder& p) {
    // The margin is added on both sides: a 120 x 60 look gets a 134 x 74 canvas, with its top left
    // corner at (7, 7).
    std::unique_ptr<Canvas> c = Canvas::create(p.width + 2 * kMargin, p.height + 2 * kMargin);
    painter_->paint(c.get(), kMargin, kMargin, p);
    return c;
  }

  // How many pixels of the look's own rectangle (x, y, w, h in its pixels) pass `test`.
  static int count(const Canvas& c, int x, int y, int w, int h,
                   const std::function<bool(std::optional<Colour>)>& test) {
    int n = 0;
    // The offset is added when reading, so x and y may go down to -kMargin to reach the border: -7
    // becomes canvas column 0.
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) n += test(c.at(kMargin + xx, kMargin + yy)) ? 1 : 0;
    return n;
  }
  // Counts pixels that hold any colour at all, whichever it is.
  static int opaque(const Canvas& c, int x, int y, int w, int h) {
    return count(c, x, y, w, h, [](std::optional<Colour> p) { return p.has_value(); });
  }
  // Counts exact matches only. Pixels blended along the edge of a letter or shape do not count,
  // which is why the tests ask for a modest minimum and not for a full area.
  static int of(const Canvas& c, int x, int y, int w, int h, Colour want) {
    return count(c, x, y, w, h, [want](std::optional<Colour> p) { return is(p, want); });
  }
};

// Every role paints inside its own rectangle (it shares a page with its neighbours) and paints
// something there.
TEST_F(PainterTest, EveryRoleStaysInsideItsRectangle) {
  // The inset ends exactly at the panel's bottom right corner (280 + 20 = 300, 180 + 20 = 200) and
  // the text box spans its full width, so parts are tried right against the edges.
  Placeholder panel = look(Role::kPanel, 300, 200, kBrown);
  panel.parts = {Part{Part::Kind::kInset, Box{280, 180, 20, 20}, "", std::nullopt, {}, 0, 0, 0},
                 Part{Part::Kind::kText, Box{0, 0, 300, 60}, "标题", std::nullopt, {}, 0, 0, 0}};
  const Placeholder looks[] = {
      look(Role::kButton, 120, 60, kBlue, "确定", "gear"),
      look(Role::kTab, 90, 90, kBlue, "主页", "house", Face::kOn),
      look(Role::kSwitch, 160, 80, kGreen, "开", "", Face::kOn),
      look(Role::kSwitch, 160, 80, kGrey, "关", "", Face::kOff),
      look(Role::kIcon, 64, 64, kYellow, "金币", "coin"),
      look(Role::kMark, 90, 90, kBlue, "水", "drop"),
      look(Role::kBanner, 400, 120, kBlue, "我的回合"),
      look(Role::kHint, 300, 30, kYellow, "名字最多 6 个汉字"),
      panel,
      look(Role::kBar, 300, 30, kGreen),
      look(Role::kBackground, 200, 320, kBlue),
      look(Role::kField, 410, 81, Colour{0x26, 0x28, 0x33}),
      look(Role::kBlock, 100, 100, kGreen),
      look(Role::kShade, 100, 100, kGrey, "", "lock"),
      look(Role::kGlow, 200, 200, kYellow),
      look(Role::kFrame, 130, 130, kYellow, "", "check"),
      look(Role::kOutline, 160, 160, kYellow),
      slate(3, 2, 2, 2, Colour{0xe0, 0x50, 0x2b}),
  };
  for (const Placeholder& p : looks) {
    SCOPED_TRACE(static_cast<int>(p.role));
    const std::unique_ptr<Canvas> c = paint(p);
    // The first count takes in the margin and the second leaves it out. They are equal only if no
    // pixel of the margin was painted.
    const int all = opaque(*c, -kMargin, -kMargin, p.width + 2 * kMargin, p.height + 2 * kMargin);
    const int inside = opaque(*c, 0, 0, p.width, p.height);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(all, inside);
  }
}

// A control's words are drawn, in ink that stands out from its face: white on dark faces,
// dark on light ones.
TEST_F(PainterTest, ControlsShowTheirWords) {
  struct Case {
    Placeholder look;
    Colour ink;
  };
  // The hint is the odd one out: its words are expected in the look's own colour, not in one of
  // the painter's two inks.
  const Case cases[] = {
      {look(Role::kButton, 300, 110, kGreen, "确定"), PlaceholderPainter::kInk},
      {look(Role::kButton, 300, 110, kGreen, "确定", "", Face::kDown), PlaceholderPainter::kInk},
      {look(Role::kButton, 300, 110, Colour{0xf0, 0xe0, 0xa0}, "确定"),
       PlaceholderPainter::kDarkInk},
      {look(Role::kTab, 150, 140, kBlue, "成就", "medal"), PlaceholderPainter::kInk},
      {look(Role::kSwitch, 160, 80, kGreen, "开", "", Face::kOn), PlaceholderPainter::kInk},
      {look(Role::kIcon, 110, 110, kYellow, "奖杯", "trophy"), PlaceholderPainter::kInk},
      {look(Role::kMark, 90, 90, kBlue, "水", "drop"), PlaceholderPainter::kInk},
      {look(Role::kBanner, 700, 200, kBlue, "你是先手"), PlaceholderPainter::kInk},
      {look(Role::kHint, 360, 36, kYellow, "名字最多 6 个汉字"), kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look.caption);
    const std::unique_ptr<Canvas> canvas = paint(c.look);
    EXPECT_GT(of(*canvas, 0, 0, c.look.width, c.look.height, c.ink), 20);
  }
}

// Panels, bars and backgrounds carry no words of their own: the labels a screen draws on them
// are the only text there. A panel's text lines are drawn where the manifest puts them.
TEST_F(PainterTest, WordlessRolesLeaveRoomForLabels) {
  auto noCaptionInk = [](std::optional<Colour> p) {
    return is(p, PlaceholderPainter::kInk) || is(p, PlaceholderPainter::kEdge);
  };
  // These looks get no caption, and the brown they are given is neither of the two colours
  // searched for, so a hit would mean the painter added lettering by itself.
  for (Role role : {Role::kPanel, Role::kBar, Role::kBackground, Role::kField, Role::kBlock,
                    Role::kShade, Role::kGlow, Role::kFrame}) {
    SCOPED_TRACE(static_cast<int>(role));
    const std::unique_ptr<Canvas> c = paint(look(role, 400, 300, kBrown));
    EXPECT_EQ(count(*c, 0, 0, 400, 300, noCaptionInk), 0);
  }
  Placeholder panel = look(Role::kPanel, 400, 300, kBrown);
  panel.parts.push_back(
      Part{Part::Kind::kText, Box{20, 20, 200, 60}, "音乐", std::nullopt, {}, 0, 0, 0});
  const std::unique_ptr<Canvas> c = paint(panel);
  EXPECT_GT(of(*c, 20, 20, 200, 60, PlaceholderPainter::kInk), 20);
  // The text box ends at row 80. The search starts at row 90 and runs to the bottom, 90 + 210 =
  // 300, to show that the words stay in their box.
  EXPECT_EQ(count(*c, 0, 90, 400, 210, noCaptionInk), 0);
}

TEST_F(PainterTest, SwitchFacesPutTheKnobAtOppositeEnds) {
  const Colour knob{245, 245, 240};
  const std::unique_ptr<Canvas> on =
      paint(look(Role::kSwitch, 160, 80, kGreen, "开", "", Face::kOn));
  const std::unique_ptr<Canvas> off =
      paint(look(Role::kSwitch, 160, 80, kGrey, "关", "", Face::kOff));
  // Each half of the 160 pixel switch is 80 wide. The knob's colour must be plentiful in one half
  // and absent from the other, so a knob reaching over the middle fails.
  EXPECT_GT(of(*on, 80, 0, 80, 80, knob), 500);
  EXPECT_EQ(of(*on, 0, 0, 80, 80, knob), 0);
  EXPECT_GT(of(*off, 0, 0, 80, 80, knob), 500);
  EXPECT_EQ(of(*off, 80, 0, 80, 80, knob), 0);
  // The word sits at the other end from the knob.
  EXPECT_GT(of(*on, 0, 0, 80, 80, PlaceholderPainter::kInk), 20);
  EXPECT_GT(of(*off, 80, 0, 80, 80, PlaceholderPainter::kInk), 20);
}

TEST_F(PainterTest, PressedAndSelectedFacesDiffer) {
  const Colour selected{255, 214, 90};
  const std::unique_ptr<Canvas> tabOn =
      paint(look(Role::kTab, 150, 140, kBlue, "卡组", "", Face::kOn));
  const std::unique_ptr<Canvas> tabOff =
      paint(look(Role::kTab, 150, 140, kBlue, "卡组", "", Face::kOff));
  // The selected colour is looked for in the top 6 rows when the tab is on, but over the whole tab
  // when it is off.
  EXPECT_GT(of(*tabOn, 0, 0, 150, 6, selected), 100);
  EXPECT_EQ(of(*tabOff, 0, 0, 150, 140, selected), 0);

  // The pressed button's words sit lower, as if pushed in.
  auto inkRows = [this](Face face) {
    const std::unique_ptr<Canvas> c =
        paint(look(Role::kButton, 300, 110, kGreen, "确定", "", face));
    // Finds the topmost row with a pixel of pure ink, scanning down and stopping at the first hit;
    // -1 means that no row had any.
    int first = -1;
    for (int y = 0; y < 110 && first < 0; ++y)
      if (of(*c, 0, y, 300, 1, PlaceholderPainter::kInk) > 0) first = y;
    return first;
  };
  EXPECT_GT(inkRows(Face::kDown), inkRows(Face::kPlain));
}

// The shapes that must let what lies under them show keep those pixels clear.
TEST_F(PainterTest, ClearWhereTheShapeSaysSo) {
  const int area = 200 * 200;
  const std::unique_ptr<Canvas> icon = paint(look(Role::kIcon, 200, 200, kYellow, "", "coin"));
  // The corner must be clear and the centre filled, so the icon cannot be a full square.
  EXPECT_FALSE(icon->at(kMargin + 2, kMargin + 2).has_value());
  EXPECT_TRUE(icon->at(kMargin + 100, kMargin + 100).has_value());

  const std::unique_ptr<Canvas> shade = paint(look(Role::kShade, 200, 200, kGrey));
  const int shaded = opaque(*shade, 10, 10, 180, 180);
  // The shade is a partial cover. Of the 32400 pixels inside a 10 pixel border, more than 6480 and
  // fewer than 19440 may be painted.
  EXPECT_GT(shaded, 180 * 180 / 5);
  EXPECT_LT(shaded, 180 * 180 * 3 / 5);

  const std::unique_ptr<Canvas> frame = paint(look(Role::kFrame, 200, 200, kYellow));
  // The middle 120 x 120 must be completely open, while the next check finds paint near the top
  // edge.
  EXPECT_EQ(opaque(*frame, 40, 40, 120, 120), 0);
  EXPECT_TRUE(frame->at(kMargin + 100, kMargin + 1).has_value());

  const std::unique_ptr<Canvas> glow = paint(look(Role::kGlow, 200, 200, kYellow));
  EXPECT_FALSE(glow->at(kMargin + 1, kMargin + 1).has_value());
  EXPECT_LT(opaque(*glow, 0, 0, 200, 200), area / 2);

  const std::unique_ptr<Canvas> effect = paint(look(Role::kOutline, 200, 200, kYellow));
  EXPECT_EQ(opaque(*effect, 50, 50, 100, 100), 0);
  // Besides the open middle, the outline may use less than a quarter of the square: 10000 of 40000
  // pixels.
  EXPECT_LT(opaque(*effect, 0, 0, 200, 200), area / 4);

  const std::unique_ptr<Canvas> block = paint(look(Role::kBlock, 100, 100, kGreen));
  // A block is the opposite case: it fills its rectangle right into the corners.
  EXPECT_EQ(opaque(*block, 0, 0, 100, 100), 100 * 100);
}

// Typed text is white: a field is dark inside.
TEST_F(PainterTest, FieldsAreDarkInside) {
  const std::unique_ptr<Canvas> field =
      paint(look(Role::kField, 410, 81, Colour{0x26, 0x28, 0x33}));
  // Samples near the left end, in the middle and near the right end, on the middle row of the 81.
  for (int x : {30, 205, 380}) {
    const std::optional<Colour> inside = field->at(kMargin + x, kMargin + 40);
    ASSERT_TRUE(inside.has_value());
    EXPECT_LT(lumaOf(*inside), 70);
  }
}

TEST_F(PainterTest, PartsAreDrawnWhereTheyArePlaced) {
  Placeholder ground = look(Role::kBackground, 400, 400, kBlue);
  const Colour well{0x11, 0x22, 0x33}, a{0x55, 0x70, 0x4a}, b{0x6b, 0x8a, 0x5c};
  ground.parts = {Part{Part::Kind::kInset, Box{10, 10, 100, 60}, "", well, {}, 0, 0, 0},
                  Part{Part::Kind::kChecker, Box{200, 200, 200, 100}, "", a, b, 4, 2, 0}};
  const std::unique_ptr<Canvas> c = paint(ground);
  // The inset covers x 10 to 109 and y 10 to 69, so (60, 60) lies within it. The checker's 4 by 2
  // cells over 200 x 100 pixels are 50 pixels square, and the samples below hit cell centres.
  EXPECT_TRUE(is(c->at(kMargin + 60, kMargin + 60), well));
  // The first colour is the bottom-left cell's; its neighbours take the other.
  EXPECT_TRUE(is(c->at(kMargin + 225, kMargin + 275), a));
  EXPECT_TRUE(is(c->at(kMargin + 275, kMargin + 275), b));
  EXPECT_TRUE(is(c->at(kMargin + 225, kMargin + 225), b));
  // Fourth column, upper row: three steps across and one up from the bottom left cell make four
  // changes of colour, which leads back to the first.
  EXPECT_TRUE(is(c->at(kMargin + 375, kMargin + 225), a));
}

// A slate shows its footprint as blocks in its element's colour with the frame between them,
// its power in a ringed badge, its kind's badge and its name.
TEST_F(PainterTest, SlatesShowFootprintPowerKindAndName) {
  const Colour water{0x2f, 0x7f, 0xd5}, fire{0xe0, 0x50, 0x2b};
  const Colour rim{0x3a, 0x30, 0x26}, ring{240, 200, 80};
  // Accepts colours within a distance of 60 in RGB, so a block may be shaded. A shift of 30 in
  // each channel gives 2700 and passes; 35 gives 3675, over the limit of 3600.
  auto near = [](std::optional<Colour> p, Colour want) {
    if (!p) return false;
    const int dr = p->r - want.r, dg = p->g - want.g, db = p->b - want.b;
    return dr * dr + dg * dg + db * db < 60 * 60;
  };
  const std::unique_ptr<Canvas> two = paint(slate(2, 1, 1, 1, water));
  for (int column : {0, 1})
    EXPECT_TRUE(near(two->at(kMargin + column * 100 + 20, kMargin + 50), water));
  // Column 100 is where the two 100 pixel cells meet, and the frame's colour must show there
  // unblended.
  EXPECT_TRUE(is(two->at(kMargin + 100, kMargin + 50), rim));  // between the two blocks
  // The power badge is looked for in the top left corner, the kind's badge in the top right and
  // the name along the bottom 30 rows.
  EXPECT_GT(of(*two, 0, 0, 50, 50, ring), 10);
  EXPECT_GT(of(*two, 150, 0, 50, 50, Colour{120, 88, 60}), 50);  // 建: a building
  EXPECT_GT(of(*two, 0, 70, 200, 30, PlaceholderPainter::kInk), 20);

  const std::unique_ptr<Canvas> other = paint(slate(2, 1, 2, 3, fire));
  EXPECT_TRUE(near(other->at(kMargin + 20, kMargin + 50), fire));
  // With another kind the first badge colour must be gone from that corner, which shows that the
  // badge follows the kind and is not fixed.
  EXPECT_EQ(of(*other, 150, 0, 50, 50, Colour{120, 88, 60}), 0);
  EXPECT_GT(of(*other, 150, 0, 50, 50, Colour{128, 64, 170}), 50);  // 法: a spell
}

}  // namespace
}  // namespace assetgen
