/*
 * Checks what plain and nine-piece sprites draw, by reading back the commands they put in a render
 * queue, so no window is needed. The fixture prepares two PNGs and registers three frames of one
 * sheet: an upright one, one stored sideways and one trimmed. Tests build a sprite from a file or
 * frame name, draw it, and compare the destination quad in y-up node space with the source
 * rectangle in y-down image pixels. Failed lookups must give null, or keep the sprite's present
 * frame.
 */
#include "eng/Sprite.h"

#include <functional>
#include <string>
#include <vector>

#include "SpriteAssetsFixture.h"
#include "eng/RenderQueue.h"

namespace {

using eng::AffineTransform;
using eng::Color3B;
using eng::Color4B;
using eng::DrawCommand;
using eng::Rect;
using eng::RenderQueue;
using eng::Scale9Sprite;
using eng::Size;
using eng::Sprite;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::Vec2;

class SpriteTest : public SpriteAssetsFixture {
 protected:
  // The base SetUp goes first, since it makes the folder and search path that the writes and
  // frames below depend on. "fake.png" has the right extension but the wrong content.
  void SetUp() override {
    SpriteAssetsFixture::SetUp();
    writePng("sheet.png", 256, 128);
    writePng("panel.png", 30, 30);
    writeText("fake.png", "GIF89a not really");
    addFrame("upright.png", Rect(2, 2, 120, 100), false, Vec2(), Size());
    addFrame("turned.png", Rect(130, 0, 80, 50), true, Vec2(), Size());
    addFrame("trimmed.png", Rect(0, 110, 10, 10), false, Vec2(-3, 2), Size(20, 16));
  }

  // An empty original size makes the frame use its own upright size, so "turned.png", stored as
  // 80x50, shows as 50x80. The rectangle is given in the sheet's pixels, already sideways for a
  // rotated frame.
  void addFrame(const std::string& name, const Rect& r, bool rotated, const Vec2& offset,
                const Size& original) {
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(path("sheet.png"), r, rotated, offset, original), name);
  }

  // The node's own commands in its local space.
  static std::vector<DrawCommand> drawn(eng::Node* n, uint8_t opacity = 255) {
    // Calling draw directly leaves out the node's position and its parents' opacity, which visit
    // would bring in.
    RenderQueue q;
    n->draw(q, AffineTransform::IDENTITY, opacity);
    return q.commands();
  }

  // Corners run bottom-left, bottom-right, top-right, top-left with y up. Mirrored sprites keep
  // the same box but swap corners, so this order matters.
  static void expectQuad(const DrawCommand& c, const Rect& r) {
    const Vec2 want[4] = {{r.getMinX(), r.getMinY()},
                          {r.getMaxX(), r.getMinY()},
                          {r.getMaxX(), r.getMaxY()},
                          {r.getMinX(), r.getMaxY()}};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(c.quad[i].equals(want[i]))
          << "corner " << i << ": " << c.quad[i].x << "," << c.quad[i].y;
  }
};

TEST_F(SpriteTest, FactoriesRefuseWhatCannotBeFound) {
  // A null `logs` means that no log line is required, as for a null frame, which has no name to
  // report.
  struct Case {
    const char* what;
    std::function<eng::Node*()> make;
    const char* logs;
  };
  // The rectangle outside the image starts within the 30x30 panel but ends at 40, so checking its
  // origin alone would let it through.
  const Case cases[] = {
      {"missing file", [] { return Sprite::create("absent.png"); }, "absent.png"},
      {"not a png", [] { return Sprite::create("fake.png"); }, "fake.png"},
      {"rect outside the image", [] { return Sprite::create("panel.png", Rect(20, 20, 20, 20)); },
       "panel.png"},
      {"empty rect", [] { return Sprite::create("panel.png", Rect(0, 0, 0, 5)); }, "panel.png"},
      {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nope.png"); }, "nope.png"},
      {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }, nullptr},
      {"scale9 missing file", [] { return Scale9Sprite::create("absent9.png"); }, "absent9.png"},
      {"scale9 unknown frame", [] { return Scale9Sprite::createWithSpriteFrameName("nope9.png"); },
       "nope9.png"},
  };
  for (const Case& c : cases) {
    // "panel.png" is the expected text of two cases, so the log of the first must not count for
    // the second.
    eng::LogCapture::clear();
    EXPECT_EQ(c.make(), nullptr) << c.what;
    if (c.logs) {
      EXPECT_TRUE(logged(c.logs)) << c.what;
    }
  }
}

