/*
 * Picks half of the free blocks at random and takes them out of play. recycleOwn rolls and applies
 * in one go, and recycleFits tests a list made elsewhere against the same rules.
 */
#include "rules/Recycle.h"

#include <algorithm>
#include <cstddef>

#include "rules/Log.h"
#include "rules/Random.h"

namespace rules {

std::vector<Cell> rollRecycle(const Board& board) {
  std::vector<Cell> freeBlocks = board.freeCells();
  shuffleInPlace(freeBlocks);
  // Integer division rounds down: 7 free blocks give 3 positions, and a single one gives none.
  freeBlocks.resize(freeBlocks.size() / 2);
  return freeBlocks;
}

void applyRecycle(Board& board, const std::vector<Cell>& positions) {
  for (const Cell& cell : positions) {
    Block* block = board.find(cell);
    if (block == nullptr) {
      logLine("recycle position off the board skipped");
      continue;
    }
    block->state = BlockState::kRecycled;
  }
}

std::vector<Cell> recycleOwn(Board& board) {
  std::vector<Cell> positions = rollRecycle(board);
  applyRecycle(board, positions);
  return positions;
}

// Ask before applyRecycle, which lowers the number of free blocks that the size is measured
// against.
bool recycleFits(const Board& board, const std::vector<Cell>& positions) {
  if (positions.size() != board.freeCells().size() / 2) return false;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Block* block = board.find(positions[i]);
    if (block == nullptr || block->state != BlockState::kFree) return false;
    const auto end = positions.begin() + static_cast<long>(i);
    if (std::find(positions.begin(), end, positions[i]) != end) return false;
  }
  return true;
}

}  // namespace rules
