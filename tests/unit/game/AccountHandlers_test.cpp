// Player-data answers decoded into GameGlobal, built as the server sends them.
#include <gtest/gtest.h>

#include "LoopbackPeer.h"
#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

namespace {

using testsupport::LoopbackPeer;

// Feeds hand-built answer packets to the decoder and checks what each one leaves in GameGlobal and
// in the SocketClient flags. SetUp loads the slate table and records the five counter events as
// "name=value" strings, so a test can check which were posted and in what order. Bodies are
// written field by field in wire order, starting with a short result code, where 0 means accepted.
class AccountHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    // The asset folder has to be on the search path before readSlates(), which fills the table the
    // tests take slates from by id and by index.
    eng::Files::instance().addSearchPath(KORVEL_ASSETS);
    g = GameGlobal::getInstance();
    g->readSlates();
    ASSERT_GE(g->allSlates.size(), 20u);
    events.clear();
    for (const char* name :
         {"DiamondChange", "GoldChange", "JinChange", "YinChange", "RanChange"}) {
      // The callbacks hold `this`, so they must not outlive the test; TearDown destroys the
      // Director that owns the dispatcher.
      eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
          name, [name, this](eng::EventCustom* e) {
            events.push_back(std::string(name) + "=" + e->getUserData());
          });
    }
  }
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
  // Decodes one packet with the given number and body.
  static void receive(int32_t number, const std::vector<uint8_t>& body) {
    // The first four bytes of a packet are not passed on: the decoder starts at the packet number,
    // which sits at offset 4.
    std::vector<uint8_t> bytes = LoopbackPeer::packet(number, body);
    CEncodeDecode(reinterpret_cast<const char*>(bytes.data()) + 4, bytes.size() - 4);
  }
  static std::vector<int> ids(const std::vector<DataSlate>& list) {
    std::vector<int> out;
    for (const DataSlate& s : list) out.push_back(s.getSlateID());
    return out;
  }
  GameGlobal* g = nullptr;
  std::vector<std::string> events;
};

TEST_F(AccountHandlersTest, UserInfoFillsTheRecordWithoutEvents) {
  std::vector<uint8_t> b;
  LoopbackPeer::putShort(b, 0);
  // The values are nearly all different, so a field read from the wrong place shows up. 650 is
  // total experience: it comes out as level 3 with 150 left over, so the first two levels take
  // 500.
  for (int v : {30, 1200, 80, 3, 2, 1, 9, 650, 4, 0}) LoopbackPeer::putInt(b, v);
  LoopbackPeer::putString(b, "小明");
  receive(2002, b);
  const DataUser& u = *g->selfUser;
  EXPECT_EQ(u.getDiamond(), 30);
  EXPECT_EQ(u.getGold(), 1200);
  EXPECT_EQ(u.getHornor(), 80);
  EXPECT_EQ(u.getRanCount(), 3);
  EXPECT_EQ(u.getYinCount(), 2);
  EXPECT_EQ(u.getJinCount(), 1);
  EXPECT_EQ(u.getMofen(), 9);
  EXPECT_EQ(u.getLevel(), 3);
  EXPECT_EQ(u.getCurrentExp(), 150);
  EXPECT_EQ(u.getMatchTime(), 4);
  EXPECT_TRUE(g->needGuide);
  EXPECT_EQ(u.getUserName(), "小明");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(SocketClient::getInstance()->hasResponse);
}

TEST_F(AccountHandlersTest, AllCardSkipsIdsOutsideTheTableAndShortBodiesChangeNothing) {
  // Ids count from 1, so the table's size plus one is the first id past its end, and 0 lies just
  // before its start.
  int outside = static_cast<int>(g->allSlates.size()) + 1;
  std::vector<uint8_t> b;
  LoopbackPeer::putShort(b, 0);
  LoopbackPeer::putInt(b, 4);
  for (int id : {5, outside, 0, 7}) LoopbackPeer::putShort(b, static_cast<int16_t>(id));
  receive(2004, b);
  EXPECT_EQ(ids(g->selfUser->ownedSlates), (std::vector<int>{5, 7}));

  // The body announces three ids but carries one. The earlier list must survive whole, so slate 9
  // may not appear even though it was readable.
  std::vector<uint8_t> shortBody;
  LoopbackPeer::putShort(shortBody, 0);
  LoopbackPeer::putInt(shortBody, 3);
  LoopbackPeer::putShort(shortBody, 9);
  receive(2004, shortBody);
  EXPECT_EQ(ids(g->selfUser->ownedSlates), (std::vector<int>{5, 7}));
}

