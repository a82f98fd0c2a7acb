// Answers about matchmaking and the running battle.
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

void CEncodeDecode::Searching() {}
void CEncodeDecode::CancelSearching() {
  // Only a confirmed cancel releases the search screen.
  if (codeCheck() != 0) return;
  GameGlobal::getInstance()->searchCancelled = 1;
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::Battle() {}
void CEncodeDecode::ChangeTurn() {}
void CEncodeDecode::Recycle() {}
void CEncodeDecode::BattleResults() {}
