// Answers about the account and the player's record.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Account.h"

namespace {

namespace In = wire::msg::in;

SocketClient* client() { return SocketClient::getInstance(); }
GameGlobal* global() { return GameGlobal::getInstance(); }

// Compares ids, because the collection holds copies of card-table rows and not the rows
// themselves.
bool owns(const DataUser& user, int slateId) {
  return std::any_of(user.ownedSlates.begin(), user.ownedSlates.end(),
                     [&](const DataSlate& s) { return s.getSlateID() == slateId; });
}

}  // namespace

// The success flag is true only for a readable body with code 0. The player id is stored before
// anything else is sent, since every later request writes it into its head.
void CEncodeDecode::TokenLogin() {
  const std::optional<In::TokenLogin> login = decodeBody<In::TokenLogin>();
  setSuccess(login && login->code == 0);
  if (login && login->loggedIn()) {
    global()->selfUser->setUserID(login->playerId);
    global()->sdkAccountId = login->accountId;
    // A known player waits for the player data that follows; a new one chooses a name now.
    if (login->code == In::TokenLogin::kKnownPlayer) return;
  }
  // Reached by a new player, a refused login and an unreadable body. None of them has player data
  // to wait for, so the wait ends here.
  client()->hasResponse = true;
}

void CEncodeDecode::NewPlayer() {
  // A refused name is reported at once; an accepted one waits for the player data.
  if (!codeCheck<In::NewPlayer>()) client()->hasResponse = true;
}

// Fills the local player's record from one answer. A refused answer leaves the old record as it
// was, and hasResponse is not touched either way, so this answer alone does not end a wait.
void CEncodeDecode::UserInfo() {
  const std::optional<In::UserInfo> info = codeCheck<In::UserInfo>();
  if (!info) return;
  DataUser& u = *global()->selfUser;
  u.setDiamond(info->diamond);
  u.setGold(info->gold);
  u.setHornor(info->cups);
  u.setRanCount(info->ranCount);
  u.setYinCount(info->yinCount);
  u.setJinCount(info->jinCount);
  u.setMofen(info->mofen);
  // The server sends one experience figure. The level and the current experience are both worked
  // out from it, so they have to be set together.
  u.setLevel(GameGlobal::ExpToLevel(info->exp));
  u.setCurrentExp(GameGlobal::ExpToLeftExp(info->exp));
  u.setMatchTime(info->matchTime);
  global()->needGuide = info->tutorialDone == 0;
  u.setUserName(info->nickname);
}

void CEncodeDecode::AllCard() {
  const std::optional<In::AllCard> cards = codeCheck<In::AllCard>();
  if (!cards) return;
  // Built aside and moved in at the end, so the answer replaces the whole collection instead of
  // adding to it. Ids the card table does not know are left out.
  std::vector<DataSlate> owned;
  for (std::int16_t id : cards->slateIds) {
    if (const DataSlate* row = global()->getSlateById(id)) owned.push_back(*row);
  }
  global()->selfUser->ownedSlates = std::move(owned);
}

void CEncodeDecode::CardPacket() {
  const std::optional<In::CardPacket> packet = codeCheck<In::CardPacket>();
  if (packet) {
    global()->selfUser->setCurIdx(packet->currentGroup);
    global()->selfUser->groups = slatesOf(packet->groups);
  }
  // Whatever the answer, the chests come next: their answer releases the waiting screen.
  client()->getTreasure();
}

void CEncodeDecode::MoneyRefresh() {
  const std::optional<In::MoneyRefresh> money = codeCheck<In::MoneyRefresh>();
  if (!money) return;
  // changeMoney's types 1 … 6, so that each changed counter posts its event.
  const int values[] = {money->diamond,  money->gold,     money->jinCount,
                        money->yinCount, money->ranCount, money->mofen};
  // Type n takes values[n - 1]: type 1 is the diamonds at index 0, type 4 is yinCount at index 3.
  // The order of the array therefore has to follow changeMoney's numbering.
  for (int type = 1; type <= 6; ++type) global()->changeMoney(type, values[type - 1]);
}

// Read with decodeBody and not codeCheck, so the success flag keeps the value an earlier answer
// gave it.
void CEncodeDecode::ExpRefresh() {
  const std::optional<In::ExpRefresh> refresh = decodeBody<In::ExpRefresh>();
  if (!refresh) return;
  DataUser& u = *global()->selfUser;
  u.setHornor(refresh->cups);
  u.setGold(refresh->gold);
  u.setLevel(GameGlobal::ExpToLevel(refresh->exp));
  u.setCurrentExp(GameGlobal::ExpToLeftExp(refresh->exp));
}

void CEncodeDecode::AddNewCard() {
  GameGlobal* g = global();
  // Cleared before decoding, so that after a refused answer or an unknown id the list is empty and
  // does not still hold an earlier card.
  g->newSlates.clear();
  const std::optional<In::AddNewCard> card = codeCheck<In::AddNewCard>();
  if (!card) return;
  const DataSlate* row = g->getSlateById(card->slateId);
  if (!row) return;
  DataSlate copy = *row;
  // Asked before the copy joins the collection, as afterwards the answer would be yes for every
  // card. A duplicate still goes into newSlates, with isNew false, but is not added to ownedSlates
  // a second time.
  bool isNew = !owns(*g->selfUser, card->slateId);
  copy.setIsNew(isNew);
  if (isNew) copy.setIsRedBoundingBox(true);
  g->newSlates.push_back(copy);
  if (isNew) g->selfUser->ownedSlates.push_back(copy);
}

// Reads no body: the arrival of the message is the whole news. The flag is set first, so it is
// kept during a battle too, when the scene is left alone.
void CEncodeDecode::MailDotOnMenu() {
  GameGlobal* g = global();
  g->mailDot = true;
  if (g->inBattle != 0) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  // The menu bars are found by tag 38 on the running scene. Without a scene, bars or dot, only the
  // flag records the mail.
  eng::Node* bars = scene ? scene->getChildByTag(38) : nullptr;
  // The menu bars name their red mail dot "mailDot".
  if (eng::Node* dot = bars ? eng::query::byName(bars, "mailDot") : nullptr) dot->setVisible(true);
}

void CEncodeDecode::SendGroupSlate() {
  // Called for its effect on the success flag, which is set before hasResponse so that whoever
  // waits finds this answer's result.
  codeCheck<In::SendGroupSlate>();
  client()->hasResponse = true;
}

void CEncodeDecode::ActivePacket() {
  codeCheck<In::ActivePacket>();
  client()->hasResponse = true;
}
