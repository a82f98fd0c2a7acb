// The deck book's grid of 4 rows × 9 columns: which blocks the slates laid on it cover. Row 0
// is the bottom row; a slate's footprint reaches up and to the right of its bottom-left block.
#pragma once

#include <array>

#include "app/DataSlate.h"
#include "app/GameEnums.h"

class DeckGrid {
 public:
  static constexpr int kRows = 4;
  static constexpr int kColumns = 9;

  // Whether every block of `rows` × `columns` from (row, column) lies inside the grid.
  static bool inside(int row, int column, int rows, int columns);
  // Whether no block of that footprint that lies inside the grid is covered.
  bool freeWithin(int row, int column, int rows, int columns) const;
  // The slate at its PosRow and PosColumn lies inside the grid on free blocks only.
  bool fits(const DataSlate& slate) const;
  // Sets the blocks of the slate's footprint that lie inside the grid.
  void mark(const DataSlate& slate, BlockState state);
  // BLOCK_FREE outside the grid.
  BlockState at(int row, int column) const;
  void clear() { states_ = {}; }

 private:
  std::array<std::array<BlockState, kColumns>, kRows> states_{};
};
