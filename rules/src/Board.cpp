/*
 * Maps cells to a flat row-by-row array and walks it to list free or changed blocks and to build
 * the other side's view. The lookups go through indexOf: a cell off the board gives -1, which find
 * turns into null.
 */
#include "rules/Board.h"

namespace rules {
namespace {

// The inverse of indexOf: with 10 columns, index 27 is row 2, column 7.
Cell cellAt(int index) { return {index / Board::kColumns, index % Board::kColumns}; }

}  // namespace

bool Board::contains(Cell cell) {
  return cell.row >= 0 && cell.row < kRows && cell.column >= 0 && cell.column < kColumns;
}

int Board::indexOf(Cell cell) { return contains(cell) ? cell.row * kColumns + cell.column : -1; }

Block* Board::find(Cell cell) {
  const int index = indexOf(cell);
  return index < 0 ? nullptr : &blocks_[static_cast<std::size_t>(index)];
}

const Block* Board::find(Cell cell) const {
  const int index = indexOf(cell);
  return index < 0 ? nullptr : &blocks_[static_cast<std::size_t>(index)];
}

std::vector<Cell> Board::freeCells() const {
  std::vector<Cell> out;
  freeCells(out);
  return out;
}

// Old content of out is dropped. Shuffles start from this row-by-row order, so seeded rolls depend
// on it.
void Board::freeCells(std::vector<Cell>& out) const {
  out.clear();
  for (int i = 0; i < kBlocks; ++i) {
    if (blocks_[static_cast<std::size_t>(i)].state == BlockState::kFree) out.push_back(cellAt(i));
  }
}

Board Board::mirrored() const {
  Board out;
  // Blocks keep their index; only the holder is swapped.
  for (std::size_t i = 0; i < blocks_.size(); ++i) out.blocks_[i] = rules::mirrored(blocks_[i]);
  return out;
}

std::vector<Cell> changedCells(const Board& before, const Board& after) {
  std::vector<Cell> out;
  for (int i = 0; i < Board::kBlocks; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!(before.blocks()[at] == after.blocks()[at])) out.push_back(cellAt(i));
  }
  return out;
}

}  // namespace rules
