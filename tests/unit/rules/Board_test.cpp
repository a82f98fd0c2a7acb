/*
 * Checks the board's cell lookup, its list of free cells, and its mirroring and comparison. Cells
 * are given as row and column, and find returns a pointer that the tests write through to set up a
 * position.
 */
#include "rules/Board.h"

#include <gtest/gtest.h>

#include <vector>

namespace rules {
namespace {

using S = BlockState;

TEST(BoardTest, OffTheBoardThereIsNoBlock) {
  Board board;
  // The last two are one past the 13 rows and 10 columns. The index is row * 10 + column, so {12,
  // 9} gives 129; an unchecked {0, 10} would give 10, which belongs to {1, 0}.
  for (Cell cell : std::vector<Cell>{{-1, 0}, {0, -1}, {13, 0}, {0, 10}}) {
    EXPECT_EQ(board.find(cell), nullptr);
    EXPECT_EQ(Board::indexOf(cell), -1);
  }
  EXPECT_EQ(Board::indexOf({12, 9}), 129);
  EXPECT_EQ(Board::indexOf({1, 0}), 10);
}

TEST(BoardTest, FreeCellsRunRowByRowFromTheBottom) {
  Board board;
  for (int i = 0; i < Board::kBlocks; ++i) {
    board.find({i / 10, i % 10})->state = S::kRecycled;
  }
  board.find({7, 2})->state = S::kFree;
  board.find({0, 9})->state = S::kFree;
  board.find({7, 1})->state = S::kFree;
  EXPECT_EQ(board.freeCells(), (std::vector<Cell>{{0, 9}, {7, 1}, {7, 2}}));
}

TEST(BoardTest, MirroredAndChangedCells) {
  Board board;
  *board.find({2, 3}) = {S::kSelfLife, kAttrFire};
  *board.find({4, 0}) = {S::kOppoHold, kAttrNone};
  const Board other = board.mirrored();
  EXPECT_EQ(*other.find({2, 3}), (Block{S::kOppoLife, kAttrFire}));
  EXPECT_EQ(*other.find({4, 0}), (Block{S::kSelfHold, kAttrNone}));
  EXPECT_EQ(other.mirrored(), board);
  // Free blocks mirror to themselves, so just the two held cells differ.
  EXPECT_EQ(changedCells(board, other), (std::vector<Cell>{{2, 3}, {4, 0}}));
  EXPECT_TRUE(changedCells(board, board).empty());
}

}  // namespace
}  // namespace rules
