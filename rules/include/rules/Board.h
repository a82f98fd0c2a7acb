// The battle board: 13 rows by 10 columns of blocks, row 0 at the bottom, entry
// row * 10 + column, as the owner of the board sees it.
#pragma once

#include <array>
#include <vector>

#include "rules/Block.h"
#include "rules/Types.h"

namespace rules {

class Board {
 public:
  static constexpr int kRows = 13;
  static constexpr int kColumns = 10;
  static constexpr int kBlocks = kRows * kColumns;

  static bool contains(Cell cell);
  // row * 10 + column; -1 off the board.
  static int indexOf(Cell cell);

  // Null off the board.
  Block* find(Cell cell);
  const Block* find(Cell cell) const;

  const std::array<Block, kBlocks>& blocks() const { return blocks_; }

  // Every free block, row by row from row 0 and column 0.
  std::vector<Cell> freeCells() const;
  void freeCells(std::vector<Cell>& out) const;

  // The same board as the other player sees it.
  Board mirrored() const;

  friend bool operator==(const Board&, const Board&) = default;

 private:
  std::array<Block, kBlocks> blocks_{};
};

// The cells whose block differs between two boards, in board order (what a view redraws).
std::vector<Cell> changedCells(const Board& before, const Board& after);

}  // namespace rules
