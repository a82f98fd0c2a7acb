/*
 * Covers the way from a board to a result: countBlocks totals the hold and life blocks of each
 * side, recount compares the totals with the previous ones, and battleOutcome turns two counts
 * into win, loss or draw. The fixture lays blocks one after another, so only the number of each
 * state matters.
 */
#include "rules/Score.h"

#include <gtest/gtest.h>

#include <vector>

namespace rules {
namespace {

using S = BlockState;

// Lays count blocks of a state, board order, after the blocks laid so far.
class ScoreTest : public ::testing::Test {
 protected:
  void lay(S state, int count) {
    for (int i = 0; i < count; ++i, ++next_) {
      board_.find({next_ / Board::kColumns, next_ % Board::kColumns})->state = state;
    }
  }
  Board board_;
  int next_ = 0;
};

TEST_F(ScoreTest, CountsEachSidesBlocks) {
  lay(S::kSelfHold, 4);
  lay(S::kSelfLife, 3);
  lay(S::kOppoHold, 5);
  lay(S::kOppoLife, 2);
  // Recycled blocks belong to neither side, so the totals stay 4 + 3 and 5 + 2.
  lay(S::kRecycled, 9);
  EXPECT_EQ(countBlocks(board_), (Counts{7, 7}));
}

TEST_F(ScoreTest, RecountReportsOnlyWhatChanged) {
  Counts counts;
  CountChange change = recount(counts, board_);
  EXPECT_FALSE(change.any());

  lay(S::kOppoHold, 2);
  // recount also stores the new totals in counts, so each call reports the change since the call
  // before.
  change = recount(counts, board_);
  EXPECT_TRUE(change.oppo);
  EXPECT_FALSE(change.self);
  EXPECT_EQ(counts, (Counts{0, 2}));

  lay(S::kSelfLife, 1);
  change = recount(counts, board_);
  EXPECT_FALSE(change.oppo);
  EXPECT_TRUE(change.self);

  change = recount(counts, board_);
  EXPECT_FALSE(change.any());
  EXPECT_EQ(counts, (Counts{1, 2}));
}

TEST(OutcomeTest, FromTheCounts) {
  struct Case {
    const char* name;
    Counts counts;
    bool surrender;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"more blocks wins", {50, 31}, false, Outcome::kWin},
      {"fewer blocks loses", {20, 21}, false, Outcome::kLoss},
      {"equal counts draw", {33, 33}, false, Outcome::kDraw},
      {"an empty board draws", {0, 0}, false, Outcome::kDraw},
      {"surrender loses even ahead", {60, 2}, true, Outcome::kLoss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(battleOutcome(c.counts, c.surrender), c.outcome);
  }
  // Battle records in the server tests carry the outcome as these plain numbers.
  EXPECT_EQ(static_cast<int>(Outcome::kWin), 1);
  EXPECT_EQ(static_cast<int>(Outcome::kLoss), 2);
  EXPECT_EQ(static_cast<int>(Outcome::kDraw), 3);
}

}  // namespace
}  // namespace rules
