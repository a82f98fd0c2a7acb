// Answers about matchmaking and the running battle.
#include <optional>

#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Battle.h"

namespace In = wire::msg::in;

void CEncodeDecode::Searching() {}
void CEncodeDecode::CancelSearching() {
  // Only a confirmed cancel releases the search screen.
  if (!codeCheck<In::CancelSearching>()) return;
  GameGlobal::getInstance()->searchCancelled = 1;
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::Battle() {
  const std::optional<In::Battle> message = decodeBody<In::Battle>();
  if (!message) return;
  // The move goes on the running battle's model at once; the scene shows it on its next frame.
  if (!GameGlobal::getInstance()->receiveBattle(*message)) return;
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::ChangeTurn() {}
void CEncodeDecode::Recycle() {}
void CEncodeDecode::BattleResults() {}
