// GameGlobal's battle calls that reach the sprites drawing the running battle: where the
// grids' blocks stand, the recycles that redraw the board, and the opponent's slate drawn
// from the model's oldest arrived move.
#include <algorithm>
#include <optional>
#include <utility>

#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "eng/Log.h"
#include "rules/Geometry.h"

namespace {

eng::Vec2 toVec2(const rules::Vec2f& p) { return {p.x, p.y}; }

}  // namespace

eng::Vec2 GameGlobal::getPositionByIndexInBattle(int row, int column) {
  const std::optional<rules::Vec2f> layout = rules::getPositionByIndexInBattle(row, column);
  if (!layout) {
    eng::log("getPositionByIndexInBattle: (%d, %d) is off the board", row, column);
    return eng::Vec2::ZERO;
  }
  if (const ItemBlock* block = board[row][column]) return block->getPosition();
  return toVec2(*layout);
}

eng::Vec2 GameGlobal::getPositionByIndexInControl(int row, int column) {
  const std::optional<rules::Vec2f> layout = rules::getPositionByIndexInControl(row, column);
  if (!layout) {
    eng::log("getPositionByIndexInControl: (%d, %d) is off the grid", row, column);
    return eng::Vec2::ZERO;
  }
  if (const ItemBlock* block = controlBlocks[row][column]) return block->getPosition();
  return toVec2(*layout);
}

bool GameGlobal::receiveRecycle(const std::vector<rules::Cell>& positions) {
  if (!battle_) {
    eng::log("a recycle arrived with no battle running; dropped");
    return false;
  }
  if (!battle_->applyOppoRecycle(positions)) return false;
  ItemBlock::showBoard(battle_->view().board, positions);
  return true;
}

std::vector<rules::Cell> GameGlobal::recycleBlocks() {
  if (!battle_) {
    eng::log("recycleBlocks: no battle runs");
    return {};
  }
  std::optional<std::vector<rules::Cell>> positions = battle_->recycle();
  if (!positions) return {};
  ItemBlock::showBoard(battle_->view().board, *positions);
  return *positions;
}

ItemSlate* GameGlobal::getOppoSlate() {
  if (arrivedMoves.empty() || !battle_) return nullptr;
  const BattleSession::Change change = std::move(arrivedMoves.front());
  arrivedMoves.erase(arrivedMoves.begin());
  ItemBlock::showBoard(battle_->view().board, change.cells);
  for (const rules::PlacedSlate& covered : change.removed) {
    ItemSlate::removeFromBoard(selfPlacedSlates, covered);
  }
  recycledIds.clear();
  claimPositions.clear();
  totalBlockNumber();

  // The model refuses a slate id the card table does not hold; one that is gone from the
  // table since is drawn by nobody rather than read past the table's end.
  const DataSlate* card = getSlateById(change.move.slateId);
  if (!card) {
    eng::log("getOppoSlate: slate %d is not in the card table", change.move.slateId);
    return nullptr;
  }
  ItemSlate* sprite = ItemSlate::createSlate(*card, CAMP_OPPO);
  if (!sprite) return nullptr;
  sprite->slate.setPosRow(change.move.anchor.row);
  sprite->slate.setPosColumn(change.move.anchor.column);
  sprite->setPosition(
      getPositionByIndexInBattle(change.move.anchor.row, change.move.anchor.column));
  const bool stays =
      std::any_of(battle_->view().oppoPlaced.begin(), battle_->view().oppoPlaced.end(),
                  [&](const rules::PlacedSlate& p) {
                    return p.card.slateId == change.move.slateId && p.anchor == change.move.anchor;
                  });
  if (stays) oppoPlacedSlates.push_back(sprite);
  return sprite;
}
