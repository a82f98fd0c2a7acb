/*
 * Maps a round number to the power a turn brings and to the step that follows the second mover's
 * turn.
 */
#include "rules/Turns.h"

namespace rules {

int turnIncome(int round) {
  if (round >= 1 && round <= kFullIncomeRounds) return kTurnIncome;
  return round == kFullIncomeRounds + 1 ? kLateTurnIncome : 0;
}

AfterSecondTurn afterSecondTurn(int round) {
  if (round >= kLastRound) return AfterSecondTurn::kReport;
  if (round >= kFirstRecycleRound) return AfterSecondTurn::kRecycle;
  return AfterSecondTurn::kNextTurn;
}

}  // namespace rules
