// Requests of the menu bars, the home page and the settings screen.
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

using Out = wire::msg::out::MsgType;

namespace {

// The 5005 list kind of the friend list (2 is the waiting requests).
constexpr short kFriendListKind = 1;

}  // namespace

void SocketClient::onSearchBattle() { sendMessageToServer(new CEncodeDecode(Out::kSearchBattle)); }

void SocketClient::cancelBattle() { sendMessageToServer(new CEncodeDecode(Out::kCancelBattle)); }

void SocketClient::GiftBag() { sendMessageToServer(new CEncodeDecode(Out::kGiftBag)); }

void SocketClient::getEmail() { sendMessageToServer(new CEncodeDecode(Out::kGetEmail)); }

void SocketClient::getDayData() { sendMessageToServer(new CEncodeDecode(Out::kGetDayData)); }

void SocketClient::getReplay() { sendMessageToServer(new CEncodeDecode(Out::kGetReplay)); }

void SocketClient::getFriendDatas(int) {
  auto* p = new CEncodeDecode(Out::kGetFriendDatas);
  p->appendShort(kFriendListKind);
  p->appendShort(0);
  sendMessageToServer(p);
}

void SocketClient::GetRank(int page) {
  auto* p = new CEncodeDecode(Out::kGetRank);
  p->appendShort(static_cast<short>(page));
  sendMessageToServer(p);
}

void SocketClient::CDKEY(const std::string& code) {
  auto* p = new CEncodeDecode(Out::kCDKEY);
  p->appendString(code);
  sendMessageToServer(p);
}