TEST_F(AccountHandlersTest, CardPacketWithEmptyGroupsStillAsksForTheChests) {
  LoopbackPeer peer;
  SocketClient* client = SocketClient::getInstance();
  ASSERT_EQ(client->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
  ASSERT_TRUE(peer.accept());
  // A slate left in a group beforehand shows that an empty group in the answer clears the old
  // content.
  g->selfUser->groups[1].push_back(g->allSlates[0]);

  // After the result code come the current group index, 2, and then a slate count of 0 for each of
  // the three groups.
  std::vector<uint8_t> b;
  LoopbackPeer::putShort(b, 0);
  LoopbackPeer::putShort(b, 2);
  for (int i = 0; i < 3; ++i) LoopbackPeer::putShort(b, 0);
  receive(2006, b);
  EXPECT_EQ(g->selfUser->getCurIdx(), 2);
  for (const auto& group : g->selfUser->groups) EXPECT_TRUE(group.empty());
  auto ask = peer.readPacket();
  ASSERT_TRUE(ask);
  EXPECT_EQ(LoopbackPeer::intAt(*ask, 4), 10001);

  // Groups with slates keep their places; a refused answer still asks.
  std::vector<uint8_t> c;
  LoopbackPeer::putShort(c, 0);
  LoopbackPeer::putShort(c, 1);
  LoopbackPeer::putShort(c, 1);
  // One slate is id, row, column: slate 7 at row 0, column 3.
  for (int v : {7, 0, 3}) LoopbackPeer::putShort(c, static_cast<int16_t>(v));
  LoopbackPeer::putShort(c, 0);
  LoopbackPeer::putShort(c, 0);
  receive(2006, c);
  ASSERT_EQ(g->selfUser->groups[0].size(), 1u);
  EXPECT_EQ(g->selfUser->groups[0][0].getPosColumn(), 3);
  std::vector<uint8_t> refused;
  LoopbackPeer::putShort(refused, 5);
  receive(2006, refused);
  // The first ask was read above, so these two reads take the one sent after the filled groups and
  // the one sent after the refusal.
  EXPECT_TRUE(peer.readPacket());
  EXPECT_TRUE(peer.readPacket());
}

TEST_F(AccountHandlersTest, MoneyRefreshPostsEventsOnlyForChangedCounters) {
  g->selfUser->setDiamond(30);
  g->selfUser->setGold(100);
  std::vector<uint8_t> b;
  LoopbackPeer::putShort(b, 0);
  // Diamonds stay at 30 and the zeros equal the untouched counters, so only gold (100 to 150) and
  // yin (0 to 2) post events. The last value, 7, is stored without any of the recorded events.
  for (int v : {30, 150, 0, 2, 0, 7}) LoopbackPeer::putInt(b, v);
  receive(2007, b);
  EXPECT_EQ(events, (std::vector<std::string>{"GoldChange=150", "YinChange=2"}));
  EXPECT_EQ(g->selfUser->getMofen(), 7);
}

TEST_F(AccountHandlersTest, ExpRefreshChangesGoldWithoutEvents) {
  std::vector<uint8_t> b;
  LoopbackPeer::putShort(b, 0);
  // Honour, gold, then total experience: 200 is exactly the first level's worth, giving level 2
  // with nothing left over.
  for (int v : {90, 555, 200}) LoopbackPeer::putInt(b, v);
  receive(2008, b);
  EXPECT_EQ(g->selfUser->getGold(), 555);
  EXPECT_EQ(g->selfUser->getHornor(), 90);
  EXPECT_EQ(g->selfUser->getLevel(), 2);
  EXPECT_EQ(g->selfUser->getCurrentExp(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(AccountHandlersTest, AddNewCardMarksOnlyUnownedSlatesNew) {
  g->selfUser->ownedSlates.push_back(g->allSlates[4]);  // slate 5
  struct Case {
    int id;
    bool isNew;
    size_t ownedAfter;
  };
  // The cases share one player, so their order matters: slate 5 leaves the owned list at one, then
  // slate 9 makes it two. newSlates holds one entry each time because a packet replaces the list.
  for (Case c : {Case{5, false, 1}, Case{9, true, 2}}) {
    std::vector<uint8_t> b;
    LoopbackPeer::putShort(b, 0);
    LoopbackPeer::putShort(b, static_cast<int16_t>(c.id));
    receive(2010, b);
    ASSERT_EQ(g->newSlates.size(), 1u) << c.id;
    EXPECT_EQ(g->newSlates[0].getSlateID(), c.id);
    EXPECT_EQ(g->newSlates[0].getIsNew(), c.isNew);
    EXPECT_EQ(g->newSlates[0].getIsRedBoundingBox(), c.isNew);
    EXPECT_EQ(g->selfUser->ownedSlates.size(), c.ownedAfter);
  }
}

TEST_F(AccountHandlersTest, TokenLoginAndNicknameRaiseTheFlagAsTheScreensExpect) {
  struct Case {
    int16_t code;
    int id;
    bool flag;
  };
  // Codes 0 and 3 carry an account id and name; code 2 ends after the code, so the user id stays
  // 0. Only code 0 leaves hasResponse down.
  for (Case c : {Case{0, 12, false}, Case{3, 13, true}, Case{2, 0, true}}) {
    // A fresh GameGlobal keeps the previous case's user id from passing for this one's. `g` must
    // be fetched again, as the old pointer dies with the instance.
    GameGlobal::destroyInstance();
    g = GameGlobal::getInstance();
    SocketClient::getInstance()->hasResponse = false;
    std::vector<uint8_t> b;
    LoopbackPeer::putShort(b, c.code);
    if (c.code == 0 || c.code == 3) {
      LoopbackPeer::putInt(b, c.id);
      LoopbackPeer::putString(b, "acct");
    }
    receive(1010, b);
    EXPECT_EQ(g->selfUser->getUserID(), c.id) << c.code;
    EXPECT_EQ(SocketClient::getInstance()->hasResponse, c.flag) << c.code;
  }
  // For the nickname answer, hasResponse goes up only on refusal, while isSuccess tells
  // acceptance.
  for (int16_t code : {0, 4}) {
    SocketClient::getInstance()->hasResponse = false;
    std::vector<uint8_t> b;
    LoopbackPeer::putShort(b, code);
    receive(1008, b);
    EXPECT_EQ(SocketClient::getInstance()->hasResponse, code != 0);
    EXPECT_EQ(SocketClient::getInstance()->isSuccess, code == 0);
  }
}

TEST_F(AccountHandlersTest, ChestStateFillsThreeSlots) {
  std::vector<uint8_t> b;
  LoopbackPeer::putShort(b, 0);
  LoopbackPeer::putShort(b, 5);
  LoopbackPeer::putShort(b, 2);
  const int64_t now = 1'700'000'000;
  // Remaining time is worked out from the clock while decoding, so the clock is fixed first: an
  // end at now + 90 gives exactly 90, which still stands after the reset.
  eng::Clock::set(now);
  // Each slot is type, end time, and one more short. The three cover an empty slot, a chest with
  // no end time (inactive), and one still running (active).
  for (auto [type, end] : {std::pair<int16_t, int32_t>{0, 0}, {2, 0}, {3, now + 90}}) {
    LoopbackPeer::putShort(b, type);
    LoopbackPeer::putInt(b, end);
    LoopbackPeer::putShort(b, 0);
  }
  receive(10006, b);
  eng::Clock::reset();
  ASSERT_EQ(g->boxList.size(), 3u);
  EXPECT_EQ(g->boxList[0].getType(), 0);
  EXPECT_EQ(g->boxList[0].getIndex(), 0);
  EXPECT_EQ(g->boxList[1].getIndex(), 2);
  EXPECT_EQ(g->boxList[1].getActive(), 0);
  EXPECT_EQ(g->boxList[2].getActive(), 1);
  EXPECT_FLOAT_EQ(g->boxList[2].getTime(), 90);
  EXPECT_EQ(g->smallChestProgress, 5);
  EXPECT_EQ(g->goldChestProgress, 2);
  EXPECT_TRUE(SocketClient::getInstance()->hasResponse);
}

}  // namespace
