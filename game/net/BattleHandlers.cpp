// Answers about matchmaking and the running battle, each read by its message struct: a body
// shorter than its layout is refused before anything is stored.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/GameConstants.h"
#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "battlewire/MoveWire.h"
#include "eng/Log.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "net/SocketClient.h"
#include "rules/Turns.h"
#include "wire/messages/Battle.h"

namespace {

constexpr int kPopUpFontSize = 50;
// What the player reads when the server answers the search with something that is no match.
constexpr const char* kNoMatchText = "匹配失败，请重新开始";

void Searching(const wire::msg::in::Searching& message) {
  GameGlobal* g = GameGlobal::getInstance();
  switch (message.code) {
    case wire::msg::in::Searching::kPlayer:
      g->isBotBattle = false;
      g->oppoUser.setUserID(message.opponentId);
      g->oppoUser.setRoomNum(message.room);
      g->oppoUser.setHornor(message.cups);
      g->oppoUser.setFirst(message.first);
      g->GroundPower(message.groundPower);
      g->oppoUser.setUserName(message.name);
      g->currentCamp = message.first == 1 ? CAMP_SELF : CAMP_OPPO;
      g->firstCamp = g->currentCamp;
      g->matchReady = true;
      break;
    case wire::msg::in::Searching::kBot:
      g->isBotBattle = true;
      g->oppoUser.setRoomNum(message.room);
      g->oppoUser.setHornor(message.cups);
      g->oppoUser.setUserName(message.name);
      g->oppoUser.setUserID(0);
      g->oppoUser.setFirst(0);
      g->currentCamp = CAMP_OPPO;
      g->firstCamp = CAMP_OPPO;
      g->GroundPower(rules::kBattleStartPower);
      g->intialBotCard();
      g->matchReady = true;
      break;
    default:
      // Any other code is no match: the search ends on the home page with a word to the
      // player, and no battle opens on the opponent of an earlier match.
      eng::log("the search was answered with code %d; no battle", message.code);
      g->matchReady = false;
      g->PopUpText(kPopUpFontSize, {game::kCentreX, game::kCentreY}, eng::Color3B::WHITE,
                   kNoMatchText);
      break;
  }
  SocketClient::getInstance()->hasResponse = true;
  g->searchCancelled = 0;
}

void CancelSearching(const std::optional<wire::msg::in::CancelSearching>& answer) {
  // Only a confirmed cancel releases the search screen.
  if (!answer) return;
  GameGlobal::getInstance()->searchCancelled = 1;
  SocketClient::getInstance()->hasResponse = true;
}

void Battle(const wire::msg::in::Battle& message) {
  // The move goes on the running battle's model at once; the scene shows it on its next frame.
  if (!GameGlobal::getInstance()->receiveBattle(message)) return;
  SocketClient::getInstance()->hasResponse = true;
}

void ChangeTurn(const wire::msg::in::ChangeTurn& message) {
  GameGlobal* g = GameGlobal::getInstance();
  g->GroundPower(message.groundPower);
  g->beginTurn(CAMP_SELF);
  g->battlePhase = BattlePhase::kTurnStarts;
  SocketClient::getInstance()->hasResponse = true;
}

void Recycle(const wire::msg::in::Recycle& message) {
  GameGlobal::getInstance()->receiveRecycle(battlewire::toCells(message.recycle.blocks));
}

void BattleResults(const wire::msg::in::BattleResults& message) {
  GameGlobal* g = GameGlobal::getInstance();
  // The count came from the server: it stops at the largest int instead of wrapping.
  const int matches = g->selfUser->getMatchTime();
  if (matches < std::numeric_limits<int>::max()) g->selfUser->setMatchTime(matches + 1);
  g->battlePhase = BattlePhase::kResults;
  DataOver& result = g->battleResult;
  result.setCups(message.cups);
  result.setExp(message.exp);
  result.setGolds(message.gold);
  // A draw (3) has its own art; any other outcome leaves the result as it was.
  switch (message.outcome) {
    case 1:
      result.setResult("win");
      break;
    case 2:
      result.setResult("lose");
      break;
    case 3:
      result.setResult("draw");
      break;
    default:
      eng::log("the results carry outcome %d; the result stays \"%s\"", message.outcome,
               result.getResult().c_str());
      break;
  }
  result.setEndType(1);
  SocketClient::getInstance()->hasResponse = true;
}

}  // namespace

void addBattleHandlers(MessageTable& table) {
  table.on<wire::msg::in::Searching>(Searching);
  table.answer<wire::msg::in::CancelSearching>(CancelSearching);
  table.on<wire::msg::in::Battle>(Battle);
  table.answer<wire::msg::in::ChangeTurn>(ChangeTurn);
  table.on<wire::msg::in::Recycle>(Recycle);
  table.answer<wire::msg::in::BattleResults>(BattleResults);
}
