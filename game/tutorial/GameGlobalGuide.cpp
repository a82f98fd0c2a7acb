// GameGlobal's calls for the tutorial's scripted battle: it opens and closes board blocks on
// the running battle's model and shows the local player's claims as a move of the player's.
#include <vector>

#include "app/GameGlobal.h"
#include "app/RulesBridge.h"
#include "battle/ItemBlock.h"
#include "eng/Log.h"
#include "model/BattleSession.h"

void GameGlobal::setBlockState(rules::Cell cell, rules::BlockState state) {
  if (!battle_) {
    eng::log("setBlockState: no battle runs");
    return;
  }
  if (!battle_->setBlockState(cell, state)) {
    eng::log("setBlockState: (%d, %d) is off the board", cell.row, cell.column);
    return;
  }
  ItemBlock::showBoard(battle_->view().board, {cell});
  countsDirty = true;
}

bool GameGlobal::receiveOwnClaims(int slateId, rules::Cell anchor,
                                  const std::vector<rules::Cell>& claims) {
  const DataSlate* slate = getSlateById(slateId);
  if (!battle_ || !slate) {
    eng::log("receiveOwnClaims: no battle runs or no slate %d", slateId);
    return false;
  }
  const std::vector<rules::Cell> changed = battle_->applyOwnClaims(battle::cardOf(*slate), claims);
  ItemBlock::showBoard(battle_->view().board, changed);
  lastMove.setUserID(selfUser->getUserID());
  lastMove.setSlateID(slateId);
  lastMove.setSlateRow(anchor.row);
  lastMove.setSlateColumn(anchor.column);
  claimPositions = battle::toPositions(claims);
  battlePhase = BattlePhase::kMoveArrived;
  countsDirty = true;
  return true;
}
