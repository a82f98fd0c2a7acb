// The answers about achievements and daily tasks decoded into GameGlobal's lists, the
// requests they send on, the flags they raise, and short bodies refused without a change.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "LoopbackPeer.h"
#include "ReceivedPacket.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "net/SocketClient.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

namespace {

using testsupport::LoopbackPeer;
namespace in = wire::msg::in;

class RewardHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    g = GameGlobal::getInstance();
    g->selfUser->setUserID(25);
    for (int id : {1, 2}) {
      auto a = std::make_unique<DataHonor>();
      a->setHonorType(1);
      a->setHonorID(id);
      a->stageTargets = {1, 5, 10};
      g->achievementList.push_back(std::move(a));
      auto t = std::make_unique<DataHonor>();
      t->setHonorType(2);
      t->setHonorID(id);
      t->stageTargets = {3};
      g->dailyTaskList.push_back(std::move(t));
    }
    ASSERT_EQ(client()->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
    ASSERT_TRUE(peer.accept());
  }
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  // Stage, count and finish of every record, as one text.
  std::string state() const {
    std::ostringstream s;
    for (const auto* list : {&g->achievementList, &g->dailyTaskList}) {
      for (const auto& h : *list) {
        s << h->getCurrentStage() << '/' << h->getCurrentCount() << '/' << h->getHonorFinish()
          << ' ';
      }
    }
    return s.str();
  }
  // The number of the next request the client sent, 0 when none came.
  int sent() {
    std::optional<std::vector<uint8_t>> packet = peer.readPacket(0.5);
    return packet ? LoopbackPeer::intAt(*packet, 4) : 0;
  }

  LoopbackPeer peer;
  GameGlobal* g = nullptr;
};

TEST_F(RewardHandlersTest, AchievementsAreStoredInListOrderAndRaiseTheFlag) {
  // A third row the client has no record for is left unread.
  received::dispatch(in::GetAchieve{.rows = {{1, 2, 7}, {2, 3, 10}, {3, 1, 1}}});
  EXPECT_EQ(state(), "2/7/0 3/10/0 0/0/0 0/0/0 ");
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);

  // One row only: the second record keeps what it had. A refusal changes nothing.
  received::dispatch(in::GetAchieve{.rows = {{1, 0, 1}}});
  EXPECT_EQ(state(), "0/1/0 3/10/0 0/0/0 0/0/0 ");
  client()->hasResponse = false;
  received::dispatch(in::GetAchieve{.code = 4});
  EXPECT_EQ(state(), "0/1/0 3/10/0 0/0/0 0/0/0 ");
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
}

TEST_F(RewardHandlersTest, DailyTasksAreStoredWhateverTheCodeAndAskForTheAchievements) {
  struct Case {
    std::int16_t code;
    std::uint16_t status;
    bool finished;
  };
  for (Case c : {Case{0, 1, false}, Case{0, 2, true}, Case{3, 0xFFFF, true}}) {
    SCOPED_TRACE(c.status);
    client()->hasResponse = false;
    received::dispatch(in::GetDailyAchieve{.code = c.code, .rows = {{1, c.status, 3}}});
    EXPECT_EQ(g->dailyTaskList[0]->getHonorFinish(), c.finished);
    EXPECT_EQ(g->dailyTaskList[0]->getCurrentCount(), 3);
    EXPECT_EQ(client()->isSuccess, c.code == 0);
    // The flag waits for the achievements, asked for at once.
    EXPECT_FALSE(client()->hasResponse);
    EXPECT_EQ(sent(), 9001);
  }
}

TEST_F(RewardHandlersTest, AClaimOfAStageAsksForTheAchievementsAndADailyClaimRaisesTheFlag) {
  received::dispatch(in::AchieveReward{{0}});
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_FALSE(client()->hasResponse);
  EXPECT_EQ(sent(), 9001);
  received::dispatch(in::AchieveReward{{3}});
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_EQ(sent(), 9001);

  received::dispatch(in::DailyReward{{2}});
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
  received::dispatch(in::DailyReward{{0}});
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(peer.quietFor(0.1));
}

TEST_F(RewardHandlersTest, EveryPrefixOfARowIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    received::Bytes whole;
    int asks;  // the request a refused body still sends, 0 for none
  };
  const Case cases[] = {
      {"achievements", received::bytesOf(in::GetAchieve{.rows = {{1, 1, 4}, {2, 2, 9}}}), 0},
      {"daily tasks", received::bytesOf(in::GetDailyAchieve{.rows = {{1, 2, 3}, {2, 1, 1}}}), 9001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = state();
    // From the number alone up to one byte short of the whole, every length that does not end
    // on a whole row.
    for (std::size_t n = 4; n < c.whole.size(); ++n) {
      if (n >= 6 && (n - 6) % 6 == 0) continue;
      SCOPED_TRACE(n);
      received::dispatch(received::Bytes(c.whole.begin(), c.whole.begin() + static_cast<long>(n)));
      EXPECT_EQ(state(), before);
      if (c.asks != 0) {
        EXPECT_EQ(sent(), c.asks);
      }
    }
    EXPECT_TRUE(peer.quietFor(0.05));
  }
}

TEST_F(RewardHandlersTest, ActivityValuesComeOnlyFromAWholeAcceptedAnswer) {
  const received::Bytes whole =
      received::bytesOf(in::GetActivity{.code = 0, .kind = 5, .values = {12, 2, 1, 1, 0, 0, 0, 0}});
  received::dispatch(whole);
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
  const std::vector<short> stored = {12, 2, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(g->activityValues, stored);

  // A refusal and every short body leave the values; each raises the flag, unsuccessful.
  client()->hasResponse = false;
  received::dispatch(in::GetActivity{.code = 1});
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
  for (std::size_t n = 4; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    client()->hasResponse = false;
    received::dispatch(received::Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
    EXPECT_FALSE(client()->isSuccess);
    EXPECT_TRUE(client()->hasResponse);
    EXPECT_EQ(g->activityValues, stored);
  }
  // A claim's answer and a gift code's only say yes or no.
  received::dispatch(in::GetSingleActivity{{0}});
  EXPECT_TRUE(client()->isSuccess);
  received::dispatch(in::CDKEY{{2}});
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(peer.quietFor(0.05));
}

}  // namespace
