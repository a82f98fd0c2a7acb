// The opponent's move (6008) decoded into the running battle's model and GameGlobal's mirrors,
// and every packet that cannot be one refused without a change; the answer to a cancelled
// search (6006); short bodies of the other battle answers refused; a search answered with no
// match ending on the home page.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "AppScreenFixture.h"
#include "ReceivedPacket.h"
#include "SceneGameFixture.h"
#include "battlewire/MoveWire.h"
#include "net/CEncodeDecode.h"
#include "rules/Recycle.h"
#include "wire/Message.h"
#include "wire/messages/Battle.h"

namespace {

using received::Bytes;
using S = rules::BlockState;

// Every test here starts inside a battle that player 31 opens against the local player 25, so a
// 6008 from 31 is a move the model can take at once. Tests that need another start change
// GameGlobal and call startBattle again.
class BattleHandlersTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    GameGlobal* g = global();
    g->readSlates();
    // Slate 12 is reached below as index 11. The assertion ends SetUp before a list that is too
    // short could be indexed past its end.
    ASSERT_GE(g->allSlates.size(), 20u);
    // Slate 12 as a 1 x 1 spell of fire, for the opponent who moves first.
    DataSlate& spell = g->allSlates[11];
    spell.setSlateType(SLATE_SPELL);
    spell.setRow(1);
    spell.setColumn(1);
    spell.setSlateAttribute(ATTR_FIRE);
    spell.setAttributeID(ATTR_FIRE);
    g->selfUser->setUserID(25);
    g->oppoUser.setUserID(31);
    // The first camp is set before startBattle, and a test that wants the local player to lead has
    // to set it and start the battle anew.
    g->firstCamp = CAMP_OPPO;
    g->startBattle();
  }

  // The 6008 of the opponent's slate 12 at (4, 4) with claims, covering own slates.
  static Bytes packet(std::int32_t mover = 31, std::vector<int> covered = {}) {
    // Of the two claims, (4, 5) lies on the board and (13, 0) does not, so one packet shows both
    // what the model takes and what it skips.
    return received::bytesOf(wire::msg::in::Battle{
        mover, battlewire::toSendBattle({12, {4, 4}, {{4, 5}, {13, 0}}, std::move(covered)}, 25)});
  }
  static void receive(const Bytes& body) { received::dispatch(body); }
};

TEST_F(BattleHandlersTest, TheOpponentsMoveGoesOnTheModelAndItsMirrors) {
  GameGlobal* g = global();
  // An id already in the list shows that the covered slates 7 and 8 are appended: {3} becomes {3,
  // 7, 8}.
  g->recycledIds = {3};
  receive(packet(31, {7, 8}));
  const rules::BattleView& view = g->battle()->view();
  EXPECT_EQ(*view.board.find({4, 4}), (rules::Block{S::kOppoHold, ATTR_FIRE}));
  EXPECT_EQ(*view.board.find({4, 5}), (rules::Block{S::kOppoHold, ATTR_FIRE}));
  EXPECT_TRUE(view.oppoPlaced.empty()) << "a spell does not stay";
  EXPECT_TRUE(SocketClient::getInstance()->hasResponse);
  EXPECT_EQ(g->battlePhase, BattlePhase::kMoveArrived);
  EXPECT_EQ(g->lastMove.getUserID(), 31);
  EXPECT_EQ(g->lastMove.getSlateID(), 12);
  EXPECT_EQ(g->lastMove.getSlateRow(), 4);
  EXPECT_EQ(g->lastMove.getSlateColumn(), 4);
  // The claim off the board travels on; the model skipped it.
  EXPECT_EQ(g->claimPositions, (std::vector<eng::Vec2>{{4, 5}, {13, 0}}));
  EXPECT_EQ(g->recycledIds, (std::vector<int>{3, 7, 8}));
  EXPECT_TRUE(g->countsDirty);
}

