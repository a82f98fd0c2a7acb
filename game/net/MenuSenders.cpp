// Requests of the menu bars, the home page and the settings screen.
#include <cstdint>

#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"
#include "wire/messages/Social.h"

namespace Out = wire::msg::out;

// The packet belongs to sendMessageToServer from here on, which deletes it whether or not it went
// out.
void SocketClient::onSearchBattle() { sendMessageToServer(new CEncodeDecode(Out::SearchBattle{})); }

void SocketClient::cancelBattle() { sendMessageToServer(new CEncodeDecode(Out::CancelBattle{})); }

// Takes no id; the overload with an int sends BuyGiftBag instead.
void SocketClient::GiftBag() { sendMessageToServer(new CEncodeDecode(Out::GiftBag{})); }

void SocketClient::getEmail() { sendMessageToServer(new CEncodeDecode(Out::GetEmail{})); }

void SocketClient::getDayData() { sendMessageToServer(new CEncodeDecode(Out::GetDayData{})); }

void SocketClient::getReplay() { sendMessageToServer(new CEncodeDecode(Out::GetReplay{})); }

// The argument is ignored. kFriends is what sets this request apart from loadWaiting, which sends
// the same message with kWaiting.
void SocketClient::getFriendDatas(int) {
  sendMessageToServer(
      new CEncodeDecode(Out::GetFriendDatas{.kind = Out::GetFriendDatas::kFriends}));
}

void SocketClient::GetRank(int page) {
  // The answer numbers its rows from the page asked for, whoever asks.
  GameGlobal::getInstance()->listPage = page + 1;
  // Page 2 goes out as 2 while listPage becomes 3, so getRanking numbers the rows from (3 - 1) *
  // 10 + 1 = 21.
  sendMessageToServer(new CEncodeDecode(Out::GetRank{.page = static_cast<std::int16_t>(page)}));
}

void SocketClient::CDKEY(const std::string& code) {
  sendMessageToServer(new CEncodeDecode(Out::CDKEY{.giftCode = code}));
}
