/*
 * Checks which cells a placed slate claims, from the fixed pattern table to the random roll over
 * it. Hold types 1 to 69 have a pattern of offsets around the anchor, 70 to 77 take shuffled free
 * blocks, and other types claim nothing. The roll tests predict results by seeding lrand48,
 * working out the expected draws, and seeding again before the real call, so the number and order
 * of draws are part of what is checked. The last tests cover filtering positions and judging
 * whether a given claim list could have come from a roll.
 */
#include "rules/ClaimRoll.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "rules/ClaimPatterns.h"
#include "rules/Random.h"

namespace rules {
namespace {

using Cells = std::vector<Cell>;

// Drops the order, which depends on the shuffle. It also merges duplicates, so a caller that cares
// about them must check the size separately.
std::set<std::pair<int, int>> asSet(const Cells& cells) {
  std::set<std::pair<int, int>> out;
  for (const Cell& cell : cells) out.insert({cell.row, cell.column});
  return out;
}

// A board whose blocks are all held by the owner except the listed free ones.
Board boardWithFree(const Cells& freeCells) {
  Board board;
  for (int row = 0; row < Board::kRows; ++row) {
    for (int column = 0; column < Board::kColumns; ++column) {
      board.find({row, column})->state = BlockState::kSelfHold;
    }
  }
  for (const Cell& cell : freeCells) board.find(cell)->state = BlockState::kFree;
  return board;
}

TEST(ClaimPatternsTest, TableShape) {
  // These patterns exist but have no targets: the lookup gives a pattern rather than null, and the
  // roll then claims nothing.
  const std::set<int> empty = {11, 16, 17, 23, 34, 43, 46, 53, 59};
  for (int holdType = 1; holdType <= 69; ++holdType) {
    SCOPED_TRACE(holdType);
    const ClaimPattern* pattern = findClaimPattern(holdType);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->holdType, holdType);
    EXPECT_EQ(pattern->targets.empty(), empty.count(holdType) == 1);
    // A target rolled twice would be a slip in the table.
    std::set<std::pair<int, int>> seen;
    for (const Offset& offset : pattern->targets) {
      EXPECT_TRUE(seen.insert({offset.dr, offset.dc}).second) << offset.dr << "," << offset.dc;
    }
  }
  // Hold types 70 and 77 claim by shuffling free blocks, so they have no entry here, just like
  // numbers outside the known range.
  for (int holdType : {-1, 0, 70, 77, 78}) EXPECT_EQ(findClaimPattern(holdType), nullptr);

