// Friend answers decoded into GameGlobal, built as the server sends them: the search, the two
// lists, the request push, the gold answer and a friend's deck, and every body too short for
// its layout refused without a change.
#include <gtest/gtest.h>

#include <sstream>

#include "ReceivedPacket.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
using wire::msg::FriendEntry;

// Works on the GameGlobal and SocketClient singletons without a screen: a test fills the lists,
// dispatches an answer and compares the lists as text. The one test that needs a scene sets it up
// itself.
class FriendHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    eng::Files::instance().addSearchPath(KORVEL_ASSETS);
    g = GameGlobal::getInstance();
    g->readSlates();
    ASSERT_GE(g->allSlates.size(), 20u);
  }
  // The singletons outlive a test unless destroyed, and the next one counts on empty lists and
  // lowered flags. After this g points to nothing valid until SetUp fetches it again.
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  // Returned as a unique_ptr because the lists own their users. Only id and name are set; level,
  // cups and gold states read as 0, which tells such a record from one made by an answer.
  static std::unique_ptr<DataUser> user(int id, const std::string& name) {
    auto u = std::make_unique<DataUser>();
    u->setUserID(id);
    u->setUserName(name);
    return u;
  }
  // A list as one text: "id name level cups send receive groups" per record.
  static std::string describe(const std::vector<std::unique_ptr<DataUser>>& list) {
    // Every group writes its bar even when it is empty, so a slate in the wrong group changes the
    // text: "7@0,3" after the first bar is slate 7 at row 0, column 3 of the first group.
    std::ostringstream s;
    for (const auto& u : list) {
      s << u->getUserID() << ' ' << u->getUserName() << ' ' << u->getLevel() << ' '
        << u->getHornor() << ' ' << u->getSend() << ' ' << u->getReceive();
      for (const auto& group : u->groups) {
        s << " |";
        for (const DataSlate& slate : group) {
          s << ' ' << slate.getSlateID() << '@' << slate.getPosRow() << ',' << slate.getPosColumn();
        }
      }
      s << ";";
    }
    return s.str();
  }
  // All that a refused answer must leave alone, in one string to compare before and after. The
  // client's flags are left out, since a refusal may still raise hasResponse to end a wait.
  std::string everything() const {
    return "friends " + describe(g->friendList) + " waiting " + describe(g->waitingList) +
           " found " + describe(g->findList) + " dot " + std::to_string(g->friendDot);
  }
  GameGlobal* g = nullptr;
};

TEST_F(FriendHandlersTest, AFoundPlayerIsTheOnlySearchResultAndARefusalLeavesNone) {
  g->findList.push_back(user(3, "before"));
  received::dispatch(
      in::FindFriend{.code = 0, .userId = 9, .exp = 300, .cups = 1200, .name = "小明"});
  // The earlier entry is gone, and the level is worked out from the experience: 300 gives level 2.
  // The three bars are the empty groups.
  EXPECT_EQ(describe(g->findList), "9 小明 2 1200 0 0 | | |;");
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);

  client()->hasResponse = false;
  received::dispatch(in::FindFriend{.code = 1});
  EXPECT_TRUE(g->findList.empty());
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse) << "a waiting screen must go on";
}

TEST_F(FriendHandlersTest, TheListKindDecidesWhichListIsReplaced) {
  g->friendList.push_back(user(1, "old friend"));
  g->waitingList.push_back(user(2, "old request"));
  received::dispatch(in::LoadFriend{
      .kind = 1,
      .friends = {
          FriendEntry{.userId = 5, .exp = 0, .cups = 40, .sent = 1, .toCollect = 2, .name = "A"},
          FriendEntry{.userId = 6, .exp = 250, .cups = 0, .name = "B"}}});
  // Read against the first record: id 5, name A, level 1 from no experience, 40 cups, sent 1, to
  // collect 2. The second reaches level 2 with 250 experience and leaves its gold states at 0.
  EXPECT_EQ(describe(g->friendList), "5 A 1 40 1 2 | | |;6 B 2 0 0 0 | | |;");
  EXPECT_EQ(describe(g->waitingList), "2 old request 0 0 0 0 | | |;");
  EXPECT_TRUE(client()->hasResponse);

  // Kind 2, and any other kind, is the waiting list (its rows have no gold states).
  for (int16_t kind : {2, 7}) {
    SCOPED_TRACE(kind);
    received::dispatch(in::LoadFriend{
        .kind = kind, .friends = {FriendEntry{.userId = 8, .cups = 3, .name = "C"}}});
    EXPECT_EQ(describe(g->waitingList), "8 C 1 3 0 0 | | |;");
    EXPECT_EQ(describe(g->friendList), "5 A 1 40 1 2 | | |;6 B 2 0 0 0 | | |;");
  }

  // A refused answer keeps both, and still ends the wait.
  client()->hasResponse = false;
  received::dispatch(in::LoadFriend{.code = 2});
  EXPECT_EQ(g->friendList.size(), 2u);
  EXPECT_EQ(g->waitingList.size(), 1u);
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
}

