/*
 * Copies a placement field by field between rules::Move and the battle messages. Going out, ints
 * narrow to shorts and the opponent's id is added; coming in, they widen again. Claims and
 * recycled ids keep their order, and no cell is checked against the board here.
 */
#include "battle/MoveWire.h"

#include <cstdint>

namespace battle {
// The value survives only from -32768 to 32767; callers keep to that range.
std::int16_t toShort(int value) { return static_cast<std::int16_t>(value); }

wire::msg::GridCell toGridCell(rules::Cell cell) {
  return {toShort(cell.row), toShort(cell.column)};
}

namespace {

rules::Cell toCell(wire::msg::GridCell cell) { return {cell.row, cell.column}; }

}  // namespace

wire::msg::out::SendBattle toSendBattle(const rules::Move& move, int opponentId) {
  wire::msg::out::SendBattle out;
  out.opponentId = opponentId;
  out.slateId = toShort(move.slateId);
  out.anchor = toGridCell(move.anchor);
  for (const rules::Cell& cell : move.claims) out.claims.push_back(toGridCell(cell));
  for (int id : move.recycledIds) out.recycledIds.push_back(toShort(id));
  return out;
}

rules::Move toMove(const wire::msg::BattleMove& message) {
  rules::Move move;
  move.slateId = message.slateId;
  move.anchor = toCell(message.anchor);
  for (const wire::msg::GridCell& cell : message.claims) move.claims.push_back(toCell(cell));
  for (std::int16_t id : message.recycledIds) move.recycledIds.push_back(id);
  return move;
}

}  // namespace battle