TEST_F(SpriteTest, FileSpriteShowsTheWholeImage) {
  Sprite* s = Sprite::create("panel.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getTypeName(), "Sprite");
  EXPECT_EQ(s->getFrameName(), "panel.png");
  EXPECT_EQ(s->getContentSize(), Size(30, 30));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  const auto cmds = drawn(s);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Image);
  EXPECT_EQ(cmds[0].image, path("panel.png"));
  EXPECT_EQ(cmds[0].source, Rect(0, 0, 30, 30));
  EXPECT_FALSE(cmds[0].rotated);
  expectQuad(cmds[0], Rect(0, 0, 30, 30));

  // A partial rectangle sets the content size, and its origin shows up only in the source: the
  // quad still starts at the node's own corner.
  Sprite* part = Sprite::create("panel.png", Rect(5, 10, 20, 8));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getContentSize(), Size(20, 8));
  EXPECT_EQ(drawn(part).at(0).source, Rect(5, 10, 20, 8));
}

TEST_F(SpriteTest, FramesDrawAtTheirStoredPixels) {
  struct Case {
    const char* frame;
    Size content;
    Rect quad;
    Rect source;
    bool rotated;
  };
  // The trimmed quad starts at (20 - 10) / 2 - 3 = 2 across and (16 - 10) / 2 + 2 = 5 up. The
  // content size stays the untrimmed 20x16, so trimming does not shift the layout.
  const Case cases[] = {
      {"upright.png", Size(120, 100), Rect(0, 0, 120, 100), Rect(2, 2, 120, 100), false},
      // Stored sideways: 80 wide and 50 tall in the sheet, shown 50 wide and 80 tall.
      {"turned.png", Size(50, 80), Rect(0, 0, 50, 80), Rect(130, 0, 80, 50), true},
      // 10x10 trimmed pixels in a 20x16 frame, centred and moved by the offset (-3, 2).
      {"trimmed.png", Size(20, 16), Rect(2, 5, 10, 10), Rect(0, 110, 10, 10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Sprite* s = Sprite::createWithSpriteFrameName(c.frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getFrameName(), c.frame);
    EXPECT_EQ(s->getContentSize(), c.content);
    const auto cmds = drawn(s);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].image, path("sheet.png"));
    EXPECT_EQ(cmds[0].source, c.source);
    EXPECT_EQ(cmds[0].rotated, c.rotated);
    expectQuad(cmds[0], c.quad);
  }
}

TEST_F(SpriteTest, FlipsMirrorTheQuadInsideTheContent) {
  Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(s, nullptr);
  s->setFlippedX(true);
  auto c = drawn(s).at(0);
  // The trimmed pixels at x 2..12 of 20 land at 8..18, with the left corners on the right.
  EXPECT_TRUE(c.quad[0].equals({18, 5}));
  EXPECT_TRUE(c.quad[1].equals({8, 5}));
  // Undone first, so that the next quad shows the vertical flip alone.
  s->setFlippedX(false);
  s->setFlippedY(true);
  c = drawn(s).at(0);
  // The pixels at y 5..15 of 16 land at 1..11, so corner 0, normally at the bottom, is now at the
  // top.
  EXPECT_TRUE(c.quad[0].equals({2, 11}));
  EXPECT_TRUE(c.quad[3].equals({2, 1}));
}

