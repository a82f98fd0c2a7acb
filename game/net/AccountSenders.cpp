// Requests about the account, the player's deck groups and chests.
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/DigestText.h"

using Out = wire::msg::out::MsgType;

void SocketClient::CommitNickName(const std::string& name) {
  auto* p = new CEncodeDecode(Out::kCommitNickName);
  p->appendString(name);
  sendMessageToServer(p);
}

void SocketClient::Guide() { sendMessageToServer(new CEncodeDecode(Out::kGuide)); }

void SocketClient::sendGroupSlate(int group, const std::vector<DataSlate>& slates) {
  auto* p = new CEncodeDecode(Out::kSendGroupSlate);
  p->appendShort(static_cast<short>(group));
  p->appendShort(static_cast<short>(slates.size()));
  std::vector<wire::DeckPlace> places;
  for (const DataSlate& s : slates) {
    p->appendShort(static_cast<short>(s.getSlateID()));
    p->appendShort(static_cast<short>(s.getPosRow()));
    p->appendShort(static_cast<short>(s.getPosColumn()));
    places.push_back(wire::DeckPlace{static_cast<int16_t>(s.getSlateID()),
                                     static_cast<int16_t>(s.getPosRow()),
                                     static_cast<int16_t>(s.getPosColumn())});
  }
  int uid = GameGlobal::getInstance()->selfUser->getUserID();
  p->appendMd5(wire::groupSaveDigestText(uid, static_cast<int16_t>(group), places));
  sendMessageToServer(p);
}

void SocketClient::changeGroup(int group) {
  auto* p = new CEncodeDecode(Out::kChangeGroup);
  p->appendShort(static_cast<short>(group));
  sendMessageToServer(p);
}

void SocketClient::getTreasure() { sendMessageToServer(new CEncodeDecode(Out::kGetTreasure)); }
