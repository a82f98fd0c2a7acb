// Requests of the running battle: a laid slate and the end of the battle.
#include <cstdint>

#include "app/DataSlate.h"
#include "app/GameGlobal.h"
#include "battle/MoveWire.h"
#include "battle/RulesBridge.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "rules/Score.h"
#include "wire/messages/Battle.h"

void SocketClient::sendBattle(int /*userId*/, DataSlate slate) {
  GameGlobal* g = GameGlobal::getInstance();
  rules::Move move;
  move.slateId = slate.getSlateID();
  move.anchor = {slate.getPosRow(), slate.getPosColumn()};
  move.claims = battle::toCells(g->claimPositions);
  move.recycledIds = g->recycledIds;
  sendBattle(battle::toSendBattle(move, g->oppoUser.getUserID()));
}

void SocketClient::sendBattle(const wire::msg::out::SendBattle& move) {
  sendMessageToServer(new CEncodeDecode(move));
}

void SocketClient::battleLose(bool surrender) {
  GameGlobal* g = GameGlobal::getInstance();
  const rules::Outcome outcome =
      rules::battleOutcome(rules::Counts{g->selfBlocks, g->oppoBlocks}, surrender);
  sendMessageToServer(new CEncodeDecode(wire::msg::out::BattleLose{
      .opponentId = g->oppoUser.getUserID(),
      .room = g->oppoUser.getRoomNum(),
      .outcome = static_cast<std::int16_t>(outcome),
  }));
}