TEST_F(FriendHandlersTest, AnswersNobodyWaitsForRaiseNoFlag) {
  // The flag has to be down from the start, as it is on a client made for this test. Raised by a
  // push, it would release a screen that is waiting for some other answer.
  received::dispatch(in::NewFriendPush{});
  EXPECT_TRUE(g->friendDot);
  received::dispatch(in::AddFriend{{3}});
  received::dispatch(in::DeleteFriend{{0}});
  EXPECT_FALSE(client()->hasResponse);
}

TEST_F(FriendHandlersTest, AGiftToSomeoneWhoIsNoFriendSaysSo) {
  eng::Director* director = eng::Director::getInstance();
  // This size puts the middle of the screen at (540, 960), where the message is expected below.
  director->setDesignResolutionSize(1080, 1920, eng::ResolutionPolicy::SHOW_ALL);
  director->runWithScene(eng::Scene::create());
  director->step(1.0f / 60);
  const char* notFriends = "对方不是你的好友";
  struct Case {
    int16_t code;
    bool shown;
  };
  // Code 4 comes last because its label stays on the scene; tried earlier, it would be found in
  // the cases that must show nothing.
  for (Case c : {Case{0, false}, Case{2, false}, Case{4, true}}) {
    SCOPED_TRACE(c.code);
    client()->hasResponse = false;
    received::dispatch(in::RecvGold{{c.code}});
    EXPECT_TRUE(client()->hasResponse);
    EXPECT_EQ(client()->isSuccess, c.code == 0);
    eng::Node* label = eng::query::byText(director->getRunningScene(), notFriends);
    EXPECT_EQ(label != nullptr, c.shown);
    // For codes 0 and 2 there is no label to look at, and if it is missing for code 4 the check
    // above fails without a null pointer being followed.
    if (label) {
      EXPECT_EQ(label->getPosition(), eng::Vec2(540, 960));
      EXPECT_FLOAT_EQ(static_cast<eng::Label*>(label)->getFontSize(), 50);
    }
  }
}

TEST_F(FriendHandlersTest, AFriendsDeckFillsHisRecordAndAStrangersChangesNothing) {
  g->friendList.push_back(user(4, "friend"));
  // Each slate is id, row and column. The empty middle group shows that the later one keeps its
  // place and does not move up.
  const in::FriendPacket deck{.userId = 4, .groups = {{{{7, 0, 3}, {2, 1, 0}}, {}, {{5, 3, 8}}}}};
  // Twice: the second look shows the same deck, not each slate twice.
  for (int look = 0; look < 2; ++look) received::dispatch(deck);
  // The part before the first bar is unchanged, so a deck fills only the groups of the record.
  EXPECT_EQ(describe(g->friendList), "4 friend 0 0 0 0 | 7@0,3 2@1,0 | | 5@3,8;");
  EXPECT_TRUE(client()->hasResponse);

  // A refused answer for a stranger: read to its end, nothing changes, the wait ends.
  client()->hasResponse = false;
  const std::string before = everything();
  // Refused by its code and also for an id that is in none of the lists, so its slate 9 has no
  // record to go to.
  received::dispatch(in::FriendPacket{.code = 1, .userId = 99, .groups = {{{{9, 0, 0}}, {}, {}}}});
  EXPECT_EQ(everything(), before);
  EXPECT_TRUE(client()->hasResponse);
}

TEST_F(FriendHandlersTest, EveryShortBodyIsRefusedWithoutAChange) {
  g->friendList.push_back(user(4, "friend"));
  g->waitingList.push_back(user(5, "asker"));
  g->findList.push_back(user(6, "found"));
  // The list answer appears once for each kind, as the kind picks the list at risk. The deck has
  // slates in its first and last groups, so a cut in the last must not leave slate 7 behind from
  // the first.
  const std::vector<received::Bytes> answers = {
      received::bytesOf(in::FindFriend{.code = 0, .userId = 9, .exp = 1, .cups = 2, .name = "N"}),
      received::bytesOf(
          in::LoadFriend{.kind = 1, .friends = {FriendEntry{.userId = 1, .name = "x"}}}),
      received::bytesOf(
          in::LoadFriend{.kind = 2, .friends = {FriendEntry{.userId = 1, .name = "x"}}}),
      received::bytesOf(in::FriendPacket{.userId = 4, .groups = {{{{7, 0, 3}}, {}, {{5, 3, 8}}}}}),
  };
  for (const received::Bytes& whole : answers) {
    // The number is stored low byte first, and two bytes are enough for these: 5002 is 0x138A,
    // read as 0x8A | 0x13 << 8.
    const int number = whole[0] | whole[1] << 8;
    for (std::size_t size = 4; size < whole.size(); ++size) {
      SCOPED_TRACE(std::to_string(number) + " cut to " + std::to_string(size));
      const std::string before = everything();
      // The search empties its list first, whatever the body.
      if (number == 5002) g->findList.clear();
      received::dispatch(received::Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
      if (number == 5002) {
        EXPECT_TRUE(g->findList.empty());
        // The snapshot was taken with this player in the list, so he goes back in before the
        // comparison.
        g->findList.push_back(user(6, "found"));
      }
      EXPECT_EQ(everything(), before);
    }
  }
}

}  // namespace
