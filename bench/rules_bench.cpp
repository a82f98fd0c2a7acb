// Costs of the battle rules on a board three-quarters full: one whole placement as the drop
// makes it (snap, legality, footprint, claim roll, claims, recount) and one recount.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "rules/BattleView.h"
#include "rules/Geometry.h"
#include "rules/Placement.h"
#include "rules/Random.h"
#include "rules/Score.h"

namespace {

using rules::BattleView;
using rules::Block;
using rules::BlockState;
using rules::Cell;

// The 2 x 2 square at (5, 4) stays free for the benchmarked building.
constexpr Cell kFreeAnchor{5, 4};

bool inFreeSquare(Cell cell) {
  return cell.row >= kFreeAnchor.row && cell.row < kFreeAnchor.row + 2 &&
         cell.column >= kFreeAnchor.column && cell.column < kFreeAnchor.column + 2;
}

BattleView threeQuartersFull() {
  srand48(1);
  BattleView view;
  std::vector<Cell> cells;
  for (int row = 0; row < rules::Board::kRows; ++row) {
    for (int column = 0; column < rules::Board::kColumns; ++column) {
      if (!inFreeSquare({row, column})) cells.push_back({row, column});
    }
  }
  rules::shuffleInPlace(cells);
  const BlockState held[] = {BlockState::kSelfHold, BlockState::kOppoHold, BlockState::kSelfLife,
                             BlockState::kOppoLife};
  const int heldBlocks = rules::Board::kBlocks * 3 / 4;
  for (int i = 0; i < heldBlocks; ++i) {
    *view.board.find(cells[static_cast<std::size_t>(i)]) =
        Block{held[i % 4], static_cast<rules::Attribute>(i % 6)};
  }
  view.groundPower = 1000;
  rules::recount(view.counts, view.board);
  return view;
}

rules::SlateCard building(int holdType) {
  rules::SlateCard card;
  card.slateId = 1;
  card.kind = rules::SlateKind::kBuilding;
  card.rows = 2;
  card.columns = 2;
  card.holdType = holdType;
  card.attributeId = rules::kAttrAll;
  return card;
}

// Each iteration starts again from the same board (the copy is part of the cost).
void placeOnce(benchmark::State& state, int holdType) {
  const BattleView start = threeQuartersFull();
  const rules::SlateCard card = building(holdType);
  const rules::Vec2f drop = *rules::getPositionByIndexInBattle(kFreeAnchor.row, kFreeAnchor.column);
  for (auto _ : state) {
    BattleView view = start;
    const rules::DropCheck check = rules::checkDrop(view, card, drop, rules::Side::kSelf);
    if (check.result != rules::DropResult::kPlaceable) {
      state.SkipWithError("the benchmark board has no room");
      break;
    }
    auto placed = rules::placeOwn(view, card, check.anchor);
    benchmark::DoNotOptimize(placed);
    benchmark::DoNotOptimize(rules::recount(view.counts, view.board));
  }
}

// Hold type 64 rolls the most targets of any pattern (32); 76 shuffles the free blocks.
void BM_PlacementWidestPattern(benchmark::State& state) { placeOnce(state, 64); }
void BM_PlacementScatteredClaims(benchmark::State& state) { placeOnce(state, 76); }

void BM_Recount(benchmark::State& state) {
  BattleView view = threeQuartersFull();
  for (auto _ : state) {
    view.counts = {};
    benchmark::DoNotOptimize(rules::recount(view.counts, view.board));
  }
}

BENCHMARK(BM_PlacementWidestPattern);
BENCHMARK(BM_PlacementScatteredClaims);
BENCHMARK(BM_Recount);

}  // namespace

BENCHMARK_MAIN();
