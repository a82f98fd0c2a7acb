/*
 * Checks the account messages at the byte level, through the helpers shared by the message tests.
 * Sample values are encoded and decoded back, and selected packets are compared with bytes written
 * out by hand. Damaged packets, cut short or with a false list count, must fail to decode.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MessageTesting.h"
#include "wire/messages/Account.h"

namespace wire::msg {
namespace {

using testing::Bytes;

TEST(AccountMessagesTest, EveryMessageRoundTripsAndRefusesEveryPrefix) {
  // The empty middle group still takes up a count of its own, and the slate id -1 checks that
  // negative ids survive the trip.
  const DeckGroups groups = {{{{5, 0, 0}, {75, 0, 1}}, {}, {{-1, 3, 8}}}};
  // Samples with a refusing code leave their other fields at the defaults: those fields are not
  // sent, so a value set here would be missing after decoding and break the equality check.
  testing::roundTripEach(
      out::CommitNickName{"小明"}, out::SendToken{"alice.3f9a"}, out::ResumeSession{"小明.00"},
      out::ResumeSession{"小明.00", 7}, out::Guide{},
      out::SendGroupSlate{.group = 2,
                          .slates = {{7, 0, 3}, {-1, 3, 8}},
                          .digest = "69daed9a6fed468d5caa5610eefffafa"},
      out::ChangeGroup{-2}, in::NewPlayer{{4}},
      in::TokenLogin{.code = 0, .playerId = 25, .accountId = "alice"},
      in::TokenLogin{.code = 3, .playerId = -26, .accountId = "小明"}, in::TokenLogin{.code = 1},
      in::ResumeRefused{{2}},
      in::UserInfo{.code = 0,
                   .diamond = 100,
                   .gold = 1000,
                   .cups = -3,
                   .ranCount = 3,
                   .yinCount = 1,
                   .jinCount = 0,
                   .mofen = 10,
                   .exp = 1999,
                   .matchTime = 7,
                   .tutorialDone = 1,
                   .nickname = "龙龙"},
      in::UserInfo{.code = 5}, in::AllCard{.code = 0, .slateIds = {5, 75, -1}},
      in::AllCard{.code = 2}, in::CardPacket{.code = 0, .currentGroup = 2, .groups = groups},
      in::CardPacket{.code = 1},
      in::MoneyRefresh{.code = 0,
                       .diamond = 1,
                       .gold = 2,
                       .jinCount = 3,
                       .yinCount = 4,
                       .ranCount = 5,
                       .mofen = -6},
      in::MoneyRefresh{.code = 3},
      in::ExpRefresh{.unused = -1, .cups = 12, .gold = 3400, .exp = 200},
      in::AddNewCard{.code = 0, .slateId = 107}, in::AddNewCard{.code = 1}, in::MailDotOnMenu{},
      in::SendGroupSlate{{5}}, in::ActivePacket{{-1}});
}

TEST(AccountMessagesTest, GroupSaveOfPlayer25MatchesItsGoldenBytes) {
  // Player 25 saves group 2 with the single slate 7 at row 0, column 3: the digest text is
  // "2521703".
  out::SendGroupSlate save{.group = 2, .slates = {{7, 0, 3}}};
  // The message holds no player id, so the digest needs it passed in; it must be the id given to
  // encodeRequest below.
  save.digest = save.expectedDigest(25);
  EXPECT_EQ(save.digest, "69daed9a6fed468d5caa5610eefffafa");
  // The length word counts itself: 12 bytes of length, number and player id, 2 of group, 2 of
  // slate count, 6 of slate, 2 of text length and 32 of digest make 56.
  Bytes expected = {56, 0, 0, 0, 0xb9, 0x0b, 0, 0, 25, 0, 0,  0,
                    2,  0, 1, 0, 7,    0,    0, 0, 3,  0, 32, 0};
  for (char c : save.digest) expected.push_back(static_cast<std::uint8_t>(c));
  Writer packet = encodeRequest(save, 25);
  testing::expectPacket(packet, expected);
}

TEST(AccountMessagesTest, FieldsAfterTheCodeOnlyForTheCodesThatCarryThem) {
  // 1010 code 1: the number and the code, nothing more.
  EXPECT_EQ(testing::framedPacket(in::TokenLogin{.code = 1, .playerId = 25, .accountId = "a"}),
            (Bytes{0xf2, 0x03, 0, 0, 1, 0}));
  // Code 3: the new player's id and account.
  EXPECT_EQ(testing::framedPacket(in::TokenLogin{.code = 3, .playerId = 25, .accountId = "a"}),
            (Bytes{0xf2, 0x03, 0, 0, 3, 0, 25, 0, 0, 0, 1, 0, 'a'}));
  // 2002 refused: the code alone.
  EXPECT_EQ(testing::framedPacket(in::UserInfo{.code = 1, .diamond = 100}),
            (Bytes{0xd2, 0x07, 0, 0, 1, 0}));
  // 2004 counts its slates with an int.
  EXPECT_EQ(testing::framedPacket(in::AllCard{.code = 0, .slateIds = {5, -1}}),
            (Bytes{0xd4, 0x07, 0, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0xff, 0xff}));
}

TEST(AccountMessagesTest, HostileCountsAreRefused) {
  // Offsets start at the message number, as the length word is stripped: number 4, player id 4 and
  // group 2 put this count at 10.
  testing::refusesHostileCounts(
      out::SendGroupSlate{.group = 1, .slates = {{5, 0, 0}}, .digest = "x"}, 10, 1);
  testing::refusesHostileCounts(in::AllCard{.code = 0, .slateIds = {5, 75}}, 6, 2, true);
  in::CardPacket cards{.code = 0, .currentGroup = 1};
  cards.groups[0] = {{5, 0, 0}};
  cards.groups[2] = {{75, 1, 1}, {66, 2, 2}};
  testing::refusesHostileCounts(cards, 8, 1);
  // Skips group 1's count (2 bytes), its one slate (6) and group 2's zero count (2), which gives
  // offset 18, where group 3 counts 2 slates.
  testing::refusesHostileCounts(cards, 8 + 2 + 6 + 2, 2);  // group 3, after an empty group 2
}

}  // namespace
}  // namespace wire::msg
