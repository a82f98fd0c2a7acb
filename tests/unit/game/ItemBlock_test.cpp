// The block node draws what the claim rule decided: its element sprite and animation, the
// opponent's shadow, the recycle mark, one roll per chance-gated claim, the clock reseed.
#include "battle/ItemBlock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "eng/Clock.h"

namespace {

// The table tests run their cases on one shared board block, so each case clears it at its end;
// otherwise the next would start with the old element or shadow.
class ItemBlockTest : public BattleFixture {
 protected:
  // A block of the board set to a state and element without the rules (a starting point).
  ItemBlock* prepared(BlockState state, int attribute) {
    ItemBlock* b = block(5, 5);
    b->setBlockState(state);
    if (attribute != ATTR_NONE) b->setAttribute(attribute);
    // Has to come last: forcing a state leaves the shadow alone, and this call brings it in line
    // with the holder.
    b->showCamp();
    return b;
  }
  // A missing sprite gives "(none)", so the tables can expect no sprite with a plain string.
  static std::string frameOf(const eng::Sprite* sprite) {
    return sprite ? sprite->getFrameName() : std::string("(none)");
  }
};

TEST_F(ItemBlockTest, StartsFreeAndInvisibleAtItsGridPlace) {
  ItemBlock* b = block(3, 7);
  EXPECT_EQ(b->getRow(), 3);
  EXPECT_EQ(b->getColumn(), 7);
  EXPECT_EQ(b->getOpacity(), 0);
  EXPECT_EQ(b->getBlockState(), BLOCK_FREE);
  EXPECT_EQ(b->getAttribute(), ATTR_NONE);
  EXPECT_TRUE(b->getChildren().empty());
  EXPECT_EQ(ItemBlock::createBlockWithSpriteFrame("no_such_block.png", 0, 0), nullptr);
  EXPECT_TRUE(logHas("no_such_block.png"));
}

TEST_F(ItemBlockTest, BuildingABlockRestartsTheRollsFromTheClock) {
  eng::Clock::set(1700000000);
  // Building a block seeds the generator, so the next draw equals the first one after srand48 with
  // the clock's time. A test that needs its own seed has to set it after the blocks are built.
  ItemBlock::createBlockWithSpriteFrame("map_1.png", 0, 0);
  const long first = lrand48();
  srand48(1700000000);
  EXPECT_EQ(first, lrand48());
  eng::Clock::reset();
}

TEST_F(ItemBlockTest, ChanceGatedClaimDrawsExactlyOncePerCall) {
  struct Case {
    const char* name;
    BlockState state;
    int attribute;
    int camp;  // who acts
    int chance;
    BlockState after;
    bool sprite;
  };
  // A chance of 1000 passes the roll and -1 does not, since lrand48 gives no negative number; what
  // is left to vary is the claim rule. Creature and recycled blocks stay as they are even at 1000,
  // while held fire gives way to water.
  const std::vector<Case> cases = {
      {"free, certain", BLOCK_FREE, ATTR_NONE, CAMP_SELF, 1000, BLOCK_SELF_HOLD, true},
      {"free, never (-1 beats no draw)", BLOCK_FREE, ATTR_NONE, CAMP_SELF, -1, BLOCK_FREE, false},
      {"opponent's creature", BLOCK_OPPO_LIFE, ATTR_NONE, CAMP_SELF, 1000, BLOCK_OPPO_LIFE, false},
      {"own creature", BLOCK_SELF_LIFE, ATTR_NONE, CAMP_OPPO, 1000, BLOCK_SELF_LIFE, false},
      {"recycled", BLOCK_RECYCLED, ATTR_NONE, CAMP_OPPO, 1000, BLOCK_RECYCLED, false},
      {"own fire under opponent's water", BLOCK_SELF_HOLD, ATTR_FIRE, CAMP_OPPO, 1000,
       BLOCK_OPPO_HOLD, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemBlock* b = prepared(c.state, c.attribute);
    global()->currentCamp = c.camp;
    srand48(99);
    b->setHoldByPercent(ATTR_WATER, c.chance);
    const long next = lrand48();
    // Replays the seed and throws away one number. If the claim drew once, its next number matches
    // the second of the sequence; with no draw it would be the first, with two the third. Refused
    // claims are held to this too, so later rolls do not depend on the outcome.
    srand48(99);
    lrand48();
    EXPECT_EQ(next, lrand48()) << "one draw, no more, no less";
    EXPECT_EQ(b->getBlockState(), c.after);
    EXPECT_EQ(frameOf(b->getAttributeSprite()), c.sprite ? "shuidi1.png" : "(none)");
    b->setFree();
  }
}

TEST_F(ItemBlockTest, SetNullFreesOnlyABareBlockWhileSetFreeFreesAnyBlock) {
  struct Case {
    const char* name;
    int attribute;
    bool useNull;
    BlockState after;
    bool spriteLeft;
    bool shadowLeft;
  };
  // setNull looks at the element: grass keeps the block as it was, a bare block becomes free.
  // setFree clears holder, element and shadow even with grass on the block.
  const std::vector<Case> cases = {
      {"null on grass keeps holder, grass and shadow", ATTR_GRASS, true, BLOCK_OPPO_HOLD, true,
       true},
      {"null on a bare block frees it and takes the shadow", ATTR_NONE, true, BLOCK_FREE, false,
       false},
      {"free on grass takes everything", ATTR_GRASS, false, BLOCK_FREE, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemBlock* b = prepared(BLOCK_OPPO_HOLD, c.attribute);
    ASSERT_NE(b->getCampShadow(), nullptr);
    if (c.useNull) {
      b->setNull();
    } else {
      b->setFree();
    }
    EXPECT_EQ(b->getBlockState(), c.after);
    EXPECT_EQ(b->getAttributeSprite() != nullptr, c.spriteLeft);
    EXPECT_EQ(b->getCampShadow() != nullptr, c.shadowLeft);
    // Counting the children also catches a sprite that its getter no longer returns but that is
    // still attached to the node.
    EXPECT_EQ(b->getChildrenCount(), (c.spriteLeft ? 1u : 0u) + (c.shadowLeft ? 1u : 0u));
    b->setFree();
  }
}

TEST_F(ItemBlockTest, ShadowFollowsTheHolderOnlyWhenAskedAndAboveTheElement) {
  struct Case {
    BlockState state;
    bool hadShadow;
    bool shadow;
  };
  // The opponent's states add a shadow, the local ones take it away, and free or recycled blocks
  // keep whatever was there, so those two appear with and without one.
  const std::vector<Case> cases = {
      {BLOCK_OPPO_HOLD, false, true}, {BLOCK_OPPO_LIFE, false, true},
      {BLOCK_SELF_HOLD, true, false}, {BLOCK_SELF_LIFE, true, false},
      {BLOCK_FREE, true, true},       {BLOCK_FREE, false, false},
      {BLOCK_RECYCLED, true, true},   {BLOCK_RECYCLED, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.hadShadow ? " shadowed" : ""));
    ItemBlock* b = prepared(c.hadShadow ? BLOCK_OPPO_HOLD : BLOCK_SELF_HOLD, ATTR_ROCK);
    b->setBlockState(c.state);  // the shadow is not touched by forcing a state
    EXPECT_EQ(b->getCampShadow() != nullptr, c.hadShadow);
    b->showCamp();
    ASSERT_EQ(b->getCampShadow() != nullptr, c.shadow);
    if (c.shadow) {
      EXPECT_EQ(b->getCampShadow()->getFrameName(), "shadow.png");
      EXPECT_EQ(b->getCampShadow()->getPosition(), eng::Vec2(50, 50));
      EXPECT_EQ(b->getCampShadow()->getLocalZOrder(), 1);
    }
    b->setFree();
  }
  ItemBlock* b = prepared(BLOCK_OPPO_HOLD, ATTR_ROCK);
  b->removeCamp();
  EXPECT_EQ(b->getCampShadow(), nullptr);
  EXPECT_EQ(b->getChildrenCount(), 1u);
}

TEST_F(ItemBlockTest, ElementSpritesAndTheirAnimations) {
  struct Case {
    int attribute;
    const char* first;
    int frames;  // 1/60 s frames stepped after laying the element
    const char* later;
    float rotation;
  };
  // At 1/60 s a step, 7 steps are 0.117 s, or 3.5 water frames, so the fourth shows. 15 steps are
  // 0.25 s and show fire's third frame; 21 are 0.35 s, past the third, and show the first again.
  // For rock, 363 steps are 6.05 s or 121 frames, and 121 - 120 = 1 gives the second. The
  // all-element turns 1.5 / 6 of a circle, 90 degrees.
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

TEST_F(ItemBlockTest, ANewElementRestartsOnTheSameSpriteAndUnknownOnesOnlyStore) {
  ItemBlock* b = block(2, 2);
  b->setAttribute(ATTR_WATER);
  eng::Sprite* sprite = b->getAttributeSprite();
  steps(7);
  b->setAttribute(ATTR_ROCK);
  EXPECT_EQ(b->getAttributeSprite(), sprite);
  EXPECT_EQ(sprite->getFrameName(), "yanshi1.png");
  // One running action means the water animation was stopped; a second one would go on changing
  // the frame as well.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
  // 4 steps are 0.067 s, past rock's first 0.05 s frame, so the animation began anew at the
  // change.
  steps(4);
  EXPECT_EQ(sprite->getFrameName(), "yanshi2.png");

  // 14 has no sprite of its own: the number is stored and the rock sprite stays.
  b->setAttribute(14);
  EXPECT_EQ(b->getAttribute(), 14);
  EXPECT_EQ(b->getAttributeSprite(), sprite);
  b->setAttribute(ATTR_NONE);
  b->runShuxing();
  EXPECT_TRUE(b->getChildren().empty());
}

// What the claim rule decides shows on the node: the element taken, the shadow on request.
TEST_F(ItemBlockTest, ClaimsShowTheirElementAndShadow) {
  struct Case {
    const char* name;
    BlockState state;
    int attribute;
    int acting;
    // The side the claim is for: CAMP_TURN leaves it to the acting camp, while a named side
    // overrides it, as where CAMP_SELF acts but the block goes to the opponent.
    SlateCamp camp;
    int claim;
    BlockState after;
    const char* frame;
    bool shadow;
  };
  const std::vector<Case> cases = {
      {"local water dammed by the opponent's rock", BLOCK_SELF_HOLD, ATTR_WATER, CAMP_OPPO,
       CAMP_TURN, ATTR_ROCK, BLOCK_OPPO_HOLD, "yanshi1.png", true},
      {"local water not taken by fire", BLOCK_SELF_HOLD, ATTR_WATER, CAMP_OPPO, CAMP_TURN,
       ATTR_FIRE, BLOCK_SELF_HOLD, "shuidi1.png", false},
      {"opponent's grass burnt by the local fire", BLOCK_OPPO_HOLD, ATTR_GRASS, CAMP_SELF,
       CAMP_SELF, ATTR_FIRE, BLOCK_SELF_HOLD, "huo1.png", false},
      {"free block named for the opponent", BLOCK_FREE, ATTR_NONE, CAMP_SELF, CAMP_OPPO, ATTR_GRASS,
       BLOCK_OPPO_HOLD, "cao1.png", true},
      {"bare local block kept from the opponent's all-element", BLOCK_SELF_HOLD, ATTR_NONE,
       CAMP_OPPO, CAMP_TURN, ATTR_ALL, BLOCK_SELF_HOLD, "(none)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemBlock* b = prepared(c.state, c.attribute);
    global()->currentCamp = c.acting;
    b->setHold(c.claim, c.camp);
    // setHold changes holder and element; the shadow follows with this call.
    b->showCamp();
    EXPECT_EQ(b->getBlockState(), c.after);
    EXPECT_EQ(frameOf(b->getAttributeSprite()), c.frame);
    EXPECT_EQ(b->getCampShadow() != nullptr, c.shadow);
    b->setFree();
  }
}

TEST_F(ItemBlockTest, LifeHoldAndRecycleMarks) {
  global()->currentCamp = CAMP_OPPO;
  ItemBlock* b = prepared(BLOCK_FREE, ATTR_NONE);
  b->setLifeHold(ATTR_SPECIAL_9);
  b->showCamp();
  EXPECT_EQ(b->getBlockState(), BLOCK_OPPO_LIFE);
  EXPECT_EQ(frameOf(b->getAttributeSprite()), "301.png");
  EXPECT_NE(b->getCampShadow(), nullptr);

  // A recycled block keeps its element and shadow; a bare one shows the recycle mark.
  b->setRecycled();
  EXPECT_EQ(b->getBlockState(), BLOCK_RECYCLED);
  EXPECT_EQ(frameOf(b->getAttributeSprite()), "301.png");
  EXPECT_NE(b->getCampShadow(), nullptr);
  ItemBlock* bare = block(0, 0);
  bare->setRecycled();
  // The mark is shown by the element sprite while the attribute stays ATTR_NONE, so a sprite does
  // not prove that the block has an element.
  EXPECT_EQ(frameOf(bare->getAttributeSprite()), "huishou.png");
  EXPECT_EQ(bare->getAttribute(), ATTR_NONE);
  // Even a certain claim with the all-element leaves a recycled block alone.
  bare->setHoldByPercent(ATTR_ALL, 1000);
  EXPECT_EQ(bare->getBlockState(), BLOCK_RECYCLED);
}

}  // namespace
