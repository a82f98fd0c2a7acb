/*
 * Counts the blocks each side holds and turns the two counts into a result.
 */
#include "rules/Score.h"

#include "rules/Block.h"

namespace rules {

Counts countBlocks(const Board& board) {
  Counts counts;
  // Without branches: the states of a busy board are as good as random.
  for (const Block& block : board.blocks()) {
    counts.self += isSelfState(block.state) ? 1 : 0;
    counts.oppo += isOppoState(block.state) ? 1 : 0;
  }
  return counts;
}

// The comparison must come before counts is overwritten; the change lists the opponent first.
CountChange recount(Counts& counts, const Board& board) {
  const Counts fresh = countBlocks(board);
  const CountChange change{fresh.oppo != counts.oppo, fresh.self != counts.self};
  counts = fresh;
  return change;
}

// Judged from the own side: a surrender loses even when ahead.
Outcome battleOutcome(const Counts& counts, bool surrender) {
  if (surrender) return Outcome::kLoss;
  if (counts.oppo < counts.self) return Outcome::kWin;
  if (counts.self < counts.oppo) return Outcome::kLoss;
  return Outcome::kDraw;
}

}  // namespace rules
