// What a change of the battle model did, for the sprites to draw, and the model's answer to a
// local drop: the values the global state and the screens pass around without the model.
#pragma once

#include <vector>

#include "rules/ClaimRoll.h"
#include "rules/Placement.h"
#include "rules/Slate.h"
#include "rules/Types.h"

// What one change did.
struct BattleChange {
  rules::Move move;                         // as laid or applied
  std::vector<rules::Cell> cells;           // blocks that changed, in board order
  std::vector<rules::PlacedSlate> removed;  // slates the move took off the board
  rules::ClaimRoll roll;                    // own placements: the claim roll, with its marks
  int groundPower = 0;                      // the power afterwards
};

// The answer to a local drop.
struct BattleDrop {
  rules::DropResult result = rules::DropResult::kBackToHand;
  rules::Cell anchor;   // snapped, for every result but kBackToHand and kBadSlate
  BattleChange change;  // when placed

  bool placed() const { return result == rules::DropResult::kPlaceable; }
  // The entry of the text table the screen shows for a refusal (45 too little power, 1 an
  // occupied footprint); -1 when the slate goes back silently or was placed.
  int textIndex() const;
};
