/*
 * Checks the rules that change who holds a single block and which element it carries. A table
 * drives the claim rule of setHold, and seeded lrand48 sequences show how setHoldByPercent puts a
 * random draw in front of that rule. The remaining tests cover the changes that bypass the claim
 * rule, the two ways of freeing a block, and the swap of sides. The random tests depend on seeding
 * again before each replay, because the generator is shared by the whole process.
 */
#include "rules/Block.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

namespace rules {
namespace {

using S = BlockState;

// On a free block the named camp receives the claim, and kTurn stands for the acting side. On a
// held block the acting side decides instead: fire held by the opponent falls to water when the
// owner acts even with kOppo named, and stays when the opponent acts with kSelf named.
struct ClaimCase {
  const char* name;
  Block before;
  Attribute attribute;
  Camp camp;
  Side acting;
  Block after;
  bool taken;
};

// Every distinction the claim rule makes: who holds the block, its element, who acts, which
// camp is named and which element arrives.
const std::vector<ClaimCase> kClaimCases = {
    {"free block to the named self camp",
     {S::kFree, 0},
     1,
     Camp::kSelf,
     Side::kOppo,
     {S::kSelfHold, 1},
     true},
    {"free block to the named oppo camp",
     {S::kFree, 0},
     4,
     Camp::kOppo,
     Side::kSelf,
     {S::kOppoHold, 4},
     true},
    {"free block to the owner acting",
     {S::kFree, 0},
     2,
     Camp::kTurn,
     Side::kSelf,
     {S::kSelfHold, 2},
     true},
    {"free block to the opponent acting",
     {S::kFree, 0},
     3,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 3},
     true},
    {"free block taken without an element",
     {S::kFree, 0},
     0,
     Camp::kTurn,
     Side::kSelf,
     {S::kSelfHold, 0},
     true},
    {"free block taken by a creature mark",
     {S::kFree, 0},
     9,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 9},
     true},
    {"own water, opponent's rock",
     {S::kSelfHold, 1},
     4,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 4},
     true},
    {"own water, opponent's fire",
     {S::kSelfHold, 1},
     2,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 1},
     false},
    {"own water, opponent's water",
     {S::kSelfHold, 1},
     1,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 1},
     false},
    {"own water, own rock while owner acts",
     {S::kSelfHold, 1},
     4,
     Camp::kTurn,
     Side::kSelf,
     {S::kSelfHold, 1},
     false},
    {"own water, rock named oppo while owner acts",
     {S::kSelfHold, 1},
     4,
     Camp::kOppo,
     Side::kSelf,
     {S::kSelfHold, 1},
     false},
    {"own fire, opponent's water",
     {S::kSelfHold, 2},
     1,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 1},
     true},
    {"own grass, opponent's fire",
     {S::kSelfHold, 3},
     2,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 2},
     true},
    {"own grass, opponent's rock",
     {S::kSelfHold, 3},
     4,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 3},
     false},
    {"own rock, opponent's grass",
     {S::kSelfHold, 4},
     3,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 3},
     true},
    {"own rock, opponent's water",
     {S::kSelfHold, 4},
     1,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 4},
     false},
    {"opponent's fire, own water",
     {S::kOppoHold, 2},
     1,
     Camp::kTurn,
     Side::kSelf,
     {S::kSelfHold, 1},
     true},
    {"opponent's fire, water named self but opponent acts",
     {S::kOppoHold, 2},
     1,
     Camp::kSelf,
     Side::kOppo,
     {S::kOppoHold, 2},
     false},
    {"opponent's fire, water named oppo while owner acts",
     {S::kOppoHold, 2},
     1,
     Camp::kOppo,
     Side::kSelf,
     {S::kSelfHold, 1},
     true},
    {"opponent's rock, own universal",
     {S::kOppoHold, 4},
     5,
     Camp::kTurn,
     Side::kSelf,
     {S::kSelfHold, 5},
     true},
    {"own universal, opponent's universal",
     {S::kSelfHold, 5},
     5,
     Camp::kTurn,
     Side::kOppo,
     {S::kOppoHold, 5},
     true},
    {"own universal, opponent's rock",
     {S::kSelfHold, 5},
     4,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 5},
     false},
    {"opponent's bare block, own universal",
     {S::kOppoHold, 0},
     5,
     Camp::kTurn,
     Side::kSelf,
     {S::kOppoHold, 0},
     false},
    {"own bare block, opponent's universal",
     {S::kSelfHold, 0},
     5,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 0},
     false},
    {"own creature mark, opponent's universal",
     {S::kSelfHold, 8},
     5,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfHold, 8},
     false},
    {"opponent's unknown element, own universal",
     {S::kOppoHold, 20},
     5,
     Camp::kTurn,
     Side::kSelf,
     {S::kOppoHold, 20},
     false},
    {"opponent's creature block",
     {S::kOppoLife, 2},
     1,
     Camp::kTurn,
     Side::kSelf,
     {S::kOppoLife, 2},
     false},
    {"own creature block",
     {S::kSelfLife, 1},
     4,
     Camp::kTurn,
     Side::kOppo,
     {S::kSelfLife, 1},
     false},
    {"recycled block", {S::kRecycled, 0}, 5, Camp::kSelf, Side::kSelf, {S::kRecycled, 0}, false},
};

