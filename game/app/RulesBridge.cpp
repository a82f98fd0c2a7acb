/*
 * Converts cards and board cells between the game's types and the rules' values, field by field
 * and without keeping state, apart from a one-time hookup of the rules' log.
 */
#include "app/RulesBridge.h"

#include <cmath>
#include <string>

#include "app/DataSlate.h"
#include "eng/Log.h"
#include "rules/Log.h"

namespace battle {
namespace {

// Anything that is not a whole board coordinate reads as off the board.
int toIndex(float value) {
  // Checked before rounding, since lround has no defined result for NaN or values too big for
  // long. Fractions go to the nearest integer, so 2.6 becomes 3.
  if (!std::isfinite(value) || std::fabs(value) > 1e6f) return -1;
  return static_cast<int>(std::lround(value));
}

}  // namespace

void routeRulesLog() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  // The explicit length is needed because a string_view need not end in a null character.
  rules::setLogSink(
      [](std::string_view line) { eng::log("%.*s", static_cast<int>(line.size()), line.data()); });
}

rules::SlateCard cardOf(const DataSlate& slate) {
  rules::SlateCard card;
  card.slateId = slate.getSlateID();
  card.rows = slate.getRow();
  card.columns = slate.getColumn();
  card.holdType = slate.getHoldType();
  card.attributeId = slate.getAttributeID();
  card.slateAttribute = slate.getSlateAttribute();
  // The number passes through unchanged, so slate types and rules::SlateKind must share their
  // numbering.
  card.kind = static_cast<rules::SlateKind>(slate.getSlateType());
  return card;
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

std::vector<rules::Cell> toCells(const std::vector<eng::Vec2>& positions) {
  std::vector<rules::Cell> out;
  out.reserve(positions.size());
  for (const eng::Vec2& position : positions) out.push_back(toCell(position));
  return out;
}

}  // namespace battle
