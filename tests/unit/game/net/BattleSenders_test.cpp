// The battle's requests on the wire, against a loopback peer: the laid slate with its claims
// and covered slates (from GameGlobal, or as the battle model hands it over), the outcome from
// the counts, and the loss sent when the app goes to the background in a battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "wire/messages/Battle.h"
#include "wiring/AppDelegate.h"

namespace {

using testsupport::LoopbackPeer;

// Each test talks over a real connection to a peer on this machine, so it compares the exact bytes
// sent. Player 25 faces 31 in room 7, and those numbers come back in the expected packets.
class BattleSendersTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
    runPlainScene();
    global()->selfUser->setUserID(25);
    global()->oppoUser.setUserID(31);
    global()->oppoUser.setRoomNum(7);
    ASSERT_EQ(SocketClient::getInstance()->connectServer("127.0.0.1",
                                                         static_cast<unsigned short>(peer_.port())),
              1);
    ASSERT_TRUE(peer_.accept());
    // A return of 1 from connectServer is not enough to start sending: the peer has to accept, and
    // the client has to report itself connected while frames are stepped.
    ASSERT_TRUE(stepUntil([] { return SocketClient::getInstance()->isConnected(); }));
  }

  // Writes all ints before all shorts, the order both 6007 and 6013 use. For example {25, 31, 7}
  // and {2} give 12 + 2 = 14 bytes.
  static std::vector<uint8_t> body(std::vector<int32_t> ints, std::vector<int16_t> shorts) {
    std::vector<uint8_t> out;
    for (int32_t v : ints) LoopbackPeer::putInt(out, v);
    for (int16_t v : shorts) LoopbackPeer::putShort(out, v);
    return out;
  }

  LoopbackPeer peer_;
};

TEST_F(BattleSendersTest, ALaidSlateTravelsWithItsClaimsAndCoveredSlates) {
  DataSlate slate;
  slate.setSlateID(14);
  slate.setPosRow(6);
  slate.setPosColumn(4);
  // The 99 does not travel; the packet carries 31, the id held by oppoUser.
  SocketClient::getInstance()->sendBattle(99, slate);
  auto bare = peer_.readPacket();
  ASSERT_TRUE(bare);
  // After the sender's id: an int, three shorts and two zero counts.
  EXPECT_EQ(bare->size(), 12u + 14u);
  // Two ids take eight bytes and five shorts ten; with eight for length and number that is the 26
  // checked above. Empty lists still send their zero counts.
  EXPECT_EQ(*bare, LoopbackPeer::packet(6007, body({25, 31}, {14, 6, 4, 0, 0})));

  // Each list goes out as its count and then its entries: 2, 6, 3, 12, 9 for the claims and 2, 60,
  // 61 for the covered slates.
  global()->claimPositions = {{6, 3}, {12, 9}};
  global()->recycledIds = {60, 61};
  SocketClient::getInstance()->sendBattle(99, slate);
  auto full = peer_.readPacket();
  ASSERT_TRUE(full);
  EXPECT_EQ(*full,
            LoopbackPeer::packet(6007, body({25, 31}, {14, 6, 4, 2, 6, 3, 12, 9, 2, 60, 61})));
}

TEST_F(BattleSendersTest, TheModelsMoveGoesOutAsItsMessageEncodesIt) {
  wire::msg::out::SendBattle move;
  move.opponentId = 31;
  move.slateId = 7;
  move.anchor = {3, 4};
  move.claims = {{5, 4}, {3, 6}};
  move.recycledIds = {12};
  SocketClient::getInstance()->sendBattle(move);
  auto packet = peer_.readPacket();
  ASSERT_TRUE(packet);
  // The message already names the opponent, so the sender's own id, 25, is all that the encoder
  // needs besides it.
  wire::Writer expected = wire::msg::encodeRequest(move, 25);
  const std::span<const std::uint8_t> bytes = expected.finish();
  EXPECT_EQ(*packet, std::vector<uint8_t>(bytes.begin(), bytes.end()));

  // A move too large for one packet is never sent.
  move.claims.resize(600);
  SocketClient::getInstance()->sendBattle(move);
  EXPECT_TRUE(peer_.quietFor(0.3));
  EXPECT_TRUE(logHas("too large"));
}

TEST_F(BattleSendersTest, TheOutcomeComesFromTheCounts) {
  struct Case {
    const char* name;
    int self, oppo;
    bool surrender;
    int16_t code;
  };
  const std::vector<Case> cases = {
      {"more blocks wins", 50, 31, false, 1},        {"fewer blocks loses", 20, 50, false, 2},
      {"equal counts draw", 40, 40, false, 3},       {"surrender loses when ahead", 50, 3, true, 2},
      {"surrender loses when equal", 0, 0, true, 2},
  };
  // Surrender is decided before the counts: 50 against 3 would be a win, code 1, yet sends 2. The
  // 7 in each packet is the room number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    global()->selfBlocks = c.self;
    global()->oppoBlocks = c.oppo;
    SocketClient::getInstance()->battleLose(c.surrender);
    auto packet = peer_.readPacket();
    ASSERT_TRUE(packet);
    EXPECT_EQ(*packet, LoopbackPeer::packet(6013, body({25, 31, 7}, {c.code})));
  }
}

TEST_F(BattleSendersTest, LeavingForTheBackgroundLosesOnlyInABattle) {
  AppDelegate app;
  // By the counts this would be a win, so the code 2 expected at the end can come only from
  // leaving being treated as a loss.
  global()->selfBlocks = 40;
  global()->oppoBlocks = 2;
  global()->inBattle = 0;
  app.applicationDidEnterBackground();
  EXPECT_TRUE(peer_.quietFor(0.3));
  app.applicationWillEnterForeground();

  global()->inBattle = 1;
  app.applicationDidEnterBackground();
  auto packet = peer_.readPacket();
  ASSERT_TRUE(packet);
  EXPECT_EQ(*packet, LoopbackPeer::packet(6013, body({25, 31, 7}, {2})));
}

}  // namespace
