/*
 * Checks how a recycle is chosen, applied and validated. recycleOwn picks blocks from the board,
 * applyRecycle marks a list that arrived, and recycleFits judges whether a list could have been
 * picked from a board. The pick and the validation use the same 25 free blocks, of which half,
 * rounded down, is 12.
 */
#include "rules/Recycle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/Log.h"
#include "rules/Random.h"

namespace rules {
namespace {

using S = BlockState;

// 25 free blocks: every board block from index 105 on is held.
Board boardWith25Free() {
  Board board;
  // Indices 0 to 24 keep the default free state; the loop holds the rest.
  for (int i = 25; i < Board::kBlocks; ++i) {
    board.find({i / Board::kColumns, i % Board::kColumns})->state = S::kOppoHold;
  }
  return board;
}

TEST(RecycleTest, TakesHalfTheShuffledFreeBlocks) {
  Board board = boardWith25Free();
  srand48(17);
  std::vector<Cell> shuffled = board.freeCells();
  shuffleInPlace(shuffled);
  // The same seed makes recycleOwn repeat the shuffle above, so its first 12 cells are the
  // expected answer, in order.
  srand48(17);
  const std::vector<Cell> positions = recycleOwn(board);
  EXPECT_EQ(positions, std::vector<Cell>(shuffled.begin(), shuffled.begin() + 12));
  for (const Cell& cell : positions) EXPECT_EQ(board.find(cell)->state, S::kRecycled);
  EXPECT_EQ(board.freeCells().size(), 13u);
}

TEST(RecycleTest, ArrivingRecycleKeepsElementsAndSkipsStrayPositions) {
  setLogSink([](std::string_view) {});
  Board board;
  *board.find({3, 3}) = {S::kFree, 0};
  *board.find({4, 4}) = {S::kOppoHold, kAttrRock};
  // Only the state changes, so the held rock block keeps its attribute.
  applyRecycle(board, {{3, 3}, {4, 4}, {13, 0}, {0, -1}});
  EXPECT_EQ(*board.find({3, 3}), (Block{S::kRecycled, kAttrNone}));
  EXPECT_EQ(*board.find({4, 4}), (Block{S::kRecycled, kAttrRock}));
  applyRecycle(board, {});
  setLogSink({});
}

TEST(RecycleTest, FitsOnlyHalfTheFreeBlocksOnce) {
  const Board board = boardWith25Free();
  std::vector<Cell> half;
  for (int i = 0; i < 12; ++i) half.push_back({0, 0});
  struct Case {
    const char* name;
    std::vector<Cell> positions;
    bool fits;
  };
  std::vector<Cell> distinct;
  for (int i = 0; i < 12; ++i) distinct.push_back({i / 10, i % 10});
  std::vector<Cell> held = distinct;
  // Still twelve different cells, so only the held one can refuse the list.
  held.back() = {5, 5};
  const std::vector<Case> cases = {
      {"twelve distinct free blocks", distinct, true},
      {"one block twelve times", half, false},
      {"a held block", held, false},
      {"eleven", std::vector<Cell>(distinct.begin(), distinct.end() - 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recycleFits(board, c.positions), c.fits);
  }
}

}  // namespace
}  // namespace rules
