/*
 * Walks rounds 0 to 12 and checks the income of a turn and what follows the second side's turn
 * against tables whose index is the round number.
 */
#include "rules/Turns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Turns, IncomeIsFourUpToRoundEightTwoInRoundNineAndNothingLater) {
  const std::vector<int> expected = {0, 4, 4, 4, 4, 4, 4, 4, 4, 2, 0, 0, 0};
  for (int round = 0; round < static_cast<int>(expected.size()); ++round) {
    EXPECT_EQ(rules::turnIncome(round), expected[static_cast<size_t>(round)]) << round;
  }
}

TEST(Turns, TheSecondSideRecyclesInRoundsNineAndTenAndReportsFromRoundEleven) {
  using After = rules::AfterSecondTurn;
  // Index 9 holds the first kRecycle and index 11 the first kReport, so a boundary shifted by one
  // round fails there.
  const std::vector<After> expected = {
      After::kNextTurn, After::kNextTurn, After::kNextTurn, After::kNextTurn, After::kNextTurn,
      After::kNextTurn, After::kNextTurn, After::kNextTurn, After::kNextTurn, After::kRecycle,
      After::kRecycle,  After::kReport,   After::kReport};
  for (int round = 0; round < static_cast<int>(expected.size()); ++round) {
    EXPECT_EQ(rules::afterSecondTurn(round), expected[static_cast<size_t>(round)]) << round;
  }
}

}  // namespace
