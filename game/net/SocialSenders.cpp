// Requests of the mail box and the battle records.
#include <cstdint>

#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace Out = wire::msg::out;

void SocketClient::loadMail(int mailId) {
  sendMessageToServer(new CEncodeDecode(Out::LoadMail{{.mailId = mailId}}));
}

void SocketClient::mailReward(int mailId) {
  sendMessageToServer(new CEncodeDecode(Out::MailReward{{.mailId = mailId}}));
}

void SocketClient::getReplayCard(int replayId) {
  sendMessageToServer(
      new CEncodeDecode(Out::GetReplayCard{.replayId = static_cast<std::int16_t>(replayId)}));
}