TEST_F(BattleHandlersTest, APacketThatCannotBeAMoveChangesNothing) {
  GameGlobal* g = global();
  // Held by value, so it keeps the state from before the packets and can be compared with the live
  // view after them.
  const rules::BattleView before = g->battle()->view();
  const Bytes whole = packet();
  // The first four bytes are the message number, so the cuts run from a number with no body at all
  // to a packet one byte short of whole.
  for (std::size_t n = 4; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    receive(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
  }
  EXPECT_TRUE(logHas("shorter than its layout"));
  Bytes hostile = whole;
  // Four bytes of number, two ids of four bytes and three shorts put the claim count at bytes 18
  // and 19, low byte first. It was 2, so this high byte makes it 0x4002, far more cells than the
  // body holds.
  hostile[19] = 0x40;  // the claim count: 16386 cells
  receive(hostile);
  // Complete and well formed; only the mover's id is wrong, so the refusal has to come from
  // comparing it with the opponent's.
  receive(packet(32));
  EXPECT_TRUE(logHas("not the opponent 31"));

  // One check serves all the refused packets: the test resets nothing between them, so it looks at
  // what they left behind together.
  EXPECT_EQ(g->battle()->view(), before);
  EXPECT_FALSE(SocketClient::getInstance()->hasResponse);
  EXPECT_EQ(g->battlePhase, BattlePhase::kNone);
  EXPECT_TRUE(g->claimPositions.empty());
  EXPECT_FALSE(g->countsDirty);

  // With no battle running there is nothing to lay the move on.
  g->DataReset();
  receive(whole);
  EXPECT_FALSE(SocketClient::getInstance()->hasResponse);
  EXPECT_TRUE(logHas("no battle running"));
}

TEST_F(BattleHandlersTest, OnlyAConfirmedCancelReleasesTheSearch) {
  struct Case {
    const char* name;
    Bytes packet;
    bool released;
  };
  // A default message carries status 0, the confirmation. The third case drops its last byte and
  // leaves one byte of a two-byte code.
  const Bytes cancelled = received::bytesOf(wire::msg::in::CancelSearching{});
  const Case cases[] = {
      {"cancelled", cancelled, true},
      {"no search stood", received::bytesOf(wire::msg::in::CancelSearching{{.code = 1}}), false},
      {"half a status code", Bytes(cancelled.begin(), cancelled.end() - 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    global()->searchCancelled = 0;
    SocketClient::getInstance()->hasResponse = false;
    // Preset to the opposite of what is expected, so a handler that leaves the flag alone fails in
    // each case. A refused or cut answer must therefore set it to false itself.
    SocketClient::getInstance()->isSuccess = !c.released;
    receive(c.packet);
    EXPECT_EQ(global()->searchCancelled, c.released ? 1 : 0);
    EXPECT_EQ(SocketClient::getInstance()->hasResponse, c.released);
    EXPECT_EQ(SocketClient::getInstance()->isSuccess, c.released);
  }
}

}  // namespace

namespace {

// Puts the message number in front of a body built by hand, as four bytes with the lowest first:
// 6014 is 0x177E and becomes 7E 17 00 00.
Bytes numbered(std::int32_t number, const Bytes& body) {
  Bytes out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST_F(BattleHandlersTest, EveryShortBodyOfTheTurnMatchAndResultAnswersIsRefused) {
  using Peer = testsupport::LoopbackPeer;
  // Sixteen bytes: a status short, three ints of which the first is the cups, and the outcome as a
  // short, where 3 reads as a draw.
  Bytes results;
  Peer::putShort(results, 0);
  for (int v : {12, 30, 50}) Peer::putInt(results, v);
  Peer::putShort(results, 3);
  Bytes turn;
  Peer::putShort(turn, 0);
  Peer::putShort(turn, 6);
  Bytes bot;
  Peer::putShort(bot, 3);
  Peer::putInt(bot, 7);
  Peer::putInt(bot, 1200);
  Peer::putString(bot, "bot");
  struct Case {
    std::int32_t number;
    Bytes body;
  };
  for (const Case& c : {Case{6014, results}, Case{6010, turn}, Case{6002, bot}}) {
    // The bound leaves out the full length, so no complete body is sent in this loop. At n = 0 the
    // packet is the number alone.
    for (std::size_t n = 0; n < c.body.size(); ++n) {
      SCOPED_TRACE(testing::Message() << c.number << " cut to " << n);
      GameGlobal* g = global();
      // The phase and the response flag are put back for each cut, so a body that is wrongly taken
      // is reported under its own length.
      g->battlePhase = BattlePhase::kNone;
      SocketClient::getInstance()->hasResponse = false;
      receive(numbered(c.number, Bytes(c.body.begin(), c.body.begin() + static_cast<long>(n))));
      EXPECT_FALSE(SocketClient::getInstance()->hasResponse);
      EXPECT_EQ(g->battlePhase, BattlePhase::kNone);
      EXPECT_FALSE(g->isBotBattle);
    }
  }
  // Whole, they are taken; a drawn battle reads as "draw".
  receive(numbered(6014, results));
  EXPECT_EQ(global()->battlePhase, BattlePhase::kResults);
  EXPECT_EQ(global()->battleResult.getResult(), "draw");
  EXPECT_EQ(global()->battleResult.getCups(), 12);
  receive(numbered(6002, bot));
  EXPECT_TRUE(global()->isBotBattle);
  EXPECT_TRUE(global()->matchReady);
  // The 6002 body holds two shorts' worth of status, two ints and a name but no slates, so these
  // fourteen are supplied on the client's side.
  EXPECT_EQ(global()->botSlates.size(), 14u);
}

TEST_F(BattleHandlersTest, TheMatchCountStopsAtTheLargestIntInsteadOfWrapping) {
  Bytes results;
  testsupport::LoopbackPeer::putShort(results, 0);
  for (int v : {12, 30, 50}) testsupport::LoopbackPeer::putInt(results, v);
  testsupport::LoopbackPeer::putShort(results, 1);
  // From one below the limit a win takes the count exactly to it. From the limit itself a plain
  // increment would overflow a signed int, which is undefined behaviour, so the count has to stay
  // put.
  for (int start : {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}) {
    global()->selfUser->setMatchTime(start);
    receive(numbered(6014, results));
    EXPECT_EQ(global()->selfUser->getMatchTime(), std::numeric_limits<int>::max()) << start;
  }
}

}  // namespace

namespace {

TEST_F(BattleHandlersTest, EveryShortBodyOfACancelOrARecycleIsRefused) {
  using Peer = testsupport::LoopbackPeer;
  GameGlobal* g = global();
  // The local player moved first, so the opponent's recycle is one this board can take.
  g->firstCamp = CAMP_SELF;
  // SetUp already began a battle led by the opponent; this second start replaces it with one that
  // uses the new first camp.
  g->startBattle();
  // The cells are rolled from this very board, so the whole packet is one it can accept. An empty
  // roll would leave the final loop with nothing to check.
  const std::vector<rules::Cell> free = rules::rollRecycle(g->battle()->view().board);
  ASSERT_FALSE(free.empty());
  Bytes recycle;
  for (int v : {31, 25, 7}) Peer::putInt(recycle, v);
  // The count precedes the row and column pairs. With n cells the body is 12 + 2 + 4n bytes, and
  // the cuts fall inside the ids, the count and the pairs alike.
  Peer::putShort(recycle, static_cast<std::int16_t>(free.size()));
  for (const rules::Cell& c : free) {
    Peer::putShort(recycle, static_cast<std::int16_t>(c.row));
    Peer::putShort(recycle, static_cast<std::int16_t>(c.column));
  }
  Bytes cancel;
  Peer::putShort(cancel, 0);
  const rules::BattleView before = g->battle()->view();
  struct Case {
    std::int32_t number;
    Bytes body;
  };
  for (const Case& c : {Case{6006, cancel}, Case{6012, recycle}}) {
    for (std::size_t n = 0; n < c.body.size(); ++n) {
      SCOPED_TRACE(testing::Message() << c.number << " cut to " << n);
      receive(numbered(c.number, Bytes(c.body.begin(), c.body.begin() + static_cast<long>(n))));
      EXPECT_FALSE(SocketClient::getInstance()->hasResponse);
      EXPECT_EQ(g->searchCancelled, 0);
      EXPECT_EQ(g->battle()->view(), before);
    }
  }
  // Whole, they are taken.
  receive(numbered(6006, cancel));
  EXPECT_EQ(g->searchCancelled, 1);
  receive(numbered(6012, recycle));
  for (const rules::Cell& c : free) {
    EXPECT_EQ(g->battle()->view().board.find(c)->state, S::kRecycled);
  }
}

// The home page's search, answered by the server.
class SearchAnswerTest : public SceneGameFixture {
 protected:
  void SetUp() override {
    SceneGameFixture::SetUp();
    openHomePage();
  }
};

TEST_F(SearchAnswerTest, AnAnswerThatIsNoMatchEndsTheSearchOnTheHomePage) {
  GameGlobal* g = global();
  g->inBattle = 0;
  for (std::int16_t answerCode : {1, 2, 4, -1}) {
    SCOPED_TRACE(answerCode);
    // Cleared in every round, or a line logged for an earlier code would satisfy the log checks of
    // this one.
    eng::LogCapture::clear();
    ASSERT_TRUE(eng::input::tapNode(home_->getBattleButton()));
    request(6001);
    ASSERT_TRUE(home_->isSearching());
    answer(6002, code(answerCode));
    // The word rises for a second while the search poll (once a second) winds the search up.
    bool popped = false;
    // The label is looked for on each check and a sighting is remembered, because the word may
    // already be gone when the search ends.
    ASSERT_TRUE(stepUntil([&] {
      popped = popped || labelWith("匹配失败，请重新开始") != nullptr;
      return !home_->isSearching();
    }));
    step();
    EXPECT_EQ(runningType(), "Scene") << "no battle opened";
    EXPECT_EQ(ofType(running(), "LayerLoad"), nullptr) << "the search screen is gone";
    EXPECT_TRUE(popped) << "the player is told";
    EXPECT_FALSE(g->matchReady);
    EXPECT_EQ(g->inBattle, 0) << "leaving the app now would give up a battle never begun";
    EXPECT_TRUE(logHas("SceneGame did not open"));
    EXPECT_FALSE(logHas("not part of this build"));
    // A label left over from this round would be found in the next and count as its pop-up.
    steps(120);  // the pop-up goes
  }

  // A match in a build without the battle scene says so instead.
  MenuScreens::battleScene() = nullptr;
  // The rounds above logged "SceneGame did not open"; without clearing, the last check below would
  // find that old line.
  eng::LogCapture::clear();
  ASSERT_TRUE(eng::input::tapNode(home_->getBattleButton()));
  request(6001);
  answer(6002, botMatch());
  ASSERT_TRUE(stepUntil([this] { return !home_->isSearching(); }));
  EXPECT_TRUE(logHas("SceneGame is not part of this build"));
  EXPECT_FALSE(logHas("SceneGame did not open"));
}

}  // namespace
