/*
 * Encodes reward requests (out) and answers (in) and checks that they decode to the same values,
 * while fixed byte sequences pin field widths and signs. sampleChests() feeds both the round trip
 * and the golden-byte test, so a change to its values must be carried into the expected bytes.
 * Tables without a row count are checked separately from the other messages.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "MessageTesting.h"
#include "wire/messages/Reward.h"

namespace wire::msg {
namespace {

using testing::Bytes;

// A gold chest unlocking until 1700000000 in slot 1, slot 2 empty, a silver one waiting in 3.
ChestState sampleChests() {
  return {.code = 0,
          .smallProgress = 3,
          .goldProgress = -1,
          .slots = {{{3, 1700000000, 0}, {0, 0, 0}, {2, 0, -7}}}};
}

TEST(RewardMessagesTest, EveryMessageRoundTripsAndRefusesEveryPrefix) {
  in::Treasure treasure;
  static_cast<ChestState&>(treasure) = sampleChests();
  in::TreasureGetBox gotBox;
  static_cast<ChestState&>(gotBox) = sampleChests();
  in::TreasureFinishBox refused;
  refused.code = 2;
  testing::roundTripEach(out::ShopDrawSlate{11}, out::GetHonorData{}, out::GetDayData{},
                         out::FinishHonor{.achievementId = 12, .stage = 3}, out::FinishDay{-4},
                         out::GetTreasure{}, out::GetBox{3}, out::OpenBox{{1}}, out::TimeUp{{3}},
                         out::FinishBox{.slot = 2, .diamondCost = -30},
                         in::DrawCard{.code = 0, .cardIndexes = {5, 75, -1, 5}},
                         in::DrawCard{.code = 1}, in::GetAchieve{.code = 3}, in::AchieveReward{{0}},
                         in::DailyReward{{-2}}, treasure, gotBox, in::TreasureOpenBox{},
                         in::TreasureTimeUp{}, refused);
}

TEST(RewardMessagesTest, TableRowsRunToTheEndOfTheBody) {
  // Two daily rows make 4 + 2 + 12 = 18 bytes, and the first 12 of them are a valid one-row table.
  // A cut between rows therefore decodes, which the every-prefix check above would not accept.
  testing::roundTripsAndRefusesEveryPartialRow(
      in::GetAchieve{.code = 0, .rows = {{1, 2, 30}, {2, -1, 0}, {3, 5, 12}}});
  testing::roundTripsAndRefusesEveryPartialRow(
      in::GetDailyAchieve{.code = 0, .rows = {{1, 2, 3}, {2, 65535, 0}}});
  // The daily rows follow a refusing code too.
  testing::roundTripsAndRefusesEveryPartialRow(in::GetDailyAchieve{.code = 1, .rows = {{7, 1, 1}}});
  testing::roundTripsAndRefusesEveryPartialRow(in::GetAchieve{.code = 0});
}

TEST(RewardMessagesTest, ADailyTaskStatusReadsUnsigned) {
  // Number 9004, code 0, then one row of three shorts. Read as signed, the status 0xffff would
  // come out as -1.
  const Bytes body = {0x2c, 0x23, 0, 0, 0, 0, 4, 0, 0xff, 0xff, 9, 0};
  std::optional<in::GetDailyAchieve> tasks = decode<in::GetDailyAchieve>(body);
  ASSERT_TRUE(tasks);
  ASSERT_EQ(tasks->rows.size(), 1u);
  EXPECT_EQ(tasks->rows[0].status, 65535);
  EXPECT_EQ(tasks->rows[0].count, 9);
}

TEST(RewardMessagesTest, TheChestStateMatchesItsGoldenBytes) {
  in::TreasureOpenBox opened;
  static_cast<ChestState&>(opened) = sampleChests();
  Writer packet = encodeAnswer(opened);
  // 38 = length 4, number 4, code 2, progress 2 + 2, and three slots of 8 bytes (short, int,
  // short).
  testing::expectPacket(packet, {38, 0, 0,    0,    0x16, 0x27, 0,    0,       // 10006
                                 0,  0, 3,    0,    0xff, 0xff,                // code, progress
                                 3,  0, 0x00, 0xf1, 0x53, 0x65, 0,    0,       // slot 1
                                 0,  0, 0,    0,    0,    0,    0,    0,       // slot 2
                                 2,  0, 0,    0,    0,    0,    0xf9, 0xff});  // slot 3
}

TEST(RewardMessagesTest, HostileCountsAreRefused) {
  // The count sits at byte 6, after the number (4) and code (2); the length word is not counted.
  testing::refusesHostileCounts(in::DrawCard{.code = 0, .cardIndexes = {5, 6, 7}}, 6, 3);
}

}  // namespace
}  // namespace wire::msg
