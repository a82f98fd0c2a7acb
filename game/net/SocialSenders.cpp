// Requests of the friends screen, the mail box and the battle records.
#include <cstdint>

#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace Out = wire::msg::out;

// The FindFriend handler empties findList before it reads the answer, so a refused search leaves
// no earlier result behind.
void SocketClient::findFriend(const std::string& name) {
  sendMessageToServer(new CEncodeDecode(Out::FindFriend{.name = name}));
}

void SocketClient::addFriend(int userId) {
  sendMessageToServer(new CEncodeDecode(Out::AddFriend{{.userId = userId}}));
}

// The argument is ignored. The LoadFriend handler tells the two lists apart by the answer itself
// and fills waitingList or friendList.
void SocketClient::loadWaiting(int) {
  sendMessageToServer(
      new CEncodeDecode(Out::GetFriendDatas{.kind = Out::GetFriendDatas::kWaiting}));
}

void SocketClient::acceptFriend(int userId) {
  sendMessageToServer(new CEncodeDecode(Out::AcceptFriend{{.userId = userId}}));
}

// Sending and collecting gold share one message; the action field alone tells them apart.
void SocketClient::sendGold(int userId) {
  sendMessageToServer(
      new CEncodeDecode(Out::SendGold{.userId = userId, .action = Out::SendGold::kSend}));
}

void SocketClient::recvGold(int userId) {
  sendMessageToServer(
      new CEncodeDecode(Out::SendGold{.userId = userId, .action = Out::SendGold::kCollect}));
}

// The DeleteFriend handler does not raise hasResponse, so no screen may wait for this answer.
void SocketClient::removeFriend(int userId) {
  sendMessageToServer(new CEncodeDecode(Out::RemoveFriend{{.userId = userId}}));
}

void SocketClient::getFriendCard(int userId) {
  sendMessageToServer(new CEncodeDecode(Out::GetFriendCard{{.userId = userId}}));
}

void SocketClient::loadMail(int mailId) {
  sendMessageToServer(new CEncodeDecode(Out::LoadMail{{.mailId = mailId}}));
}

void SocketClient::mailReward(int mailId) {
  sendMessageToServer(new CEncodeDecode(Out::MailReward{{.mailId = mailId}}));
}

// The replay id is cut to 16 bits, unlike the player and mail ids above, which travel as the full
// int.
void SocketClient::getReplayCard(int replayId) {
  sendMessageToServer(
      new CEncodeDecode(Out::GetReplayCard{.replayId = static_cast<std::int16_t>(replayId)}));
}
