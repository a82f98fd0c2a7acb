// A placement and a board cell as the rules speak of them (rules::Move, rules::Cell) and as the
// battle messages carry them (6007 from the mover, 6008 to the other player, the recycle's
// blocks of 6011 and 6012).
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Placement.h"
#include "wire/messages/Battle.h"

namespace battlewire {

// Board cells, counts, power and slate ids are small: they fit the wire's shorts.
std::int16_t toShort(int value);

// A board cell as the battle messages carry it, and back.
wire::msg::GridCell toGridCell(rules::Cell cell);
rules::Cell toCell(wire::msg::GridCell cell);
std::vector<wire::msg::GridCell> toGridCells(const std::vector<rules::Cell>& cells);
std::vector<rules::Cell> toCells(const std::vector<wire::msg::GridCell>& cells);

// The 6007 of a move, addressed to the opponent with player id opponentId.
wire::msg::out::SendBattle toSendBattle(const rules::Move& move, int opponentId);

// The move a 6007 or 6008 body carries.
rules::Move toMove(const wire::msg::BattleMove& message);

}  // namespace battlewire
