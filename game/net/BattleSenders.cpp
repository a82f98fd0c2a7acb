// Requests of the running battle: a laid slate and the end of the battle.
#include "app/DataSlate.h"
#include "app/GameGlobal.h"
#include "battle/RulesBridge.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "rules/Score.h"

using Out = wire::msg::out::MsgType;

void SocketClient::sendBattle(int /*userId*/, DataSlate slate) {
  GameGlobal* g = GameGlobal::getInstance();
  auto* p = new CEncodeDecode(Out::kSendBattle);
  p->appendInt(g->oppoUser.getUserID());
  p->appendShort(static_cast<short>(slate.getSlateID()));
  p->appendShort(static_cast<short>(slate.getPosRow()));
  p->appendShort(static_cast<short>(slate.getPosColumn()));
  const std::vector<rules::Cell> claims = battle::toCells(g->claimPositions);
  p->appendShort(static_cast<short>(claims.size()));
  for (const rules::Cell& cell : claims) {
    p->appendShort(static_cast<short>(cell.row));
    p->appendShort(static_cast<short>(cell.column));
  }
  p->appendShort(static_cast<short>(g->recycledIds.size()));
  for (int id : g->recycledIds) p->appendShort(static_cast<short>(id));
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
