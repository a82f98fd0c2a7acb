// Requests about the account, the player's deck groups and chests.
#include <cstdint>
#include <vector>

#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace Out = wire::msg::out;

void SocketClient::CommitNickName(const std::string& name) {
  sendMessageToServer(new CEncodeDecode(Out::CommitNickName{.nickname = name}));
}

void SocketClient::Guide() { sendMessageToServer(new CEncodeDecode(Out::Guide{})); }

// Sends one deck group as slate id, row and column for each slate, all narrowed to 16 bits. An
// empty list sends a group with no places.
void SocketClient::sendGroupSlate(int group, const std::vector<DataSlate>& slates) {
  Out::SendGroupSlate save{.group = static_cast<std::int16_t>(group)};
  for (const DataSlate& s : slates) {
    save.slates.push_back(wire::DeckPlace{static_cast<std::int16_t>(s.getSlateID()),
                                          static_cast<std::int16_t>(s.getPosRow()),
                                          static_cast<std::int16_t>(s.getPosColumn())});
  }
  // Worked out by the message itself together with the player's id, so it comes after the group
  // and the places are filled in.
  save.digest = save.expectedDigest(GameGlobal::getInstance()->selfUser->getUserID());
  sendMessageToServer(new CEncodeDecode(save));
}

// Only tells the server; the local player's current group index is not changed here.
void SocketClient::changeGroup(int group) {
  sendMessageToServer(
      new CEncodeDecode(Out::ChangeGroup{.group = static_cast<std::int16_t>(group)}));
}

// Also sent by CEncodeDecode::CardPacket. The method of the same name in CEncodeDecode handles the
// answers.
void SocketClient::getTreasure() { sendMessageToServer(new CEncodeDecode(Out::GetTreasure{})); }
