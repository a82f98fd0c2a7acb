// Requests of the running battle: a laid slate, the end of a turn, the recycle, the end of
// the battle and the bot's deck, each written by its message struct.
#include <cstdint>

#include "app/DataSlate.h"
#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "app/RulesBridge.h"
#include "app/Settings.h"
#include "battlewire/MoveWire.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "rules/Score.h"
#include "wire/messages/Battle.h"

// Takes the claimed cells and recycled ids from GameGlobal, so both must already belong to this
// slate when it is called. The user id argument is ignored. The finished move, addressed to
// oppoUser, leaves through the overload below.
void SocketClient::sendBattle(int /*userId*/, DataSlate slate) {
  GameGlobal* g = GameGlobal::getInstance();
  rules::Move move;
  move.slateId = slate.getSlateID();
  move.anchor = {slate.getPosRow(), slate.getPosColumn()};
  move.claims = battle::toCells(g->claimPositions);
  move.recycledIds = g->recycledIds;
  sendBattle(battlewire::toSendBattle(move, g->oppoUser.getUserID()));
}

void SocketClient::sendBattle(const wire::msg::out::SendBattle& move) {
  sendMessageToServer(new CEncodeDecode(move));
}

// The message goes out before beginTurn(CAMP_OPPO), because sendTurnEnd reads the round number,
// ground power and block counts from GameGlobal at that moment; they have to be those of the turn
// that is ending.
void SocketClient::turnOver() {
  sendTurnEnd();
  GameGlobal* g = GameGlobal::getInstance();
  g->beginTurn(CAMP_OPPO);
  g->battlePhase = BattlePhase::kTurnStarts;
  // Raised locally, without waiting for the server. Outside a handler the raise is remembered
  // under number 0, so raisedBy() reports it only for a list that contains 0.
  hasResponse = true;
}

void SocketClient::sendTurnEnd() {
  GameGlobal* g = GameGlobal::getInstance();
  wire::msg::out::TurnOver message;
  message.opponentId = g->oppoUser.getUserID();
  message.room = g->oppoUser.getRoomNum();
  message.groundPower = battlewire::toShort(g->groundPower);
  message.selfBlocks = battlewire::toShort(g->selfBlocks);
  message.oppoBlocks = battlewire::toShort(g->oppoBlocks);
  // Computed last because the digest is asked of the message itself, whose fields should be filled
  // by then. The player's id, the round number and the turn word are passed in, as this method
  // stores none of them in the message.
  message.digest = message.expectedDigest(g->selfUser->getUserID(),
                                          battlewire::toShort(g->roundNumber), settings().turnWord);
  sendMessageToServer(new CEncodeDecode(message));
}

void SocketClient::Recovery(int /*userId*/) {
  GameGlobal* g = GameGlobal::getInstance();
  wire::msg::out::Recovery message;
  message.opponentId = g->oppoUser.getUserID();
  message.room = g->oppoUser.getRoomNum();
  message.blocks = battlewire::toGridCells(g->recycleBlocks());
  sendMessageToServer(new CEncodeDecode(message));
}

// The outcome is worked out from both block counts and the surrender flag, not assumed to be a
// loss.
void SocketClient::battleLose(bool surrender) {
  GameGlobal* g = GameGlobal::getInstance();
  const rules::Outcome outcome =
      rules::battleOutcome(rules::Counts{g->selfBlocks, g->oppoBlocks}, surrender);
  wire::msg::out::BattleLose message;
  message.opponentId = g->oppoUser.getUserID();
  message.room = g->oppoUser.getRoomNum();
  message.outcome = static_cast<std::int16_t>(outcome);
  sendMessageToServer(new CEncodeDecode(message));
}

void SocketClient::BotCardPacket() {
  GameGlobal* g = GameGlobal::getInstance();
  wire::msg::out::BotCardPacket message;
  message.room = g->oppoUser.getRoomNum();
  message.round = battlewire::toShort(g->roundNumber);
  // With no bot slates the message still goes out, carrying just the room and round.
  for (const DataSlate& s : g->botSlates) {
    message.slates.push_back({battlewire::toShort(s.getSlateID()),
                              battlewire::toShort(s.getPosRow()),
                              battlewire::toShort(s.getPosColumn())});
  }
  sendMessageToServer(new CEncodeDecode(message));
}
