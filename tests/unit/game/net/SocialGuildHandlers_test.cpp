// The guild answers: what each one writes into GameGlobal, and that a short one writes
// nothing and still ends the wait.
#include <gtest/gtest.h>

#include <string>

#include "ReceivedPacket.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

// Packets are dispatched straight to the handlers, with no server connected. The tests compare
// GameGlobal before and after, starting mostly from the record that guild() fills in.
class SocialGuildHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    // The search path is added before the slates are read. The card test relies on them: it
    // expects 5 and 75 to be kept and 9999 to be dropped.
    eng::Files::instance().addSearchPath(KORVEL_ASSETS);
    g = GameGlobal::getInstance();
    g->readSlates();
    // The same id as the second member of guild(), which is how the player ends up with job 3.
    g->selfUser->setUserID(25);
  }
  void TearDown() override {
    // These are singletons, so without this the lists and flags of one test would carry over into
    // the next.
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
  // The player is listed second on purpose of the check: a handler that took the job from the
  // first member would give 1, not 3. The spaces in the name must survive decoding.
  static in::ClanState guild() {
    return {.code = 0,
            .guildId = 7,
            .level = 2,
            .cups = 1500,
            .name = "龙 之 队",
            .frame = 2,
            .texture = 3,
            .autoJoin = 0,
            .notice = "今晚八点集合",
            .members = {{.userId = 26, .exp = 650, .cups = 1000, .job = 1, .name = "Bo"},
                        {.userId = 25, .exp = 0, .cups = 500, .job = 3, .name = "Al"}}};
  }
  // Everything the guild answers write, as one text.
  std::string state() const {
    // After guild() the text starts "7/3 7 龙 之 队 [26:1:". For each member only the size of group 1
    // is included, not its slates, and a field has to be added here before the before-and-after
    // comparisons can notice a change to it.
    std::string s = std::to_string(g->selfUser->getSocietyID()) + "/" +
                    std::to_string(g->selfUser->getSocietyJob()) + " " +
                    std::to_string(g->selfSociety->getSocietyID()) + " " +
                    g->selfSociety->getSName() + " [";
    for (const auto& m : g->selfSociety->members) {
      s += std::to_string(m->getUserID()) + ":" + std::to_string(m->getSocietyJob()) + ":" +
           std::to_string(m->groups[1].size()) + " ";
    }
    s += "] list";
    for (const DataSociety& d : g->societyList) s += " " + std::to_string(d.getSocietyID());
    return s;
  }
  static SocketClient* client() { return SocketClient::getInstance(); }

  GameGlobal* g = nullptr;
};

TEST_F(SocialGuildHandlersTest, ThePlayersGuildReplacesTheOldRecord) {
  received::dispatch(guild());
  const DataSociety& s = *g->selfSociety;
  EXPECT_EQ(s.getSocietyID(), 7);
  EXPECT_EQ(s.getSLevel(), 2);
  EXPECT_EQ(s.getSCups(), 1500);
  EXPECT_EQ(s.getSName(), "龙 之 队");
  EXPECT_EQ(s.getSFID(), 2);
  EXPECT_EQ(s.getSTID(), 3);
  EXPECT_FALSE(s.getSAuto());
  EXPECT_EQ(s.getSBoard(), "今晚八点集合");
  EXPECT_EQ(s.getSMnumbers(), 2);
  ASSERT_EQ(s.members.size(), 2u);
  EXPECT_EQ(s.members[0]->getUserName(), "Bo");
  EXPECT_EQ(s.members[0]->getHornor(), 1000);
  // Worked out from the 650 exp sent, so the check does not depend on a fixed level number.
  EXPECT_EQ(s.members[0]->getLevel(), GameGlobal::ExpToLevel(650));
  EXPECT_EQ(g->selfUser->getSocietyID(), 7);
  EXPECT_EQ(g->selfUser->getSocietyJob(), 3);
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);

  // A refusal still tells the guild as it stands; leaving it gives the new-guild record back.
  client()->hasResponse = false;
  // Only the code is set, and the handler is expected to apply the rest even so: guild id 0 clears
  // the player's guild and job.
  in::ClanState none{.code = in::ClanState::kNotAllowed};
  received::dispatch(none);
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_EQ(g->societyCode, in::ClanState::kNotAllowed);
  EXPECT_EQ(g->selfUser->getSocietyID(), 0);
  EXPECT_EQ(g->selfUser->getSocietyJob(), 0);
  EXPECT_EQ(g->selfSociety->getSocietyID(), 0);
  EXPECT_TRUE(g->selfSociety->members.empty());
  EXPECT_EQ(g->selfSociety->getSBoard(), "请进入设置界面设置公会公告");
  EXPECT_TRUE(g->selfSociety->getSAuto());
}

