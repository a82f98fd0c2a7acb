// One player's view of a battle: the board as that player sees it, the slates each side has
// laid that stay on the board (buildings, creatures and terrain slates; spells do not stay),
// that player's ground power and the counts of the last recount.
#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Score.h"
#include "rules/Slate.h"

namespace rules {

struct BattleView {
  Board board;
  std::vector<PlacedSlate> selfPlaced;
  std::vector<PlacedSlate> oppoPlaced;
  int groundPower = 0;
  Counts counts;

  friend bool operator==(const BattleView&, const BattleView&) = default;
};

// The same battle as the other player sees it, with that player's ground power (each
// player's power is their own and is not part of the other's view).
BattleView mirrored(const BattleView& view, int otherGroundPower);

}  // namespace rules
