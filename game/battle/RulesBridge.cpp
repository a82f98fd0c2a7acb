/*
 * Translates between the battle's nodes and the plain values the rules work with. One direction
 * reads GameGlobal's blocks, slates, power and counts into copies, which currentView gathers into
 * one snapshot; the other compares two rules boards and redraws the blocks that differ. The
 * snapshot does not follow later changes, so it has to be taken anew after each move.
 */
#include "battle/RulesBridge.h"

#include <cmath>
#include <string>

#include "app/DataSlate.h"
#include "app/GameGlobal.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "eng/Log.h"
#include "rules/Log.h"

namespace battle {
namespace {

// Anything that is not a whole board coordinate reads as off the board.
int toIndex(float value) {
  // Tested before rounding, since lround has no defined result for NaN or values too large. 3.9999
  // gives 4; NaN gives -1.
  if (!std::isfinite(value) || std::fabs(value) > 1e6f) return -1;
  return static_cast<int>(std::lround(value));
}

}  // namespace

void routeRulesLog() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  // A string_view need not end in a zero byte, so its length goes along as the precision.
  rules::setLogSink(
      [](std::string_view line) { eng::log("%.*s", static_cast<int>(line.size()), line.data()); });
}

rules::Side actingSide() {
  // The number is carried over unchecked, so currentCamp and rules::Side must number the sides
  // alike.
  return static_cast<rules::Side>(GameGlobal::getInstance()->currentCamp);
}

rules::SlateCard cardOf(const DataSlate& slate) {
  rules::SlateCard card;
  card.slateId = slate.getSlateID();
  card.rows = slate.getRow();
  card.columns = slate.getColumn();
  card.holdType = slate.getHoldType();
  card.attributeId = slate.getAttributeID();
  card.slateAttribute = slate.getSlateAttribute();
  card.kind = static_cast<rules::SlateKind>(slate.getSlateType());
  return card;
}

rules::PlacedSlate placedOf(const ItemSlate& slate) {
  return {cardOf(slate.slate), {slate.slate.getPosRow(), slate.slate.getPosColumn()}};
}

bool boardIsBuilt() {
  for (const auto& row : GameGlobal::getInstance()->board) {
    for (const ItemBlock* block : row) {
      if (!block) return false;
    }
  }
  return true;
}

rules::Board boardOfBlocks() {
  rules::Board board;
  const auto& blocks = GameGlobal::getInstance()->board;
  for (int r = 0; r < rules::Board::kRows; ++r) {
    for (int c = 0; c < rules::Board::kColumns; ++c) {
      // The loops stay within the board's bounds, so find has a cell to point at.
      if (const ItemBlock* block = blocks[r][c]) *board.find({r, c}) = block->getRulesBlock();
    }
  }
  return board;
}

rules::BattleView currentView() {
  GameGlobal* g = GameGlobal::getInstance();
  rules::BattleView view;
  view.board = boardOfBlocks();
  for (const ItemSlate* slate : g->selfPlacedSlates) {
    if (slate) view.selfPlaced.push_back(placedOf(*slate));
  }
  for (const ItemSlate* slate : g->oppoPlacedSlates) {
    if (slate) view.oppoPlaced.push_back(placedOf(*slate));
  }
  view.groundPower = g->groundPower;
  // The totals are the stored ones, local side first; they are not recounted from the board copied
  // above.
  view.counts = {g->selfBlocks, g->oppoBlocks};
  return view;
}

void showBoard(const rules::Board& before, const rules::Board& after) {
  const auto& blocks = GameGlobal::getInstance()->board;
  // Blocks that did not change are left alone, so their drawing is not restarted.
  for (const rules::Cell& cell : rules::changedCells(before, after)) {
    ItemBlock* block = blocks[cell.row][cell.column];
    if (!block) {
      eng::log("showBoard: no block at (%d, %d)", cell.row, cell.column);
      continue;
    }
    block->showRules(*after.find(cell));
  }
}

eng::Vec2 toPosition(rules::Cell cell) {
  return {static_cast<float>(cell.row), static_cast<float>(cell.column)};
}

rules::Cell toCell(const eng::Vec2& position) { return {toIndex(position.x), toIndex(position.y)}; }

std::vector<eng::Vec2> toPositions(const std::vector<rules::Cell>& cells) {
  std::vector<eng::Vec2> out;
  out.reserve(cells.size());
  for (const rules::Cell& cell : cells) out.push_back(toPosition(cell));
  return out;
}

// Bad entries are kept, not dropped, so indexes still match the input: (NaN, 4) becomes row -1,
// column 4.
std::vector<rules::Cell> toCells(const std::vector<eng::Vec2>& positions) {
  std::vector<rules::Cell> out;
  out.reserve(positions.size());
  for (const eng::Vec2& position : positions) out.push_back(toCell(position));
  return out;
}

}  // namespace battle