TEST_F(SpriteTest, TintAndDisplayedOpacityColourTheImage) {
  eng::Node* parent = eng::Node::create();
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  Sprite* s = Sprite::createWithSpriteFrameName("upright.png");
  ASSERT_NE(s, nullptr);
  s->setColor(Color3B(255, 0, 0));
  s->setOpacity(255);
  parent->addChild(s);
  RenderQueue q;
  // Uses visit, because the parent's opacity reaches the sprite on the way down the tree: 255 of
  // its own under a cascading 128 gives an alpha of 128. The plain parent adds no command itself,
  // hence the single one below.
  parent->visit(q, AffineTransform::IDENTITY, 255);
  ASSERT_EQ(q.commands().size(), 1u);
  EXPECT_EQ(q.commands()[0].color, Color4B(255, 0, 0, 128));
}

TEST_F(SpriteTest, SetSpriteFrameSwitchesFramesAndKeepsTheOldOneOnUnknownNames) {
  Sprite* s = Sprite::create("panel.png");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->setSpriteFrame("turned.png"));
  EXPECT_EQ(s->getFrameName(), "turned.png");
  EXPECT_EQ(s->getContentSize(), Size(50, 80));
  // A failed switch reports false and logs the name, but leaves the frame set just before in
  // place.
  EXPECT_FALSE(s->setSpriteFrame("gone.png"));
  EXPECT_TRUE(logged("gone.png"));
  EXPECT_EQ(s->getFrameName(), "turned.png");
  s->setTexture("panel.png");
  EXPECT_EQ(s->getFrameName(), "panel.png");
  EXPECT_EQ(s->getContentSize(), Size(30, 30));

  // A sprite without an image is valid, unlike one whose image cannot be found: it is created, has
  // no frame name and draws nothing.
  Sprite* empty = Sprite::create();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(drawn(empty).empty());
  EXPECT_EQ(empty->getFrameName(), "");
}

TEST_F(SpriteTest, StretchedContentScalesTheFrame) {
  Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(s, nullptr);
  s->setContentSize(Size(40, 32));
  // 40x32 is twice the original 20x16, so the trimming margins double along with the pixels: (2,
  // 5) becomes (4, 10) and 10x10 becomes 20x20.
  expectQuad(drawn(s).at(0), Rect(4, 10, 20, 20));
}

// Where each of the pieces lands and which pixels it shows, keyed by the destination.
struct Piece {
  Rect quad, source;
};

// Rebuilds the rectangle from corner 0 and the opposite corner 2, which holds for upright,
// unmirrored quads; a flipped one would come out with a negative size.
std::vector<Piece> piecesOf(const std::vector<DrawCommand>& cmds) {
  std::vector<Piece> out;
  for (const DrawCommand& c : cmds)
    out.push_back(
        {Rect(c.quad[0], Size(c.quad[2].x - c.quad[0].x, c.quad[2].y - c.quad[0].y)), c.source});
  return out;
}

TEST_F(SpriteTest, Scale9KeepsCornersAndStretchesTheRest) {
  Scale9Sprite* s = Scale9Sprite::create("panel.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getTypeName(), "Scale9Sprite");
  EXPECT_EQ(s->getFrameName(), "panel.png");
  EXPECT_EQ(s->getPreferredSize(), Size(30, 30));
  s->setPreferredSize(Size(100, 50));
  // Default insets: the middle third, 10 pixels on each side.
  const auto pieces = piecesOf(drawn(s));
  ASSERT_EQ(pieces.size(), 9u);
  // Pieces come row by row from the top. The two y axes run against each other, so the top row
  // sits at y 40 in the node but at y 0 in the image. The middle takes what the corners leave: 100
  // - 20 = 80 by 50 - 20 = 30.
  const Piece want[9] = {{Rect(0, 40, 10, 10), Rect(0, 0, 10, 10)},     // top-left corner
                         {Rect(10, 40, 80, 10), Rect(10, 0, 10, 10)},   // top edge
                         {Rect(90, 40, 10, 10), Rect(20, 0, 10, 10)},   // top-right corner
                         {Rect(0, 10, 10, 30), Rect(0, 10, 10, 10)},    // left edge
                         {Rect(10, 10, 80, 30), Rect(10, 10, 10, 10)},  // middle
                         {Rect(90, 10, 10, 30), Rect(20, 10, 10, 10)},  // right edge
                         {Rect(0, 0, 10, 10), Rect(0, 20, 10, 10)},     // bottom-left corner
                         {Rect(10, 0, 80, 10), Rect(10, 20, 10, 10)},   // bottom edge
                         {Rect(90, 0, 10, 10), Rect(20, 20, 10, 10)}};  // bottom-right corner
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(pieces[i].quad, want[i].quad) << i;
    EXPECT_EQ(pieces[i].source, want[i].source) << i;
  }
}