// Between held blocks the arriving element must beat the one in place. The rows let rock (4) take
// water (1), water take fire (2), fire take grass (3) and grass take rock. Universal (5) takes
// rock and another universal, but not a bare block, a creature mark or an unknown element.
// Creature-held and recycled blocks refuse.
TEST(BlockTest, ClaimRule) {
  for (const ClaimCase& c : kClaimCases) {
    SCOPED_TRACE(c.name);
    Block block = c.before;
    EXPECT_EQ(setHold(block, c.attribute, c.camp, c.acting), c.taken);
    // In the refused rows after equals before, so this also proves that a failed claim leaves both
    // state and element alone.
    EXPECT_EQ(block, c.after);
  }
}

TEST(BlockTest, SetHoldByPercentDrawsOnceAndGatesTheClaim) {
  struct Case {
    const char* name;
    Block before;
    int perMille;
    bool taken;
  };
  // The draw lies between 0 and 999, so 1000 passes and -1 fails whatever the seed. A chance of 0
  // would not serve as the failing row, since it still succeeds on a draw of 0.
  const std::vector<Case> cases = {
      {"certain on a free block", {S::kFree, 0}, 1000, true},
      {"certain on an opponent's creature block", {S::kOppoLife, 0}, 1000, false},
      {"certain on an own creature block", {S::kSelfLife, 2}, 1000, false},
      {"certain on a recycled block", {S::kRecycled, 0}, 1000, false},
      {"never on a free block", {S::kFree, 0}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    srand48(7);
    Block block = c.before;
    EXPECT_EQ(setHoldByPercent(block, 3, c.perMille, Side::kSelf), c.taken);
    EXPECT_EQ(block.state, c.taken ? S::kSelfHold : c.before.state);
    // Exactly one draw was taken, whatever happened.
    srand48(7);
    // Skips the one draw the call is expected to make, so next is the second number of seed 7. If
    // the call below drew nothing or drew twice, the number read after it would be a different
    // place in the sequence.
    lrand48();
    const long next = lrand48();
    srand48(7);
    Block other = c.before;
    setHoldByPercent(other, 3, c.perMille, Side::kSelf);
    EXPECT_EQ(lrand48(), next);
  }
}

TEST(BlockTest, SetHoldByPercentSucceedsWhenTheChanceReachesTheDraw) {
  srand48(11);
  // Finds out beforehand which number the call will see, using the same remainder by 1000. The
  // loop seeds with 11 again each time, so every chance is held against this same draw.
  const int draw = static_cast<int>(lrand48() % 1000);
  for (int perMille : {draw - 1, draw, draw + 1}) {
    SCOPED_TRACE(perMille);
    srand48(11);
    Block block;
    // The comparison includes equality, so a chance of 200 succeeds on the 201 draws from 0 to
    // 200.
    EXPECT_EQ(setHoldByPercent(block, 1, perMille, Side::kOppo), perMille >= draw);
  }
}

// No claim rule applies here: even a recycled block, which setHold refuses, is taken. A given
// element replaces the old one (4 becomes 2), while kAttrNone keeps what was there (3 stays 3).
TEST(BlockTest, LifeHoldTakesAnyBlockForTheActingSide) {
  Block held{S::kOppoHold, 4};
  setLifeHold(held, 2, Side::kSelf);
  EXPECT_EQ(held, (Block{S::kSelfLife, 2}));
  Block bare{S::kRecycled, 3};
  setLifeHold(bare, kAttrNone, Side::kOppo);
  EXPECT_EQ(bare, (Block{S::kOppoLife, 3}));
}

// For setNull, bare means element 0, not a free state: a creature-held block with element 0 is
// freed, while a block held with element 3 is left as it was and reported as false. setFree looks
// at neither and clears both.
TEST(BlockTest, SetNullFreesOnlyBareBlocksWhileSetFreeFreesAny) {
  Block grass{S::kOppoHold, 3};
  EXPECT_FALSE(setNull(grass));
  EXPECT_EQ(grass, (Block{S::kOppoHold, 3}));
  setFree(grass);
  EXPECT_EQ(grass, (Block{S::kFree, 0}));

  Block bare{S::kSelfLife, 0};
  EXPECT_TRUE(setNull(bare));
  EXPECT_EQ(bare, (Block{S::kFree, 0}));
}

TEST(BlockTest, PlainSetHoldAndForcedStateKeepOrClearTheElement) {
  Block block{S::kFree, 4};
  // This overload takes no element and keeps the 4 already on the block, whereas setBlockState
  // below resets it to 0.
  setHold(block, Side::kOppo);
  EXPECT_EQ(block, (Block{S::kOppoHold, 4}));
  setBlockState(block, S::kSelfHold);
  EXPECT_EQ(block, (Block{S::kSelfHold, 0}));
}

// Hold and life states change sides but keep their kind, free and recycled map to themselves, and
// the element 6 must come through unchanged.
TEST(BlockTest, MirroredSwapsTheSidesOnly) {
  const std::vector<std::pair<S, S>> pairs = {
      {S::kFree, S::kFree},         {S::kOppoHold, S::kSelfHold}, {S::kOppoLife, S::kSelfLife},
      {S::kSelfHold, S::kOppoHold}, {S::kSelfLife, S::kOppoLife}, {S::kRecycled, S::kRecycled}};
  for (const auto& [state, other] : pairs) {
    EXPECT_EQ(mirrored(Block{state, 6}), (Block{other, 6}));
  }
}

}  // namespace
}  // namespace rules
