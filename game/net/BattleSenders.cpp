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

using Out = wire::msg::out::MsgType;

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
  auto* p = new CEncodeDecode(Out::kSendBattle);
  p->appendInt(move.opponentId);
  p->appendShort(move.slateId);
  p->appendShort(move.anchor.row);
  p->appendShort(move.anchor.column);
  p->appendShort(static_cast<short>(move.claims.size()));
  for (const wire::msg::GridCell& cell : move.claims) {
    p->appendShort(cell.row);
    p->appendShort(cell.column);
  }
  p->appendShort(static_cast<short>(move.recycledIds.size()));
  for (std::int16_t id : move.recycledIds) p->appendShort(id);
  sendMessageToServer(p);
}

void SocketClient::battleLose(bool surrender) {
  GameGlobal* g = GameGlobal::getInstance();
  const rules::Outcome outcome =
      rules::battleOutcome(rules::Counts{g->selfBlocks, g->oppoBlocks}, surrender);
  auto* p = new CEncodeDecode(Out::kBattleLose);
  p->appendInt(g->oppoUser.getUserID());
  p->appendInt(g->oppoUser.getRoomNum());
  p->appendShort(static_cast<short>(outcome));
  sendMessageToServer(p);
}
