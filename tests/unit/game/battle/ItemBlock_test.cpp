// The block node draws the block the battle model holds: its element sprite and animation,
// the opponent's shadow, the recycle mark; and building it reseeds the rolls from the clock.
#include "battle/ItemBlock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "eng/Clock.h"

namespace {

using S = rules::BlockState;

// The tests lay a state or an element on a block of the fixture's grid, step the frame loop where
// an animation matters, and read back the sprite's frame name, the shadow and the child count. The
// table tests reuse one grid block for their cases, so a case ends by clearing that block and
// checking that no child is left for the next one.
class ItemBlockTest : public BattleFixture {
 protected:
  // A missing sprite comes back as "(none)", so a table can expect absence in the same column as a
  // frame name, and an unexpected null fails as a text mismatch instead of a crash.
  static std::string frameOf(const eng::Sprite* sprite) {
    return sprite ? sprite->getFrameName() : std::string("(none)");
  }
};

TEST_F(ItemBlockTest, StartsFreeAndInvisibleAtItsGridPlace) {
  ItemBlock* b = block(3, 7);
  EXPECT_EQ(b->getRow(), 3);
  EXPECT_EQ(b->getColumn(), 7);
  EXPECT_EQ(b->getOpacity(), 0);
  EXPECT_TRUE(b->getChildren().empty());
  EXPECT_EQ(b->getShownState(), "") << "nothing shown yet";
  b->show({S::kOppoHold, ATTR_GRASS});
  // The last two figures are the numeric values of kOppoHold (1) and ATTR_GRASS (3), so
  // renumbering either enumerator changes this text.
  EXPECT_EQ(b->getShownState(), "3 7 1 3") << "row, column, state, element";
  // An unknown frame name gives null and not an empty block, and the log carries the name.
  EXPECT_EQ(ItemBlock::createBlockWithSpriteFrame("no_such_block.png", 0, 0), nullptr);
  EXPECT_TRUE(logHas("no_such_block.png"));
}

TEST_F(ItemBlockTest, BuildingABlockRestartsTheRollsFromTheClock) {
  // A fixed clock makes the seed known, so the expected roll can be worked out below.
  eng::Clock::set(1700000000);
  ItemBlock::createBlockWithSpriteFrame("map_1.png", 0, 0);
  const long first = lrand48();
  // The same seed set by hand must give the same first roll. This also shows that building the
  // block draws no roll of its own after seeding.
  srand48(1700000000);
  EXPECT_EQ(first, lrand48());
  // The clock is shared static state; left fixed, it would carry over into later tests.
  eng::Clock::reset();
}

// A block shown as one state, then as the next: what the node draws for the second.
TEST_F(ItemBlockTest, ShowsTheBlockAsTheModelHoldsIt) {
  // The before state is shown first, so a case tests what the change removes as well as what it
  // adds.
  struct Case {
    const char* name;
    rules::Block before, after;
    const char* frame;
    bool shadow;
  };
  // An empty block is free and has no element. The recycled cases depend on what came before:
  // after kOppoLife the shadow stays, after kSelfHold there is none to keep, and the recycle mark
  // appears when no element is there.
  const std::vector<Case> cases = {
      {"free block claimed with water", {}, {S::kSelfHold, ATTR_WATER}, "shuidi1.png", false},
      {"free block named for the opponent", {}, {S::kOppoHold, ATTR_GRASS}, "cao1.png", true},
      {"local water dammed by the opponent's rock",
       {S::kSelfHold, ATTR_WATER},
       {S::kOppoHold, ATTR_ROCK},
       "yanshi1.png",
       true},
      {"opponent's grass burnt by the local fire",
       {S::kOppoHold, ATTR_GRASS},
       {S::kSelfHold, ATTR_FIRE},
       "huo1.png",
       false},
      {"opponent's bare block freed", {S::kOppoHold, ATTR_NONE}, {}, "(none)", false},
      {"opponent's grass freed", {S::kOppoHold, ATTR_GRASS}, {}, "(none)", false},
      {"opponent's creature mark", {}, {S::kOppoLife, ATTR_SPECIAL_9}, "301.png", true},
      {"own creature block", {}, {S::kSelfLife, ATTR_FIRE}, "huo1.png", false},
      {"recycled keeps the opponent's element and shadow",
       {S::kOppoLife, ATTR_SPECIAL_9},
       {S::kRecycled, ATTR_SPECIAL_9},
       "301.png",
       true},
      {"recycled keeps the local element",
       {S::kSelfHold, ATTR_ROCK},
       {S::kRecycled, ATTR_ROCK},
       "yanshi1.png",
       false},
      {"a bare recycled block shows the recycle mark",
       {},
       {S::kRecycled, ATTR_NONE},
       "huishou.png",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemBlock* b = block(5, 5);
    b->show(c.before);
    b->show(c.after);
    EXPECT_EQ(frameOf(b->getAttributeSprite()), c.frame);
    // This has to stop the test on a mismatch, because the shadow is dereferenced just below.
    ASSERT_EQ(b->getCampShadow() != nullptr, c.shadow);
    if (c.shadow) {
      EXPECT_EQ(b->getCampShadow()->getFrameName(), "shadow.png");
      // The middle of a block 100 points wide and high.
      EXPECT_EQ(b->getCampShadow()->getPosition(), eng::Vec2(50, 50));
      EXPECT_EQ(b->getCampShadow()->getLocalZOrder(), 1);
    }
    // Counting the children catches leftovers from the before state. Grass burnt by the local fire
    // must leave one child, the fire sprite, with the opponent's shadow gone.
    EXPECT_EQ(b->getChildrenCount(), (b->getAttributeSprite() ? 1u : 0u) + (c.shadow ? 1u : 0u));
    b->show({});
    EXPECT_TRUE(b->getChildren().empty());
  }
}

TEST_F(ItemBlockTest, TheSameElementShownAgainKeepsItsAnimationGoing) {
  ItemBlock* b = block(2, 2);
  b->show({S::kSelfHold, ATTR_FIRE});
  // At 1/60 s a step this is 0.25 s, and with 0.1 s a frame the fire is in the middle of its third
  // picture.
  steps(15);
  ASSERT_EQ(b->getAttributeSprite()->getFrameName(), "huo3.png");
  // Taken by the opponent with the same element: only the shadow comes.
  b->show({S::kOppoHold, ATTR_FIRE});
  // A restarted animation would be back at huo1.png here.
  EXPECT_EQ(b->getAttributeSprite()->getFrameName(), "huo3.png");
  EXPECT_NE(b->getCampShadow(), nullptr);
}

TEST_F(ItemBlockTest, ShowBoardRedrawsTheNamedBlocksOnly) {
  rules::Board board;
  *board.find({3, 3}) = {S::kOppoHold, ATTR_WATER};
  *board.find({3, 4}) = {S::kSelfHold, ATTR_FIRE};
  // The model also holds fire at (3, 4), but that position is not in the list, so its node must
  // stay empty. Row 13 lies outside the grid and is reported in the log.
  ItemBlock::showBoard(board, {{3, 3}, {13, 0}});
  EXPECT_EQ(frameOf(block(3, 3)->getAttributeSprite()), "shuidi1.png");
  EXPECT_NE(block(3, 3)->getCampShadow(), nullptr);
  EXPECT_TRUE(block(3, 4)->getChildren().empty());
  EXPECT_TRUE(logHas("showBoard: no block at (13, 0)"));
}

TEST_F(ItemBlockTest, ElementSpritesAndTheirAnimations) {
  struct Case {
    int attribute;
    const char* first;
    int frames;  // 1/60 s frames stepped after laying the element
    const char* later;
    float rotation;
  };
  // The expected picture is elapsed time divided by frame time. Water after 7 steps is 3.5 frames
  // in, so the fourth picture shows. Fire after 21 steps is also 3.5 frames in, but its round has
  // three pictures, so it is back at the first. Rock after 363 steps is 121 frames in, one past a
  // round of 120.
  const std::vector<Case> cases = {
      {ATTR_WATER, "shuidi1.png", 7, "shuidi4.png", 0},   // 1/30 s a frame
      {ATTR_WATER, "shuidi1.png", 45, "shuidi1.png", 0},  // resting after frame 19
      {ATTR_FIRE, "huo1.png", 15, "huo3.png", 0},         // 0.1 s a frame
      {ATTR_FIRE, "huo1.png", 21, "huo1.png", 0},         // and round again
      {ATTR_GRASS, "cao1.png", 27, "cao5.png", 0},        //
      {ATTR_ROCK, "yanshi1.png", 31, "yanshi11.png", 0},  // 0.05 s a frame
      {ATTR_ROCK, "yanshi1.png", 363, "yanshi2.png", 0},  // 120 frames a round
      {ATTR_ALL, "icon_9.png", 90, "icon_9.png", 90},     // a turn every 6 s
      {ATTR_SPECIAL_6, "308.png", 30, "308.png", 0},      // creature marks stand still
      {ATTR_SPECIAL_8, "300.png", 30, "300.png", 0},
      {ATTR_SPECIAL_13, "305.png", 30, "305.png", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " after " << c.frames);
    ItemBlock* b = block(2, 2);
    // The element is set directly, without show, so no state is involved and no shadow comes.
    b->setAttribute(c.attribute);
    ASSERT_NE(b->getAttributeSprite(), nullptr);
    EXPECT_EQ(b->getAttributeSprite()->getFrameName(), c.first);
    EXPECT_EQ(b->getAttributeSprite()->getPosition(), eng::Vec2(50, 50));
    steps(c.frames);
    EXPECT_EQ(b->getAttributeSprite()->getFrameName(), c.later);
    EXPECT_NEAR(b->getAttributeSprite()->getRotation(), c.rotation, 0.5f);
    b->setAttribute(ATTR_NONE);
    EXPECT_EQ(b->getAttributeSprite(), nullptr);
    EXPECT_TRUE(b->getChildren().empty());
  }
}

TEST_F(ItemBlockTest, ANewElementRestartsOnTheSameSpriteAndUnknownOnesChangeNothing) {
  ItemBlock* b = block(2, 2);
  b->setAttribute(ATTR_WATER);
  eng::Sprite* sprite = b->getAttributeSprite();
  steps(7);
  b->setAttribute(ATTR_ROCK);
  EXPECT_EQ(b->getAttributeSprite(), sprite);
  EXPECT_EQ(sprite->getFrameName(), "yanshi1.png");
  // One running action means the water animation was stopped; two would both be setting the frame
  // of the same sprite.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
  // Four steps are about 0.067 s, just past the rock's first 0.05 s frame.
  steps(4);
  EXPECT_EQ(sprite->getFrameName(), "yanshi2.png");

  // No element is known by 14, so the sprite, its picture and its animation are left as they were.
  b->setAttribute(14);
  EXPECT_EQ(b->getAttributeSprite(), sprite);
  EXPECT_EQ(sprite->getFrameName(), "yanshi2.png");
  b->setAttribute(ATTR_NONE);
  // Starting the animation with no element laid must not create a sprite.
  b->runShuxing();
  EXPECT_TRUE(b->getChildren().empty());
}

}  // namespace