TEST_F(SocialGuildHandlersTest, TheGuildListAndAMembersCard) {
  received::dispatch(in::ClanList{
      .code = 0,
      .clans = {{.guildId = 4, .level = 3, .members = 9, .cups = 2200, .name = "A", .autoJoin = 0},
                {.guildId = 5, .name = "B b"}}});
  ASSERT_EQ(g->societyList.size(), 2u);
  EXPECT_EQ(g->societyList[0].getSMnumbers(), 9);
  EXPECT_EQ(g->societyList[0].getSCups(), 2200);
  EXPECT_FALSE(g->societyList[0].getSAuto());
  EXPECT_EQ(g->societyList[1].getSName(), "B b");
  // A refused list keeps the one before.
  received::dispatch(in::ClanList{.code = 10});
  EXPECT_EQ(g->societyList.size(), 2u);

  received::dispatch(guild());
  wire::msg::DeckGroups groups;
  // Each entry is slate id, row and column, as the checks on 75 show.
  groups[1] = {{5, 0, 0}, {75, 1, 2}, {9999, 0, 0}};
  received::dispatch(in::MemberCard{{.code = 0, .userId = 26, .groups = groups}});
  const DataUser& bo = *g->selfSociety->members[0];
  ASSERT_EQ(bo.groups[1].size(), 2u);  // the unknown slate is left out
  EXPECT_EQ(bo.groups[1][1].getSlateID(), 75);
  EXPECT_EQ(bo.groups[1][1].getPosRow(), 1);
  EXPECT_EQ(bo.groups[1][1].getPosColumn(), 2);
  // Taken after the good card, so the next two must leave its slates in place. One names user 99,
  // who is no member; the other names a real member but carries the refusal code 7.
  const std::string before = state();
  received::dispatch(in::MemberCard{{.code = 0, .userId = 99, .groups = groups}});
  received::dispatch(in::MemberCard{{.code = 7, .userId = 25}});
  EXPECT_EQ(state(), before);
}

TEST_F(SocialGuildHandlersTest, EveryShortAnswerChangesNothingAndEndsTheWait) {
  received::dispatch(guild());
  wire::msg::DeckGroups groups;
  groups[1] = {{5, 0, 0}};
  // The contents differ from what is stored, such as guild 9 against 7, so a partial write would
  // show in state().
  const received::Bytes answers[] = {
      received::bytesOf(in::ClanList{.code = 0, .clans = {{.guildId = 4, .name = "A"}}}),
      received::bytesOf(in::ClanState{.code = 0, .guildId = 9, .name = "N", .members = {{}}}),
      received::bytesOf(in::MemberCard{{.code = 0, .userId = 26, .groups = groups}})};
  const std::string before = state();
  for (const received::Bytes& whole : answers) {
    // Runs from the four bytes of the number alone to one byte short of the whole packet.
    for (std::size_t size = 4; size < whole.size(); ++size) {
      SCOPED_TRACE(size);
      // Both flags start at the opposite of the expected result, so the handler must set each of
      // them itself for every length.
      client()->hasResponse = false;
      client()->isSuccess = true;
      received::dispatch(received::Bytes(whole.begin(), whole.begin() + size));
      EXPECT_EQ(state(), before);
      EXPECT_TRUE(client()->hasResponse);
      EXPECT_FALSE(client()->isSuccess);
    }
  }
}

}  // namespace
