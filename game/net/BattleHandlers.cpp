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
#include "eng/Log.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "rules/Types.h"
#include "wire/messages/Battle.h"

namespace {

// battlePhase values the battle scene acts on.
constexpr int kPhaseTurnStarts = 7;
constexpr int kPhaseResults = 10;
// The bot's side starts with this much ground power.
constexpr int kBotStartPower = 2;
constexpr int kPopUpFontSize = 50;
// What the player reads when the server answers the search with something that is no match.
constexpr const char* kNoMatchText = "匹配失败，请重新开始";

}  // namespace

void CEncodeDecode::Searching() {
  const std::optional<wire::msg::in::Searching> message = decodeBody<wire::msg::in::Searching>();
  if (!message) return;
  GameGlobal* g = GameGlobal::getInstance();
  switch (message->code) {
    case wire::msg::in::Searching::kPlayer:
      g->isBotBattle = false;
      g->oppoUser.setUserID(message->opponentId);
      g->oppoUser.setRoomNum(message->room);
      g->oppoUser.setHornor(message->cups);
      g->oppoUser.setFirst(message->first);
      g->GroundPower(message->groundPower);
      g->oppoUser.setUserName(message->name);
      g->currentCamp = message->first == 1 ? CAMP_SELF : CAMP_OPPO;
      g->firstCamp = g->currentCamp;
      g->matchReady = true;
      break;
    case wire::msg::in::Searching::kBot:
      g->isBotBattle = true;
      g->oppoUser.setRoomNum(message->room);
      g->oppoUser.setHornor(message->cups);
      g->oppoUser.setUserName(message->name);
      g->oppoUser.setUserID(0);
      g->oppoUser.setFirst(0);
      g->currentCamp = CAMP_OPPO;
      g->firstCamp = CAMP_OPPO;
      g->GroundPower(kBotStartPower);
      g->intialBotCard();
      g->matchReady = true;
      break;
    default:
      // Any other code is no match: the search ends on the home page with a word to the
      // player, and no battle opens on the opponent of an earlier match.
      eng::log("the search was answered with code %d; no battle", message->code);
      g->matchReady = false;
      g->PopUpText(kPopUpFontSize, {game::kCentreX, game::kCentreY}, eng::Color3B::WHITE,
                   kNoMatchText);
      break;
  }
  SocketClient::getInstance()->hasResponse = true;
  g->searchCancelled = 0;
}

void CEncodeDecode::CancelSearching() {
  // Only a confirmed cancel releases the search screen.
  if (!codeCheck<wire::msg::in::CancelSearching>()) return;
  GameGlobal::getInstance()->searchCancelled = 1;
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::Battle() {
  const std::optional<wire::msg::in::Battle> message = decodeBody<wire::msg::in::Battle>();
  if (!message) return;
  // The move goes on the running battle's model at once; the scene shows it on its next frame.
  if (!GameGlobal::getInstance()->receiveBattle(*message)) return;
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::ChangeTurn() {
  const std::optional<wire::msg::in::ChangeTurn> message = codeCheck<wire::msg::in::ChangeTurn>();
  if (!message) return;
  GameGlobal* g = GameGlobal::getInstance();
  g->GroundPower(message->groundPower);
  g->beginTurn(CAMP_SELF);
  g->battlePhase = kPhaseTurnStarts;
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::Recycle() {
  const std::optional<wire::msg::in::Recycle> message = decodeBody<wire::msg::in::Recycle>();
  if (!message) return;
  std::vector<rules::Cell> positions;
  positions.reserve(message->recycle.blocks.size());
  for (const wire::msg::GridCell& cell : message->recycle.blocks) {
    positions.push_back({cell.row, cell.column});
  }
  GameGlobal::getInstance()->receiveRecycle(positions);
}

void CEncodeDecode::BattleResults() {
  const std::optional<wire::msg::in::BattleResults> message =
      codeCheck<wire::msg::in::BattleResults>();
  if (!message) return;
  GameGlobal* g = GameGlobal::getInstance();
  // The count came from the server: it stops at the largest int instead of wrapping.
  const int matches = g->selfUser->getMatchTime();
  if (matches < std::numeric_limits<int>::max()) g->selfUser->setMatchTime(matches + 1);
  g->battlePhase = kPhaseResults;
  DataOver& result = g->battleResult;
  result.setCups(message->cups);
  result.setExp(message->exp);
  result.setGolds(message->gold);
  // A draw (3) has its own art; any other outcome leaves the result as it was.
  switch (message->outcome) {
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
      eng::log("the results carry outcome %d; the result stays \"%s\"", message->outcome,
               result.getResult().c_str());
      break;
  }
  result.setEndType(1);
  SocketClient::getInstance()->hasResponse = true;
}
