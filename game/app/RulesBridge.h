// Between the game's own types and the rules' plain values: a card of the card table as the
// rules see it, board positions as the game's lists hold them, and the rules' log lines sent
// to the engine's log.
#pragma once

#include <vector>

#include "eng/Types.h"
#include "rules/Slate.h"
#include "rules/Types.h"

class DataSlate;

namespace battle {

// Sends the rules' refusals to the engine's log (once is enough; later calls do nothing).
void routeRulesLog();

// What the rules need of a card.
rules::SlateCard cardOf(const DataSlate& slate);

// Board positions travel as (row, column) in a two-float vector.
eng::Vec2 toPosition(rules::Cell cell);
rules::Cell toCell(const eng::Vec2& position);
std::vector<eng::Vec2> toPositions(const std::vector<rules::Cell>& cells);
std::vector<rules::Cell> toCells(const std::vector<eng::Vec2>& positions);

}  // namespace battle
