// Between the battle's nodes and the rules: the rules decide, the nodes show. These read the
// game's state (GameGlobal's blocks, slates, side and power) as the rules' plain values, and
// show a board the rules produced on the blocks that draw it.
#pragma once

#include <vector>

#include "eng/Types.h"
#include "rules/BattleView.h"
#include "rules/Board.h"
#include "rules/Slate.h"
#include "rules/Types.h"

class DataSlate;
class ItemSlate;

namespace battle {

// Sends the rules' refusals to the engine's log (once is enough; later calls do nothing).
void routeRulesLog();

// The side GameGlobal::currentCamp names (any other value stays what it is and acts for
// nobody).
rules::Side actingSide();

// What the rules need of a card.
rules::SlateCard cardOf(const DataSlate& slate);
// A slate on the grid, anchored at its (PosRow, PosColumn).
rules::PlacedSlate placedOf(const ItemSlate& slate);

// True when every entry of GameGlobal::board points at a block.
bool boardIsBuilt();
// GameGlobal::board as the rules see it; a block that was never built reads as free.
rules::Board boardOfBlocks();
// The local player's view: the board, both placed lists (in their order), the power.
rules::BattleView currentView();

// Makes every block whose rules block differs between before and after show after.
void showBoard(const rules::Board& before, const rules::Board& after);

// Board positions travel as (row, column) in a two-float vector.
eng::Vec2 toPosition(rules::Cell cell);
rules::Cell toCell(const eng::Vec2& position);
std::vector<eng::Vec2> toPositions(const std::vector<rules::Cell>& cells);
std::vector<rules::Cell> toCells(const std::vector<eng::Vec2>& positions);

}  // namespace battle
