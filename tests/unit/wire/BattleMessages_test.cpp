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

TEST(BattleMessagesTest, TooManyClaimsNeverMakeAPacket) {
  out::SendBattle message;
  message.claims.resize(600);  // 2400 bytes of cells: past 2048
  EXPECT_TRUE(encodeRequest(message, 25).finish().empty());
  message.claims.resize(40000);  // more than a short count can say
  EXPECT_TRUE(encodeRequest(message, 25).finish().empty());
}

}  // namespace
}  // namespace wire::msg