TEST_F(SpriteTest, Scale9ShrinksCornersThatDoNotFit) {
  // The rectangle is the stretchable middle, measured from the image's top-left. In the 30x30
  // panel it leaves 4 on the left, 30 - 24 = 6 on the right, 6 at the top and 30 - 16 = 14 at the
  // bottom.
  Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(4, 6, 20, 10));
  ASSERT_NE(s, nullptr);
  s->setPreferredSize(Size(5, 100));
  // Ends of 4 and 6 pixels share 5 points: 2 and 3; no room for the middle column.
  const auto pieces = piecesOf(drawn(s));
  // Three rows of two columns, so index 1 is the top-right piece and 5 the bottom-right. The
  // height of 100 has room for 6 + 14, so the rows keep their full ends and the top one starts at
  // 100 - 6 = 94.
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces[0].quad, Rect(0, 94, 2, 6));
  EXPECT_EQ(pieces[0].source, Rect(0, 0, 4, 6));
  EXPECT_EQ(pieces[1].quad, Rect(2, 94, 3, 6));
  EXPECT_EQ(pieces[1].source, Rect(24, 0, 6, 6));
  EXPECT_EQ(pieces[5].quad, Rect(2, 0, 3, 14));
  EXPECT_EQ(pieces[5].source, Rect(24, 16, 6, 14));
}

TEST_F(SpriteTest, Scale9OfATurnedFrameTakesSidewaysPieces) {
  // Stored 30 wide and 60 tall: shown 60 wide and 30 tall.
  addFrame("turned9.png", Rect(100, 0, 30, 60), true, Vec2(), Size());
  Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("turned9.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getFrameName(), "turned9.png");
  EXPECT_EQ(s->getContentSize(), Size(60, 30));
  s->setContentSize(Size(200, 90));
  const auto cmds = drawn(s);
  ASSERT_EQ(cmds.size(), 9u);
  float area = 0;
  for (const DrawCommand& c : cmds) {
    EXPECT_TRUE(c.rotated);
    // The pieces must stay inside the frame's stored rectangle, x 100..130 and y 0..60, or pixels
    // of neighbouring frames would show.
    EXPECT_GE(c.source.getMinX(), 100);
    EXPECT_LE(c.source.getMaxX(), 130);
    EXPECT_GE(c.source.getMinY(), 0);
    EXPECT_LE(c.source.getMaxY(), 60);
    area += c.source.size.width * c.source.size.height;
  }
  // The source areas must add up to the full stored rectangle, which fails if pieces are cut with
  // width and height mixed up or if one is lost.
  EXPECT_FLOAT_EQ(area, 30 * 60);
  // The shown top-left corner (20 x 10) is stored at the top-right of the stored rectangle.
  EXPECT_EQ(cmds[0].source, Rect(120, 0, 10, 20));
  // The corner keeps its 20x10 size in the 200x90 content, so it starts at 90 - 10 = 80 up.
  expectQuad(cmds[0], Rect(0, 80, 20, 10));
  // The shown bottom-right corner is stored at its bottom-left.
  EXPECT_EQ(cmds[8].source, Rect(100, 40, 10, 20));
}

}  // namespace
