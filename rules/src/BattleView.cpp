/*
 * Turns a battle view round to the other player's side; their ground power is taken from the
 * caller.
 */
#include "rules/BattleView.h"

namespace rules {

BattleView mirrored(const BattleView& view, int otherGroundPower) {
  BattleView out;
  out.board = view.board.mirrored();
  out.selfPlaced = view.oppoPlaced;
  out.oppoPlaced = view.selfPlaced;
  out.groundPower = otherGroundPower;
  out.counts = {view.counts.oppo, view.counts.self};
  return out;
}

}  // namespace rules
