// Answers about mail, friends, replays and the ranking.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/DeckPlaces.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace {

namespace In = wire::msg::in;

// A gold gift to someone who is not (or no longer) a friend.
constexpr std::int16_t kNotFriendsCode = 4;
constexpr int kNotFriendsFontSize = 50;
constexpr const char* kNotFriendsText = "对方不是你的好友";

// A player of the friend lists or the search, with the level of that experience.
std::unique_ptr<DataUser> playerOf(std::int32_t id, std::int32_t exp, std::int32_t cups,
                                   const std::string& name) {
  auto user = std::make_unique<DataUser>();
  user->setUserID(id);
  user->setLevel(GameGlobal::ExpToLevel(exp));
  user->setHornor(cups);
  user->setUserName(name);
  return user;
}

}  // namespace

void CEncodeDecode::GetMail() {}
void CEncodeDecode::GetMailInfo() {}
void CEncodeDecode::GetMailGift() {}
void CEncodeDecode::FindFriend() {
  GameGlobal* g = GameGlobal::getInstance();
  g->findList.clear();
  if (const std::optional<In::FindFriend> found = codeCheck<In::FindFriend>()) {
    g->findList.push_back(playerOf(found->userId, found->exp, found->cups, found->name));
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::AddFriend() {
  // Nobody waits for it: the screen said the request went out when it sent it.
  decodeBody<In::AddFriend>();
}

void CEncodeDecode::LoadFriend() {
  if (const std::optional<In::LoadFriend> lists = codeCheck<In::LoadFriend>()) {
    GameGlobal* g = GameGlobal::getInstance();
    std::vector<std::unique_ptr<DataUser>>& list =
        lists->isFriendList() ? g->friendList : g->waitingList;
    list.clear();
    for (const wire::msg::FriendEntry& entry : lists->friends) {
      std::unique_ptr<DataUser> user = playerOf(entry.userId, entry.exp, entry.cups, entry.name);
      user->setSend(entry.sent);
      user->setReceive(entry.toCollect);
      list.push_back(std::move(user));
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::NewFriendPush() {
  if (decodeBody<In::NewFriendPush>()) GameGlobal::getInstance()->friendDot = true;
}

void CEncodeDecode::RecvGold() {
  const std::optional<In::RecvGold> gold = decodeBody<In::RecvGold>();
  setSuccess(gold && gold->code == 0);
  if (gold && gold->code == kNotFriendsCode) {
    GameGlobal::getInstance()->PopUpText(kNotFriendsFontSize,
                                         eng::Vec2(game::kCentreX, game::kCentreY),
                                         eng::Color3B::WHITE, kNotFriendsText);
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::DeleteFriend() {
  // The screen took the friend off its list when it asked.
  codeCheck<In::DeleteFriend>();
}

void CEncodeDecode::FriendPacket() {
  // The code is not looked at: the deck is what counts.
  if (const std::optional<In::FriendPacket> deck = decodeBody<In::FriendPacket>()) {
    GameGlobal* g = GameGlobal::getInstance();
    auto known = std::find_if(g->friendList.begin(), g->friendList.end(),
                              [&](const auto& user) { return user->getUserID() == deck->userId; });
    // The groups are replaced, so looking at one friend twice does not show each slate twice.
    if (known != g->friendList.end()) (*known)->groups = groupsAt(deck->groups);
  }
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::GetReplay() {}
void CEncodeDecode::SingleReplay() {}
void CEncodeDecode::getRanking() {}
