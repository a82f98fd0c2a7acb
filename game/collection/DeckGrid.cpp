/*
 * Answers whether a slate's rectangle can lie on the grid and records the blocks it covers; fits
 * only asks, so a slate's blocks change when mark is called.
 */
#include "collection/DeckGrid.h"

// Two rows from row 2 fit, as 2 + 2 = 4; from row 3 they do not.
bool DeckGrid::inside(int row, int column, int rows, int columns) {
  return rows >= 1 && columns >= 1 && row >= 0 && column >= 0 && row + rows <= kRows &&
         column + columns <= kColumns;
}

// Blocks outside the grid read as free through at, so a footprint over the edge can pass; fits
// therefore asks inside first.
bool DeckGrid::freeWithin(int row, int column, int rows, int columns) const {
  for (int r = row; r < row + rows; ++r) {
    for (int c = column; c < column + columns; ++c) {
      if (at(r, c) != BLOCK_FREE) return false;
    }
  }
  return true;
}

bool DeckGrid::fits(const DataSlate& slate) const {
  const int row = slate.getPosRow(), column = slate.getPosColumn();
  return inside(row, column, slate.getRow(), slate.getColumn()) &&
         freeWithin(row, column, slate.getRow(), slate.getColumn());
}

void DeckGrid::mark(const DataSlate& slate, BlockState state) {
  const int row = slate.getPosRow(), column = slate.getPosColumn();
  for (int r = row; r < row + slate.getRow(); ++r) {
    for (int c = column; c < column + slate.getColumn(); ++c) {
      if (r >= 0 && r < kRows && c >= 0 && c < kColumns) states_[r][c] = state;
    }
  }
}

BlockState DeckGrid::at(int row, int column) const {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return BLOCK_FREE;
  return states_[row][column];
}