  struct Long {
    int holdType;
    int chance;
    std::size_t rolls;
    Offset first;
    Offset last;
  };
  // The longest lists are checked by length and by both ends, which shows a dropped or added entry
  // without repeating the whole table.
  const std::vector<Long> longest = {
      {52, 500, 20, {0, -1}, {-1, 2}}, {57, 800, 18, {2, 0}, {7, 2}},
      {64, 500, 32, {-2, -2}, {4, 4}}, {68, 700, 48, {1, -1}, {-7, 4}},
      {69, 700, 44, {4, -2}, {3, 4}},
  };
  for (const Long& l : longest) {
    SCOPED_TRACE(l.holdType);
    const ClaimPattern& pattern = *findClaimPattern(l.holdType);
    EXPECT_EQ(pattern.chance, l.chance);
    ASSERT_EQ(pattern.targets.size(), l.rolls);
    EXPECT_EQ(pattern.targets.front().dr, l.first.dr);
    EXPECT_EQ(pattern.targets.front().dc, l.first.dc);
    EXPECT_EQ(pattern.targets.back().dr, l.last.dr);
    EXPECT_EQ(pattern.targets.back().dc, l.last.dc);
  }
}

TEST(ClaimPatternsTest, ScatteredCounts) {
  // The count is the most a scattered type may take: 3 for 70 and 71, 8 for 72 and 75, 12 for 76
  // and 77. Types on either side give 0.
  const std::vector<std::pair<int, int>> cases = {{69, 0},  {70, 3},  {71, 3}, {72, 8}, {75, 8},
                                                  {76, 12}, {77, 12}, {78, 0}, {0, 0}};
  for (const auto& [holdType, count] : cases) EXPECT_EQ(scatteredClaimCount(holdType), count);
}

TEST(ClaimRollTest, PatternSevenRollsEightUncertainNeighboursInOrder) {
  const Board board;
  const Cell anchor{5, 5};
  // The order matters, because each target uses the next random number; swapping two of them would
  // hand their draws to the wrong cells.
  const Cells targets = {{6, 5}, {4, 5}, {6, 6}, {6, 4}, {4, 4}, {4, 6}, {5, 4}, {5, 6}};
  for (long seed : {1L, 2L, 3L, 4L}) {
    SCOPED_TRACE(seed);
    srand48(seed);
    Cells expected;
    for (const Cell& target : targets) {
      // Draws once for every target, hit or miss, with the same comparison the roll uses: a draw
      // of 200 claims the cell, 201 does not.
      if (200 >= lrand48() % 1000) expected.push_back(target);
    }
    srand48(seed);
    const ClaimRoll roll = rollClaims(7, anchor, board);
    ASSERT_EQ(roll.preview.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      EXPECT_EQ(roll.preview[i].cell, targets[i]);
      EXPECT_FALSE(roll.preview[i].certain);
    }
    EXPECT_EQ(roll.positions, expected);
  }
}

TEST(ClaimRollTest, BottomRowPreviewsTargetsBelowTheBoardButNeverClaimsThem) {
  const Board board;
  bool claimedSome = false;
  for (long seed = 1; seed <= 40; ++seed) {
    srand48(seed);
    const ClaimRoll roll = rollClaims(7, {0, 3}, board);
    ASSERT_EQ(roll.preview.size(), 8u);
    // From row 0 the three targets one row down, at columns 2, 3 and 4, fall on row -1. They
    // remain in the preview, which therefore always has 8 marks.
    EXPECT_EQ(std::count_if(roll.preview.begin(), roll.preview.end(),
                            [](const ClaimMark& mark) { return mark.cell.row < 0; }),
              3);
    for (const Cell& cell : roll.positions) EXPECT_GE(cell.row, 0);
    claimedSome = claimedSome || !roll.positions.empty();
  }
  // Without this the loop would also pass if the roll never claimed anything at all.
  EXPECT_TRUE(claimedSome);

  // A certain target below the board is shown as certain and still not claimed.
  const ClaimRoll down = rollClaims(2, {0, 3}, board);
  ASSERT_EQ(down.preview.size(), 1u);
  EXPECT_EQ(down.preview[0], (ClaimMark{{-1, 3}, true}));
  EXPECT_TRUE(down.positions.empty());
}

TEST(ClaimRollTest, DirectionRollsAimAtTheirNeighbour) {
  using Helper = void (*)(ClaimRoll&, int, int, int);
  // Top means a higher row number, since rows count upwards from the bottom: the cell above {5, 5}
  // is {6, 5}.
  const std::vector<std::pair<Helper, Cell>> cases = {
      {topPercent, {6, 5}},     {bottomPercent, {4, 5}},      {leftPercent, {5, 4}},
      {rightPercent, {5, 6}},   {toprightPercent, {6, 6}},    {bottomleftPercent, {4, 4}},
      {topleftPercent, {6, 4}}, {bottomrightPercent, {4, 6}},
  };
  for (const auto& [helper, target] : cases) {
    ClaimRoll roll;
    // A chance of 1000 is above any draw from 0 to 999, so the target is claimed without seeding
    // and its mark is certain.
    helper(roll, 1000, 5, 5);
    EXPECT_EQ(roll.positions, Cells{target});
    ASSERT_EQ(roll.preview.size(), 1u);
    EXPECT_EQ(roll.preview[0], (ClaimMark{target, true}));
  }
}

TEST(ClaimRollTest, ScatteredClaimsTakeTheFirstShuffledFreeBlocks) {
  const Cells freeCells = {{0, 0}, {2, 7}, {5, 5}, {9, 1}, {12, 9}};
  const Board board = boardWithFree(freeCells);

  // Type 72 may take 8 blocks but just 5 are free, so it takes them all. The result needs no seed
  // because it is compared as a set.
  ClaimRoll roll = rollClaims(72, {3, 3}, board);
  EXPECT_EQ(asSet(roll.positions), asSet(freeCells));
  EXPECT_EQ(roll.positions.size(), 5u);
  EXPECT_TRUE(roll.preview.empty());

  srand48(21);
  // The shuffle must start from the same order as the board's own list, which runs row by row from
  // the bottom. The cells above are written in that order; listing them differently would change
  // the expected three.
  Cells shuffled = freeCells;
  shuffleInPlace(shuffled);
  srand48(21);
  roll = rollClaims(70, {3, 3}, board);
  EXPECT_EQ(roll.positions, Cells(shuffled.begin(), shuffled.begin() + 3));
}

TEST(ClaimRollTest, HoldTypesWithoutClaimsShuffleOnlyOutsideThePatterns) {
  const Board board = boardWithFree({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  struct Case {
    int holdType;
    int draws;
  };
  // Four free blocks take three shuffle draws; an empty pattern draws nothing.
  for (const Case& c : std::vector<Case>{{0, 3}, {78, 3}, {-4, 3}, {11, 0}, {59, 0}}) {
    SCOPED_TRACE(c.holdType);
    srand48(5);
    for (int i = 0; i < c.draws; ++i) lrand48();
    // Comparing the next number shows how many draws the roll used. Types 0, 78 and -4 claim
    // nothing yet still shuffle the free blocks, which moves the shared generator on by three.
    const long expectedNext = lrand48();
    srand48(5);
    const ClaimRoll roll = rollClaims(c.holdType, {6, 6}, board);
    EXPECT_TRUE(roll.positions.empty());
    EXPECT_TRUE(roll.preview.empty());
    EXPECT_EQ(lrand48(), expectedNext);
  }
}

TEST(ClaimRollTest, DropUnclaimableKeepsTheOrderOfTheRest) {
  Board board;
  *board.find({1, 1}) = {BlockState::kOppoHold, kAttrNone};
  *board.find({1, 2}) = {BlockState::kOppoHold, kAttrFire};
  *board.find({1, 3}) = {BlockState::kSelfHold, kAttrNone};
  Cells positions = {{1, 3}, {1, 1}, {-1, 0}, {1, 2}, {0, 0}};
  // Removes the cell off the board and the opponent's block without an element. The opponent's
  // fire block stays, and so does the owner's bare block, so being held is not by itself a reason
  // to drop a cell.
  dropUnclaimable(positions, board);
  EXPECT_EQ(positions, (Cells{{1, 3}, {1, 2}, {0, 0}}));
}

TEST(ClaimRollTest, ClaimsFitTheRollOnlyAsTheRollCouldHaveMadeThem) {
  Board board;
  *board.find({5, 4}) = {BlockState::kOppoHold, kAttrNone};  // never claimable
  const Board scattered = boardWithFree({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  // The board pointers refer to the two local boards above, which outlive the table.
  struct Case {
    const char* name;
    int holdType;
    Cell anchor;
    const Board* board;
    Cells claims;
    bool fits;
  };
  // A certain pattern must be claimed whole, apart from targets off the board or not claimable. An
  // uncertain one allows any selection that keeps the pattern's order, including none. A scattered
  // one needs distinct free blocks in any order, exactly as many as the smaller of its count and
  // the free blocks: 3 of 4 for type 70, all 4 for type 72.
  const std::vector<Case> cases = {
      {"certain pattern, every target", 14, {5, 5}, &board, {{6, 4}, {6, 6}, {5, 6}}, true},
      {"certain pattern, one missing", 14, {5, 5}, &board, {{6, 4}, {6, 6}}, false},
      {"certain pattern, bare opponent block named",
       14,
       {5, 5},
       &board,
       {{6, 4}, {6, 6}, {5, 4}, {5, 6}},
       false},
      {"certain pattern off the board edge", 1, {0, 0}, &board, {{0, 1}}, true},
      {"uncertain pattern, some in order", 7, {5, 5}, &board, {{4, 5}, {4, 6}}, true},
      {"uncertain pattern, none", 7, {5, 5}, &board, {}, true},
      {"uncertain pattern, out of order", 7, {5, 5}, &board, {{4, 6}, {4, 5}}, false},
      {"uncertain pattern, a stranger", 7, {5, 5}, &board, {{9, 9}}, false},
      {"scattered, three free", 70, {0, 0}, &scattered, {{3, 3}, {0, 0}, {2, 2}}, true},
      {"scattered, too few", 70, {0, 0}, &scattered, {{3, 3}, {0, 0}}, false},
      {"scattered, a held block", 70, {0, 0}, &scattered, {{3, 3}, {0, 0}, {5, 5}}, false},
      {"scattered, twice the same", 70, {0, 0}, &scattered, {{3, 3}, {0, 0}, {3, 3}}, false},
      {"scattered, all four for eight",
       72,
       {0, 0},
       &scattered,
       {{1, 1}, {3, 3}, {0, 0}, {2, 2}},
       true},
      {"no claims for hold type 0", 0, {0, 0}, &board, {}, true},
      {"a claim for hold type 0", 0, {0, 0}, &board, {{0, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(claimsFitRoll(c.holdType, c.anchor, *c.board, c.claims), c.fits);
  }
}

}  // namespace
}  // namespace rules
