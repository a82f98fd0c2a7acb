/*
 * Converts placements between the rules' structs and the wire's, field by field and in list order,
 * checking nothing against the board: toSendBattle narrows through toShort on the way out, toMove
 * copies the fields back.
 */
#include "battlewire/MoveWire.h"

#include <cstdint>

namespace battlewire {

// The cast keeps only the low 16 bits and reports nothing, so 65537 would go out as 1; callers
// must stay within -32768 to 32767.
std::int16_t toShort(int value) { return static_cast<std::int16_t>(value); }

wire::msg::GridCell toGridCell(rules::Cell cell) {
  return {toShort(cell.row), toShort(cell.column)};
}

rules::Cell toCell(wire::msg::GridCell cell) { return {cell.row, cell.column}; }

std::vector<wire::msg::GridCell> toGridCells(const std::vector<rules::Cell>& cells) {
  std::vector<wire::msg::GridCell> out;
  out.reserve(cells.size());
  for (const rules::Cell& cell : cells) out.push_back(toGridCell(cell));
  return out;
}

std::vector<rules::Cell> toCells(const std::vector<wire::msg::GridCell>& cells) {
  std::vector<rules::Cell> out;
  out.reserve(cells.size());
  for (const wire::msg::GridCell& cell : cells) out.push_back(toCell(cell));
  return out;
}

wire::msg::out::SendBattle toSendBattle(const rules::Move& move, int opponentId) {
  wire::msg::out::SendBattle out;
  // The player id is the one number here that does not pass through toShort.
  out.opponentId = opponentId;
  out.slateId = toShort(move.slateId);
  out.anchor = toGridCell(move.anchor);
  out.claims = toGridCells(move.claims);
  for (int id : move.recycledIds) out.recycledIds.push_back(toShort(id));
  return out;
}

rules::Move toMove(const wire::msg::BattleMove& message) {
  rules::Move move;
  move.slateId = message.slateId;
  move.anchor = toCell(message.anchor);
  move.claims = toCells(message.claims);
  // The range assign converts each id to the list's own element type, keeping order and
  // duplicates.
  move.recycledIds.assign(message.recycledIds.begin(), message.recycledIds.end());
  return move;
}

}  // namespace battlewire
