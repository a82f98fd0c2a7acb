// A placement as the rules speak of it (rules::Move) and as the laid-slate messages carry it
// (6007 from the mover, 6008 to the other player).
#pragma once

#include <cstdint>

#include "rules/Placement.h"
#include "wire/messages/Battle.h"

namespace battle {

// Board cells, counts, power and slate ids are small: they fit the wire's shorts.
std::int16_t toShort(int value);
// A board cell as the battle messages carry it.
wire::msg::GridCell toGridCell(rules::Cell cell);

// The 6007 of a move, addressed to the opponent with player id opponentId.
wire::msg::out::SendBattle toSendBattle(const rules::Move& move, int opponentId);

// The move a 6007 or 6008 body carries.
rules::Move toMove(const wire::msg::BattleMove& message);

}  // namespace battle
