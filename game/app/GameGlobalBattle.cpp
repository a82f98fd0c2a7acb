// GameGlobal's battle operations: the two grids' geometry, the recount of both sides' blocks
// and the ground power, each over the battle rules.
#include <optional>
#include <string>

#include "app/GameGlobal.h"
#include "battle/ItemBlock.h"
#include "battle/RulesBridge.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "rules/Geometry.h"
#include "rules/Score.h"

namespace {

void post(const char* event, int value) {
  const std::string text = std::to_string(value);
  eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, text.c_str());
}

eng::Vec2 toVec2(const rules::Vec2f& p) { return {p.x, p.y}; }

}  // namespace

eng::Vec2 GameGlobal::getIndexByPosition(eng::Vec2 position, int extraColumns, int extraRows) {
  const rules::Cell cell =
      rules::getIndexByPosition({position.x, position.y}, extraColumns, extraRows);
  return {static_cast<float>(cell.column), static_cast<float>(cell.row)};
}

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

void GameGlobal::totalBlockNumber() {
  rules::Counts counts{selfBlocks, oppoBlocks};
  const rules::CountChange change = rules::recount(counts, battle::boardOfBlocks());
  selfBlocks = counts.self;
  oppoBlocks = counts.oppo;
  if (change.oppo) post("OppoAdd", oppoBlocks);
  if (change.self) post("SelfAdd", selfBlocks);
}

void GameGlobal::GroundPower(int power) {
  groundPower = power;
  post("PowerChange", groundPower);
}
