// The guild commands: one text line each ("SetClanJob 26 2"), sent as one numbered message.
#include <string>

#include "app/DataSociety.h"
#include "app/GameGlobal.h"
#include "net/SocketClient.h"

namespace {

void append(std::string& text, const std::string& argument) { text += ' ' + argument; }
void append(std::string& text, int argument) { text += ' ' + std::to_string(argument); }

// The keyword and its arguments, each after one space: numbers in decimal, texts as typed.
template <typename... Args>
void sendCommand(SocketClient& client, const char* keyword, const Args&... args) {
  std::string text = keyword;
  (append(text, args), ...);
  // Every command gets one answer, which raises the flag again: a flag left up by an earlier
  // answer must not end the wait for this one.
  client.hasResponse = false;
  client.sendMessageToServer(text, static_cast<int>(text.size()));
}

}  // namespace

void SocketClient::societyList() { sendCommand(*this, "AllClan"); }

void SocketClient::mySociety() { sendCommand(*this, "MyClan"); }

void SocketClient::societyCreate(const DataSociety& society) {
  sendCommand(*this, "CreateClan", GameGlobal::getInstance()->selfUser->getUserID(),
              society.getSName(), society.getSFID(), society.getSAuto() ? 1 : 0, society.getSTID());
}

void SocketClient::societyJoin(int societyId) { sendCommand(*this, "JoinClan", societyId); }

void SocketClient::societyExit(int userId) { sendCommand(*this, "ExitClan", userId); }

void SocketClient::freeSociety(int societyId) { sendCommand(*this, "DeleteClan", societyId); }

void SocketClient::getMunberCard(int userId) { sendCommand(*this, "MemberCard", userId); }

void SocketClient::societyJob(int userId, int job) {
  sendCommand(*this, "SetClanJob", userId, job);
}

void SocketClient::changeSocietyName(int societyId, const std::string& name) {
  sendCommand(*this, "SetClanName", societyId, name);
}

void SocketClient::changeSocietyBroad(int societyId, const std::string& notice) {
  sendCommand(*this, "SetClanPost", societyId, notice);
}

void SocketClient::changeSocietyAuto(int societyId, bool autoJoin) {
  sendCommand(*this, "SetClanAuto", societyId, autoJoin ? 1 : 0);
}
