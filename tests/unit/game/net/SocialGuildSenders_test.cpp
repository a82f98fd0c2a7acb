// The guild commands as the server receives them: one text line after the player id.
#include <gtest/gtest.h>

#include "SenderCases.h"
#include "app/DataSociety.h"

namespace {

// Gives the guild commands their own suite name, separate from the other sender tests.
class SocialGuildSendersTest : public SenderCaseTest {};

TEST_P(SocialGuildSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

// Starts from the new-guild record and sets just the four fields that the create command sends.
DataSociety named(const std::string& name, int frame, bool autoJoin, int texture) {
  DataSociety guild = DataSociety::newSociety();
  guild.setSName(name);
  guild.setSFID(frame);
  guild.setSAuto(autoJoin);
  guild.setSTID(texture);
  return guild;
}

// All the commands share number 16001, so the text alone tells them apart. CreateClan carries the
// player id 25 again inside the text, then the name, frame, auto join as 1 or 0, and texture:
// named("Name", 2, true, 3) gives "Name 2 1 3". Names and notices go out as they are, with no
// quoting or escaping of spaces, quotes or line breaks. An empty name leaves two spaces in a row,
// as in "25  3 1 1".
INSTANTIATE_TEST_SUITE_P(
    Commands, SocialGuildSendersTest,
    testing::Values(
        SenderCase{"list", [](SocketClient* s) { s->societyList(); }, 16001, text("AllClan")},
        SenderCase{"mine", [](SocketClient* s) { s->mySociety(); }, 16001, text("MyClan")},
        SenderCase{"create", [](SocketClient* s) { s->societyCreate(named("Name", 2, true, 3)); },
                   16001, text("CreateClan 25 Name 2 1 3")},
        SenderCase{"createSpaced",
                   [](SocketClient* s) { s->societyCreate(named("龙 之 \"队\"", 1, false, 2)); },
                   16001, text("CreateClan 25 龙 之 \"队\" 1 0 2")},
        SenderCase{"createEmpty", [](SocketClient* s) { s->societyCreate(named("", 3, true, 1)); },
                   16001, text("CreateClan 25  3 1 1")},
        SenderCase{"join", [](SocketClient* s) { s->societyJoin(7); }, 16001, text("JoinClan 7")},
        SenderCase{"exit", [](SocketClient* s) { s->societyExit(26); }, 16001, text("ExitClan 26")},
        SenderCase{"delete", [](SocketClient* s) { s->freeSociety(7); }, 16001,
                   text("DeleteClan 7")},
        SenderCase{"card", [](SocketClient* s) { s->getMunberCard(26); }, 16001,
                   text("MemberCard 26")},
        SenderCase{"job", [](SocketClient* s) { s->societyJob(26, 3); }, 16001,
                   text("SetClanJob 26 3")},
        SenderCase{"name", [](SocketClient* s) { s->changeSocietyName(7, "新 名字"); }, 16001,
                   text("SetClanName 7 新 名字")},
        SenderCase{"notice", [](SocketClient* s) { s->changeSocietyBroad(7, "今晚\n八点"); }, 16001,
                   text("SetClanPost 7 今晚\n八点")}),
    senderCaseName);

}  // namespace
