#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MessageTesting.h"
#include "wire/messages/Battle.h"

namespace wire::msg {
namespace {

using testing::Bytes;

BattleMove sampleMove() {
  BattleMove move;
  move.opponentId = 26;
  move.slateId = 7;
  move.anchor = {3, 4};
  move.claims = {{5, 4}, {3, 6}};
  move.recycledIds = {12};
  return move;
}

// Player 25 lays slate 7 at (3, 4), claims (5, 4) and (3, 6), covers player 26's slate 12.
const Bytes kSendBattleGolden = {
    0x24, 0x00, 0x00, 0x00, 0x77, 0x17, 0x00, 0x00,              // length 36, number 6007
    0x19, 0x00, 0x00, 0x00, 0x1a, 0x00, 0x00, 0x00,              // player 25, opponent 26
    0x07, 0x00, 0x03, 0x00, 0x04, 0x00,                          // slate 7 at row 3, column 4
    0x02, 0x00, 0x05, 0x00, 0x04, 0x00, 0x03, 0x00, 0x06, 0x00,  // two claims
    0x01, 0x00, 0x0c, 0x00,                                      // one covered slate: 12
};

TEST(BattleMessagesTest, SendBattleMatchesItsGoldenBytes) {
  out::SendBattle message;
  static_cast<BattleMove&>(message) = sampleMove();
  Writer packet = encodeRequest(message, 25);
  testing::expectPacket(packet, kSendBattleGolden);

  std::int32_t sender = 0;
  auto back = decode<out::SendBattle>(testing::framed(kSendBattleGolden), &sender);
  ASSERT_TRUE(back);
  EXPECT_EQ(sender, 25);
  EXPECT_EQ(static_cast<const BattleMove&>(*back), sampleMove());
}

TEST(BattleMessagesTest, BattleCarriesTheMoversRequest) {
  in::Battle message{25, sampleMove()};
  Writer packet = encodeAnswer(message);
  Bytes expected = kSendBattleGolden;
  // The same length: the mover's id stands where the player id stood.
  expected[4] = 0x78;  // number 6008
  testing::expectPacket(packet, expected);
  testing::roundTripsAndRefusesEveryPrefix(message);
}

TEST(BattleMessagesTest, HostileCountsAreRefused) {
  // Claim counts that are negative or promise more cells than the body holds.
  for (std::int16_t count : {std::int16_t{-1}, std::int16_t{3}, std::int16_t{32767}}) {
    Bytes body = testing::framed(kSendBattleGolden);
    body[18] = static_cast<std::uint8_t>(count & 0xff);
    body[19] = static_cast<std::uint8_t>((count >> 8) & 0xff);
    body.resize(20 + 8);  // the two cells, no covered list
    EXPECT_FALSE(decode<out::SendBattle>(body)) << count;
  }
}

TEST(BattleMessagesTest, EveryMessageRoundTripsAndRefusesEveryPrefix) {
  out::SendBattle move;
  static_cast<BattleMove&>(move) = sampleMove();
  out::Recovery recovery;
  static_cast<BlockRecycle&>(recovery) = {26, 118, {{0, 0}, {12, 9}, {-1, 3}}};
  testing::roundTripEach(
      out::SearchBattle{}, out::CancelBattle{}, move,
      out::TurnOver{.opponentId = 26,
                    .room = 118,
                    .groundPower = -2,
                    .selfBlocks = 12,
                    .oppoBlocks = 9,
                    .digest = "cf6f6da905b1ffd95df13e3a36a2ecde"},
      recovery, out::BattleLose{.opponentId = 0, .room = 118, .outcome = 3},
      out::BotCardPacket{.room = 118, .round = 11, .slates = {{32, 0, 0}, {-5, 2, 8}}},
      in::Searching{.code = 0,
                    .opponentId = 26,
                    .room = 118,
                    .cups = -40,
                    .first = 1,
                    .groundPower = 3,
                    .name = "小明"},
      in::Searching{.code = 3, .room = 119, .cups = 250, .name = "机器人"},
      in::Searching{.code = 2}, in::CancelSearching{{1}}, in::Battle{25, sampleMove()},
      in::ChangeTurn{.code = 0, .groundPower = -1},
      in::Recycle{.moverId = 25, .recycle = {26, 118, {{4, 4}, {5, 6}}}},
      in::BattleResults{.code = 0, .cups = -12, .exp = 30, .gold = 150, .outcome = 2});
}

TEST(BattleMessagesTest, ASearchByPlayer25IsTwelveBytes) {
  Writer packet = encodeRequest(out::SearchBattle{}, 25);
  testing::expectPacket(packet, {0x0c, 0, 0, 0, 0x71, 0x17, 0, 0, 0x19, 0, 0, 0});
}

TEST(BattleMessagesTest, TheBotsMatchCarriesNoOpponentId) {
  // 6002 code 3: room, cups, name; the fields of a player match stay unsent.
  EXPECT_EQ(testing::framedPacket(in::Searching{
                .code = 3, .opponentId = 26, .room = 7, .cups = 1, .first = 1, .name = "b"}),
            (Bytes{0x72, 0x17, 0, 0, 3, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'b'}));
}

TEST(BattleMessagesTest, TheTurnEndDigestCoversTheSendersValues) {
  // Player 25 ends round 4 against player 31 in room 7 with power 3, 12 blocks to 9.
  const out::TurnOver turn{
      .opponentId = 31, .room = 7, .groundPower = 3, .selfBlocks = 12, .oppoBlocks = 9};
  EXPECT_EQ(turn.expectedDigest(25, 4, "abcdef"), "cf6f6da905b1ffd95df13e3a36a2ecde");
  EXPECT_NE(turn.expectedDigest(25, 5, "abcdef"), turn.expectedDigest(25, 4, "abcdef"));
}

TEST(BattleMessagesTest, HostileCountsOfTheOtherListsAreRefused) {
  out::Recovery recovery;
  static_cast<BlockRecycle&>(recovery) = {26, 118, {{0, 0}, {12, 9}}};
  testing::refusesHostileCounts(recovery, 16, 2);
  testing::refusesHostileCounts(in::Recycle{25, {26, 118, {{4, 4}}}}, 16, 1);
  testing::refusesHostileCounts(out::BotCardPacket{.room = 1, .round = 2, .slates = {{3, 0, 0}}},
                                14, 1);
  // The covered slates of a move, after its two claims.
  out::SendBattle move;
  static_cast<BattleMove&>(move) = sampleMove();
  testing::refusesHostileCounts(move, 28, 1);
}

TEST(BattleMessagesTest, TooManyClaimsNeverMakeAPacket) {
  out::SendBattle message;
  message.claims.resize(600);  // 2400 bytes of cells: past 2048
  EXPECT_TRUE(encodeRequest(message, 25).finish().empty());
  message.claims.resize(40000);  // more than a short count can say
  EXPECT_TRUE(encodeRequest(message, 25).finish().empty());
}

}  // namespace
}  // namespace wire::msg
