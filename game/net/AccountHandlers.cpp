// Answers about the account and the player's record.
#include <algorithm>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

namespace {

SocketClient* client() { return SocketClient::getInstance(); }
GameGlobal* global() { return GameGlobal::getInstance(); }

bool owns(const DataUser& user, int slateId) {
  return std::any_of(user.ownedSlates.begin(), user.ownedSlates.end(),
                     [&](const DataSlate& s) { return s.getSlateID() == slateId; });
}

}  // namespace

void CEncodeDecode::TokenLogin() {
  short code = codeCheck();
  if (code == 0 || code == 3) {
    int id = getIntFromMsg();
    std::string account = getStringFromMsg();
    if (!bodyComplete()) {
      refuseShort();
      client()->isSuccess = false;
      client()->hasResponse = true;
      return;
    }
    global()->selfUser->setUserID(id);
    global()->sdkAccountId = account;
    // A known player waits for the player data that follows; a new one chooses a name now.
    if (code == 3) client()->hasResponse = true;
    return;
  }
  client()->hasResponse = true;
}

void CEncodeDecode::NewPlayer() {
  // A refused name is reported at once; an accepted one waits for the player data.
  if (codeCheck() != 0) client()->hasResponse = true;
}

void CEncodeDecode::UserInfo() {
  if (codeCheck() != 0) return;
  int values[10];
  for (int& v : values) v = getIntFromMsg();
  std::string name = getStringFromMsg();
  if (!bodyComplete()) return refuseShort();
  DataUser& u = *global()->selfUser;
  u.setDiamond(values[0]);
  u.setGold(values[1]);
  u.setHornor(values[2]);
  u.setRanCount(values[3]);
  u.setYinCount(values[4]);
  u.setJinCount(values[5]);
  u.setMofen(values[6]);
  u.setLevel(GameGlobal::ExpToLevel(values[7]));
  u.setCurrentExp(GameGlobal::ExpToLeftExp(values[7]));
  u.setMatchTime(values[8]);
  global()->needGuide = values[9] == 0;
  u.setUserName(name);
}

void CEncodeDecode::AllCard() {
  if (codeCheck() != 0) return;
  int count = getIntFromMsg();
  if (!bodyComplete() || count < 0) return refuseShort();
  std::vector<DataSlate> owned;
  for (int i = 0; i < count; ++i) {
    short id = getShortFromMsg();
    if (!bodyComplete()) return refuseShort();
    if (const DataSlate* row = global()->getSlateById(id)) owned.push_back(*row);
  }
  global()->selfUser->ownedSlates = std::move(owned);
}

void CEncodeDecode::CardPacket() {
  if (codeCheck() == 0) {
    short current = getShortFromMsg();
    std::array<std::vector<DataSlate>, 3> groups;
    bool complete = bodyComplete();
    for (auto& group : groups) {
      short count = complete ? getShortFromMsg() : 0;
      for (short i = 0; complete && i < count; ++i) {
        short id = getShortFromMsg();
        short row = getShortFromMsg();
        short column = getShortFromMsg();
        complete = bodyComplete();
        const DataSlate* slate = complete ? global()->getSlateById(id) : nullptr;
        if (!slate) continue;
        DataSlate copy = *slate;
        copy.setPosRow(row);
        copy.setPosColumn(column);
        group.push_back(copy);
      }
      complete = complete && bodyComplete();
    }
    if (complete) {
      global()->selfUser->setCurIdx(current);
      global()->selfUser->groups = std::move(groups);
    } else {
      refuseShort();
    }
  }
  // Whatever the answer, the chests come next: their answer releases the waiting screen.
  client()->getTreasure();
}

void CEncodeDecode::MoneyRefresh() {
  if (codeCheck() != 0) return;
  int values[6];
  for (int& v : values) v = getIntFromMsg();
  if (!bodyComplete()) return refuseShort();
  for (int type = 1; type <= 6; ++type) global()->changeMoney(type, values[type - 1]);
}

void CEncodeDecode::ExpRefresh() {
  getShortFromMsg();
  int cups = getIntFromMsg();
  int gold = getIntFromMsg();
  int exp = getIntFromMsg();
  if (!bodyComplete()) return refuseShort();
  DataUser& u = *global()->selfUser;
  u.setHornor(cups);
  u.setGold(gold);
  u.setLevel(GameGlobal::ExpToLevel(exp));
  u.setCurrentExp(GameGlobal::ExpToLeftExp(exp));
}

void CEncodeDecode::AddNewCard() {
  GameGlobal* g = global();
  g->newSlates.clear();
  if (codeCheck() != 0) return;
  short id = getShortFromMsg();
  if (!bodyComplete()) return refuseShort();
  const DataSlate* row = g->getSlateById(id);
  if (!row) return;
  DataSlate copy = *row;
  bool isNew = !owns(*g->selfUser, id);
  copy.setIsNew(isNew);
  if (isNew) copy.setIsRedBoundingBox(true);
  g->newSlates.push_back(copy);
  if (isNew) g->selfUser->ownedSlates.push_back(copy);
}

void CEncodeDecode::MailDotOnMenu() {
  GameGlobal* g = global();
  g->mailDot = true;
  if (g->inBattle != 0) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  eng::Node* bars = scene ? scene->getChildByTag(38) : nullptr;
  // The menu bars name their red mail dot "mailDot".
  if (eng::Node* dot = bars ? eng::query::byName(bars, "mailDot") : nullptr) dot->setVisible(true);
}

void CEncodeDecode::SendGroupSlate() {
  codeCheck();
  client()->hasResponse = true;
}

void CEncodeDecode::ActivePacket() {
  codeCheck();
  client()->hasResponse = true;
}
