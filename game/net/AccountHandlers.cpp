// Answers about the account and the player's record.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"
#include "net/DeckPlaces.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "net/SocketClient.h"
#include "wire/messages/Account.h"

namespace {

namespace In = wire::msg::in;

// 1012's code when the session is taken up but the battle the resume named is gone.
constexpr std::int16_t kBattleGone = 3;

SocketClient* client() { return SocketClient::getInstance(); }
GameGlobal* global() { return GameGlobal::getInstance(); }

void TokenLogin(const std::optional<In::TokenLogin>& login) {
  answerAccepted(login && login->code == 0);
  if (login && login->loggedIn()) {
    global()->selfUser->setUserID(login->playerId);
    global()->sdkAccountId = login->accountId;
    // A known player waits for the player data that follows; a new one chooses a name now.
    if (login->code == In::TokenLogin::kKnownPlayer) return;
  }
  client()->hasResponse = true;
}

// The server's answer to a resume it refused (1012): the session the new connection tried to
// take up is gone (the sid no longer holds, or the account is playing elsewhere), so nothing
// the player does from here would be served: back to the loading scene for a full login. Code
// 3 is no refusal: the session is taken up, but the battle the resume named is no longer on
// the server, so the player leaves its scene.
void ResumeRefused(const In::ResumeRefused& refused) {
  if (refused.code == kBattleGone) {
    global()->LeaveEndedBattle();
    return;
  }
  eng::log("the server refused to resume the session (code %d); logging in again", refused.code);
  global()->ReturnToLoading();
}

void NewPlayer(const std::optional<In::NewPlayer>& answer) {
  // A refused name is reported at once; an accepted one waits for the player data.
  if (!answer) client()->hasResponse = true;
}

void UserInfo(const In::UserInfo& info) {
  DataUser& u = *global()->selfUser;
  u.setDiamond(info.diamond);
  u.setGold(info.gold);
  u.setHornor(info.cups);
  u.setRanCount(info.ranCount);
  u.setYinCount(info.yinCount);
  u.setJinCount(info.jinCount);
  u.setMofen(info.mofen);
  u.setLevel(GameGlobal::ExpToLevel(info.exp));
  u.setCurrentExp(GameGlobal::ExpToLeftExp(info.exp));
  u.setMatchTime(info.matchTime);
  global()->needGuide = info.tutorialDone == 0;
  u.setUserName(info.nickname);
}

void AllCard(const In::AllCard& cards) {
  std::vector<DataSlate> owned;
  for (std::int16_t id : cards.slateIds) {
    if (const DataSlate* row = global()->getSlateById(id)) owned.push_back(*row);
  }
  global()->selfUser->ownedSlates = std::move(owned);
}

void CardPacket(const std::optional<In::CardPacket>& packet) {
  if (packet) {
    global()->selfUser->setCurIdx(packet->currentGroup);
    global()->selfUser->groups = groupsAt(packet->groups);
  }
  // Whatever the answer, the chests come next: their answer releases the waiting screen.
  client()->getTreasure();
}

void MoneyRefresh(const In::MoneyRefresh& money) {
  // changeMoney's types 1 … 6, so that each changed counter posts its event.
  const int values[] = {money.diamond,  money.gold,     money.jinCount,
                        money.yinCount, money.ranCount, money.mofen};
  for (int type = 1; type <= 6; ++type) global()->changeMoney(type, values[type - 1]);
}

void ExpRefresh(const In::ExpRefresh& refresh) {
  DataUser& u = *global()->selfUser;
  u.setHornor(refresh.cups);
  u.setGold(refresh.gold);
  u.setLevel(GameGlobal::ExpToLevel(refresh.exp));
  u.setCurrentExp(GameGlobal::ExpToLeftExp(refresh.exp));
}

void AddNewCard(const std::optional<In::AddNewCard>& card) {
  GameGlobal* g = global();
  g->newSlates.clear();
  if (card) g->receiveSlate(card->slateId);
}

void MailDotOnMenu(const In::MailDotOnMenu&) {
  GameGlobal* g = global();
  g->mailDot = true;
  if (g->inBattle != 0) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  eng::Node* bars = scene ? scene->getChildByTag(38) : nullptr;
  // The menu bars name their red mail dot "mailDot".
  if (eng::Node* dot = bars ? eng::query::byName(bars, "mailDot") : nullptr) dot->setVisible(true);
}

void SendGroupSlate(const std::optional<In::SendGroupSlate>&) { client()->hasResponse = true; }

void ActivePacket(const std::optional<In::ActivePacket>&) { client()->hasResponse = true; }

}  // namespace

void addAccountHandlers(MessageTable& table) {
  table.on<In::TokenLogin>(TokenLogin);
  table.on<In::ResumeRefused>(ResumeRefused);
  table.answer<In::NewPlayer>(NewPlayer);
  table.answer<In::UserInfo>(UserInfo);
  table.answer<In::AllCard>(AllCard);
  table.answer<In::CardPacket>(CardPacket);
  table.answer<In::MoneyRefresh>(MoneyRefresh);
  table.on<In::ExpRefresh>(ExpRefresh);
  table.answer<In::AddNewCard>(AddNewCard);
  table.on<In::MailDotOnMenu>(MailDotOnMenu);
  table.answer<In::SendGroupSlate>(SendGroupSlate);
  table.answer<In::ActivePacket>(ActivePacket);
}
