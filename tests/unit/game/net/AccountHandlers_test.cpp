// Player-data answers decoded into GameGlobal, built as the server sends them, and every body
// too short for its layout refused without a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "LoopbackPeer.h"
#include "ReceivedPacket.h"
#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "net/SocketClient.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace {

using testsupport::LoopbackPeer;
namespace in = wire::msg::in;

// Dispatches answer packets and reads back what the handlers wrote: the player record, slate lists
// and chests in GameGlobal, the SocketClient flags hasResponse and isSuccess, and the currency
// events. SetUp loads the slate table that ids are resolved against, and TearDown destroys the
// singletons so that no state passes from one test to the next. ShortBodiesTest extends this with
// a known player, cuts each answer at every length after its message number, and compares a text
// image of the state before and after.
class AccountHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    eng::LogCapture::clear();
    eng::Files::instance().addSearchPath(KORVEL_ASSETS);
    g = GameGlobal::getInstance();
    g->readSlates();
    // The tests index allSlates directly and use slate ids up to 11. A fatal failure here keeps
    // the test body from running against a missing table.
    ASSERT_GE(g->allSlates.size(), 20u);
    events.clear();
    for (const char* name :
         {"DiamondChange", "GoldChange", "JinChange", "YinChange", "RanChange"}) {
      // Each listener records name=value, so comparing the list checks which events fired, in what
      // order and with what value. The listeners capture this fixture; TearDown destroys the
      // director they were registered through.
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
  // Decodes one packet with the given number and body bytes (for bodies no server builds).
  static void receive(int32_t number, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = LoopbackPeer::packet(number, body);
    // Drops the four-byte length word, since dispatch expects the message number first.
    received::dispatch(received::Bytes(bytes.begin() + 4, bytes.end()));
  }
  static std::vector<int> ids(const std::vector<DataSlate>& list) {
    std::vector<int> out;
    for (const DataSlate& s : list) out.push_back(s.getSlateID());
    return out;
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  GameGlobal* g = nullptr;
  std::vector<std::string> events;
};

TEST_F(AccountHandlersTest, UserInfoFillsTheRecordWithoutEvents) {
  // The total experience is split into a level and a remainder. 650 gives level 3 with 150 left,
  // so the first two levels use up 500. The cups are read back through getHornor, and tutorialDone
  // 0 turns needGuide on.
  received::dispatch(in::UserInfo{.diamond = 30,
                                  .gold = 1200,
                                  .cups = 80,
                                  .ranCount = 3,
                                  .yinCount = 2,
                                  .jinCount = 1,
                                  .mofen = 9,
                                  .exp = 650,
                                  .matchTime = 4,
                                  .tutorialDone = 0,
                                  .nickname = "小明"});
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
  // The balances changed, yet loading the record posts nothing; MoneyRefresh is the answer that
  // does. Nor does it raise hasResponse.
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(client()->hasResponse);
}

TEST_F(AccountHandlersTest, AllCardSkipsIdsOutsideTheTableAndShortBodiesChangeNothing) {
  // Ids count from 1, with slate n at allSlates[n - 1], so the table size plus one is the first id
  // past the end. It and 0 are skipped while 5 and 7 are kept in order.
  const auto outside = static_cast<int16_t>(g->allSlates.size() + 1);
  received::dispatch(in::AllCard{.slateIds = {5, outside, 0, 7}});
  EXPECT_EQ(ids(g->selfUser->ownedSlates), (std::vector<int>{5, 7}));

  // A count of three with one id behind it.
  std::vector<uint8_t> shortBody;
  // The body is a status code of 0, then the count, then the ids.
  LoopbackPeer::putShort(shortBody, 0);
  LoopbackPeer::putInt(shortBody, 3);
  LoopbackPeer::putShort(shortBody, 9);
  receive(2004, shortBody);
  // The earlier list survives, so the handler must not clear it before it knows the whole body can
  // be read.
  EXPECT_EQ(ids(g->selfUser->ownedSlates), (std::vector<int>{5, 7}));
}

TEST_F(AccountHandlersTest, CardPacketWithEmptyGroupsStillAsksForTheChests) {
  LoopbackPeer peer;
  // The handler answers a deck packet by sending a request, so a connected peer is needed to see
  // it.
  ASSERT_EQ(client()->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
  ASSERT_TRUE(peer.accept());
  // A slate already in a group shows that an answer with empty groups clears old contents.
  g->selfUser->groups[1].push_back(g->allSlates[0]);

  received::dispatch(in::CardPacket{.currentGroup = 2});
  EXPECT_EQ(g->selfUser->getCurIdx(), 2);
  for (const auto& group : g->selfUser->groups) EXPECT_TRUE(group.empty());
  auto ask = peer.readPacket();
  ASSERT_TRUE(ask);
  // Offset 4 skips the length word and reads the message number of the request for the chests.
  EXPECT_EQ(LoopbackPeer::intAt(*ask, 4), 10001);

  // Groups with slates keep their places; a refused answer still asks.
  received::dispatch(in::CardPacket{.currentGroup = 1, .groups = {{{{7, 0, 3}}, {}, {}}}});
  ASSERT_EQ(g->selfUser->groups[0].size(), 1u);
  EXPECT_EQ(g->selfUser->groups[0][0].getSlateID(), 7);
  EXPECT_EQ(g->selfUser->groups[0][0].getPosRow(), 0);
  EXPECT_EQ(g->selfUser->groups[0][0].getPosColumn(), 3);
  received::dispatch(in::CardPacket{.code = 5});
  EXPECT_EQ(g->selfUser->groups[0].size(), 1u);
  // Two requests are waiting, one for the answer with slates and one for the refused answer.
  EXPECT_TRUE(peer.readPacket());
  EXPECT_TRUE(peer.readPacket());
}

TEST_F(AccountHandlersTest, MoneyRefreshPostsEventsOnlyForChangedCounters) {
  g->selfUser->setDiamond(30);
  g->selfUser->setGold(100);
  // Diamond is sent as the 30 already held, and jin and ran as the 0 a new player has, so only
  // gold and yin post. Mofen is stored, but none of the events listened to here reports it.
  received::dispatch(in::MoneyRefresh{
      .diamond = 30, .gold = 150, .jinCount = 0, .yinCount = 2, .ranCount = 0, .mofen = 7});
  EXPECT_EQ(events, (std::vector<std::string>{"GoldChange=150", "YinChange=2"}));
  EXPECT_EQ(g->selfUser->getMofen(), 7);
}

TEST_F(AccountHandlersTest, ExpRefreshChangesGoldWithoutEvents) {
  received::dispatch(in::ExpRefresh{.cups = 90, .gold = 555, .exp = 200});
  EXPECT_EQ(g->selfUser->getGold(), 555);
  EXPECT_EQ(g->selfUser->getHornor(), 90);
  // 200 falls exactly on a level boundary: it gives level 2 with nothing left over, not level 1
  // with 200.
  EXPECT_EQ(g->selfUser->getLevel(), 2);
  EXPECT_EQ(g->selfUser->getCurrentExp(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(AccountHandlersTest, AddNewCardMarksOnlyUnownedSlatesNew) {
  g->selfUser->ownedSlates.push_back(g->allSlates[4]);  // slate 5
  struct Case {
    int16_t id;
    bool isNew;
    size_t ownedAfter;
  };
  // Both cases run on the same player, so the order matters: slate 5 is owned already and leaves
  // one owned slate, then slate 9 joins it and makes two. newSlates holds only the slate of the
  // latest answer.
  for (Case c : {Case{5, false, 1}, Case{9, true, 2}}) {
    received::dispatch(in::AddNewCard{.slateId = c.id});
    ASSERT_EQ(g->newSlates.size(), 1u) << c.id;
    EXPECT_EQ(g->newSlates[0].getSlateID(), c.id);
    EXPECT_EQ(g->newSlates[0].getIsNew(), c.isNew);
    EXPECT_EQ(g->newSlates[0].getIsRedBoundingBox(), c.isNew);
    EXPECT_EQ(g->selfUser->ownedSlates.size(), c.ownedAfter);
  }
}

TEST_F(AccountHandlersTest, DrawCardMarksSlatesOwnedOrDrawnTwiceAndARefusalEmptiesTheList) {
  g->selfUser->ownedSlates.push_back(g->allSlates[4]);  // slate 5
  const auto outside = static_cast<int16_t>(g->allSlates.size() + 1);
  // Owned before, new, the same again in this answer, and two indices outside the table.
  received::dispatch(in::DrawCard{.cardIndexes = {5, 9, 0, 9, outside}});
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
  ASSERT_EQ(ids(g->newSlates), (std::vector<int>{5, 9, 9}));
  EXPECT_FALSE(g->newSlates[0].getIsNew());
  EXPECT_TRUE(g->newSlates[1].getIsNew());
  EXPECT_TRUE(g->newSlates[1].getIsRedBoundingBox());
  // The cards are handled in order: the first 9 joins the owned slates, so the second 9 is already
  // owned by the time it is looked at. It stays in newSlates but is not added to the owned slates
  // again.
  EXPECT_FALSE(g->newSlates[2].getIsNew());
  EXPECT_EQ(ids(g->selfUser->ownedSlates), (std::vector<int>{5, 9}));

  // A refused draw still releases the screen, with nothing to show.
  client()->hasResponse = false;
  received::dispatch(in::DrawCard{.code = 2});
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_TRUE(g->newSlates.empty());
  EXPECT_EQ(ids(g->selfUser->ownedSlates), (std::vector<int>{5, 9}));
}

TEST_F(AccountHandlersTest, TokenLoginAndNicknameRaiseTheFlagAsTheScreensExpect) {
  struct Case {
    int16_t code;
    int id;
    bool flag;
  };
  // A login with code 0 leaves the flag down, while either refusal raises it. The id and account
  // are kept whenever the player id is not 0, even with code 3; with id 0 the account stays empty
  // although the answer carries one.
  for (Case c : {Case{0, 12, false}, Case{3, 13, true}, Case{2, 0, true}}) {
    // A new GameGlobal for each case keeps an earlier id from satisfying the next check. The old
    // pointer is dead after this, so g must be fetched again.
    GameGlobal::destroyInstance();
    g = GameGlobal::getInstance();
    client()->hasResponse = false;
    received::dispatch(in::TokenLogin{.code = c.code, .playerId = c.id, .accountId = "acct"});
    EXPECT_EQ(g->selfUser->getUserID(), c.id) << c.code;
    EXPECT_EQ(g->sdkAccountId, c.id ? "acct" : "") << c.code;
    EXPECT_EQ(client()->hasResponse, c.flag) << c.code;
  }
  for (int16_t code : {0, 4}) {
    client()->hasResponse = false;
    in::NewPlayer answer;
    answer.code = code;
    received::dispatch(answer);
    // The nickname answer raises the flag only when refused; on success just isSuccess tells the
    // outcome.
    EXPECT_EQ(client()->hasResponse, code != 0);
    EXPECT_EQ(client()->isSuccess, code == 0);
  }
}

TEST_F(AccountHandlersTest, ChestStateFillsThreeSlots) {
  const int32_t now = 1'700'000'000;
  eng::Clock::set(now);
  in::TreasureOpenBox chests;
  chests.smallProgress = 5;
  chests.goldProgress = 2;
  chests.slots = {{{.type = 0}, {.type = 2}, {.type = 3, .unlockEnd = now + 90}}};
  received::dispatch(chests);
  // Released before the assertions, because a fatal one would leave the test early and this
  // fixture's TearDown does not reset the clock.
  eng::Clock::reset();
  ASSERT_EQ(g->boxList.size(), 3u);
  EXPECT_EQ(g->boxList[0].getType(), 0);
  EXPECT_EQ(g->boxList[0].getIndex(), 0);
  EXPECT_EQ(g->boxList[1].getIndex(), 2);
  EXPECT_EQ(g->boxList[1].getActive(), 0);
  EXPECT_EQ(g->boxList[2].getActive(), 1);
  // The packet carries an absolute end time and the box keeps the seconds left: now + 90 read with
  // the clock at now gives 90. A slot with an end time is active, while the one without is not.
  EXPECT_FLOAT_EQ(g->boxList[2].getTime(), 90);
  EXPECT_EQ(g->smallChestProgress, 5);
  EXPECT_EQ(g->goldChestProgress, 2);
  EXPECT_TRUE(client()->hasResponse);
}

// --- Bodies shorter than their layout -----------------------------------------------------

class ShortBodiesTest : public AccountHandlersTest {
 protected:
  // A player whose every field the answers below would change.
  void setUpPlayer() {
    // These values differ from those in the answers under test, so even a partly applied answer
    // shows in state(). A field added to a handler needs a value here and a place in state().
    DataUser& u = *g->selfUser;
    u.setUserID(40);
    u.setUserName("before");
    u.setDiamond(11);
    u.setGold(22);
    u.setHornor(33);
    u.setRanCount(1);
    u.setYinCount(1);
    u.setJinCount(1);
    u.setMofen(44);
    u.setLevel(5);
    u.setCurrentExp(6);
    u.setMatchTime(7);
    u.setCurIdx(3);
    u.ownedSlates = {g->allSlates[2]};
    u.groups = {std::vector<DataSlate>{g->allSlates[3]}, {}, {}};
    g->needGuide = false;
    g->sdkAccountId = "before";
    g->newSlates.clear();
    g->boxList.clear();
    g->smallChestProgress = 0;
    g->goldChestProgress = 0;
    // Cleared because the previous case's whole answer may have posted events, and state()
    // includes them.
    events.clear();
  }
  // Everything the answers write, as one text (a difference shows in the failure message).
  std::string state() const {
    // The SocketClient flags are not part of this text. A refused body may change them, so the
    // test checks them separately.
    const DataUser& u = *g->selfUser;
    std::ostringstream s;
    s << "id " << u.getUserID() << " name " << u.getUserName() << " account " << g->sdkAccountId
      << " diamond " << u.getDiamond() << " gold " << u.getGold() << " cups " << u.getHornor()
      << " tickets " << u.getRanCount() << u.getYinCount() << u.getJinCount() << " mofen "
      << u.getMofen() << " level " << u.getLevel() << " exp " << u.getCurrentExp() << " match "
      << u.getMatchTime() << " guide " << g->needGuide << " group " << u.getCurIdx() << " owned";
    for (int id : ids(u.ownedSlates)) s << ' ' << id;
    for (const auto& group : u.groups) {
      s << " |";
      for (const DataSlate& slate : group) {
        s << ' ' << slate.getSlateID() << '@' << slate.getPosRow() << ',' << slate.getPosColumn();
      }
    }
    s << " new";
    for (int id : ids(g->newSlates)) s << ' ' << id;
    s << " boxes " << g->boxList.size() << " chests " << g->smallChestProgress << ','
      << g->goldChestProgress << " events";
    for (const std::string& e : events) s << ' ' << e;
    return s.str();
  }
};

struct ShortCase {
  const char* name;
  // The packet without its length word, so its first four bytes are the message number.
  received::Bytes whole;
  bool raisesFlag;  // a refused body still releases the waiting screen
  bool checksCode;  // the success flag follows the status code
};

TEST_F(ShortBodiesTest, EveryPrefixOfAnAnswerIsRefusedAndChangesNothing) {
  in::Treasure chests;
  chests.smallProgress = 4;
  chests.slots[1] = {.type = 2, .unlockEnd = 1'700'000'000};
  const ShortCase cases[] = {
      {"token login", received::bytesOf(in::TokenLogin{.playerId = 12, .accountId = "acct"}), true,
       true},
      {"nickname", received::bytesOf(in::NewPlayer{}), true, true},
      {"player record",
       received::bytesOf(in::UserInfo{.diamond = 30, .exp = 650, .nickname = "小明"}), false, true},
      {"owned slates", received::bytesOf(in::AllCard{.slateIds = {5, 7}}), false, true},
      {"deck groups",
       received::bytesOf(in::CardPacket{.currentGroup = 2, .groups = {{{}, {{7, 0, 3}}, {}}}}),
       false, true},
      {"balances", received::bytesOf(in::MoneyRefresh{.gold = 150, .mofen = 7}), false, true},
      {"experience", received::bytesOf(in::ExpRefresh{.cups = 90, .gold = 555, .exp = 200}), false,
       false},
      {"granted slate", received::bytesOf(in::AddNewCard{.slateId = 9}), false, true},
      {"draw", received::bytesOf(in::DrawCard{.cardIndexes = {9, 11}}), true, true},
      {"group saved", received::bytesOf(in::SendGroupSlate{}), true, true},
      {"group changed", received::bytesOf(in::ActivePacket{}), true, true},
      {"chests", received::bytesOf(chests), true, true},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs for each case, since the whole answer dispatched at the end of the previous one has
    // changed the player.
    setUpPlayer();
    const std::string before = state();
    // Discards the lines logged so far, so the count after the loop covers this case alone.
    eng::LogCapture::takeNew();
    // From the message number alone up to one byte short of the whole packet.
    for (std::size_t n = 4; n < c.whole.size(); ++n) {
      SCOPED_TRACE(n);
      // Both flags start at the opposite of what a refusal sets, so a change can only come from
      // this dispatch.
      client()->hasResponse = false;
      client()->isSuccess = true;
      received::dispatch(received::Bytes(c.whole.begin(), c.whole.begin() + static_cast<long>(n)));
      EXPECT_EQ(state(), before);
      EXPECT_EQ(client()->hasResponse, c.raisesFlag);
      // The experience answer is the one case without a status code, so its refusal leaves
      // isSuccess true; the others turn it false.
      EXPECT_EQ(client()->isSuccess, !c.checksCode);
    }
    const std::vector<std::string> lines = eng::LogCapture::takeNew();
    // Each prefix must log one line. Lengths run from 4 to one below the full size, so a packet of
    // 10 bytes gives the 6 lines for 4 to 9.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              return line.find("shorter than its layout") != std::string::npos;
                            }),
              static_cast<long>(c.whole.size() - 4));
    // The whole answer is taken.
    client()->hasResponse = false;
    client()->isSuccess = true;
    received::dispatch(c.whole);
    // Not every whole answer changes the state: a successful nickname only leaves hasResponse down
    // where its prefixes raised it. Any one difference from the refused outcome is therefore
    // enough.
    EXPECT_TRUE(state() != before || client()->hasResponse != c.raisesFlag ||
                client()->isSuccess != !c.checksCode);
  }
}

}  // namespace
