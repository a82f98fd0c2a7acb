/*
 * Checks the mail, friend, replay, guild and ranking messages by round trip, by exact bytes and
 * with tampered counts. friendList() and waitingList() build the same answer type with different
 * kinds, and the kind decides whether a row carries the gold states. The byte offsets given to the
 * count checks follow from the field order, so inserting a field before a list means recomputing
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MessageTesting.h"
#include "wire/messages/Social.h"

namespace wire::msg {
namespace {

using testing::Bytes;

// Sets sent and toCollect on its rows, because this kind puts them on the wire. The negative cups
// and the two-character Chinese name cover signed numbers and multi-byte text.
in::LoadFriend friendList() {
  return {.code = 0,
          .kind = out::GetFriendDatas::kFriends,
          .friends = {
              {.userId = 26, .exp = 1200, .cups = -5, .sent = 1, .toCollect = 2, .name = "小明"},
              {.userId = 27, .exp = 0, .cups = 30, .sent = 0, .toCollect = 1, .name = "Bo"}}};
}

// Leaves sent and toCollect at their defaults: rows of this kind do not carry them, so other
// values would be lost and the round trip would fail. The empty name covers a string with no bytes
// after its length.
in::LoadFriend waitingList() {
  return {.code = 0,
          .kind = out::GetFriendDatas::kWaiting,
          .friends = {{.userId = 28, .exp = 40, .cups = 2, .name = "龙"},
                      {.userId = 29, .exp = 41, .cups = 3, .name = ""}}};
}

TEST(SocialMessagesTest, EveryMessageRoundTripsAndRefusesEveryPrefix) {
  // Group 0 gets two places, group 2 gets one, and group 1 stays empty, so a reader that skipped
  // an empty group would put the last place in the wrong one.
  DeckGroups groups;
  groups[0] = {{5, 0, 0}, {-1, 3, 8}};
  groups[2] = {{75, 1, 1}};
  // Answers with a list appear here filled and also with a refusing code. FriendPacket and
  // MemberCard keep a user id beside a non-zero code (27 and 19), so the id has to survive a
  // refusal as well.
  testing::roundTripEach(
      out::GetEmail{}, out::LoadMail{{-7}}, out::MailReward{{4001}}, out::FindFriend{"小明"},
      out::AddFriend{{26}}, out::GetFriendDatas{.kind = out::GetFriendDatas::kWaiting},
      out::GetFriendDatas{.kind = out::GetFriendDatas::kFriends}, out::AcceptFriend{{27}},
      out::SendGold{.userId = 26, .action = out::SendGold::kCollect}, out::RemoveFriend{{-1}},
      out::GetFriendCard{{28}}, out::GetReplay{}, out::GetReplayCard{-3}, out::GetRank{2},
      out::TextCommand{"SetClanPost 4 今晚八点集合"},
      in::GetMail{.code = 0,
                  .mails = {{.mailId = 1, .title = "欢迎", .time = 1700000000, .wasRead = 0},
                            {.mailId = -2, .title = "", .time = 0, .wasRead = 1}}},
      in::GetMail{.code = 1},
      in::GetMailInfo{.code = 0,
                      .mailId = 1,
                      .taken = 1,
                      .attachments = {{1, 50}, {2, -1000}, {6, 3}},
                      .text = "送你一些金币"},
      in::GetMailInfo{.code = 2}, in::GetMailGift{{3}},
      in::FindFriend{.code = 0, .userId = 26, .exp = 1200, .cups = -5, .name = "小明"},
      in::FindFriend{.code = 1}, in::AddFriend{{0}}, friendList(), waitingList(),
      in::LoadFriend{.code = 4}, in::NewFriendPush{}, in::RecvGold{{4}}, in::DeleteFriend{{0}},
      in::FriendPacket{.code = 0, .userId = 26, .groups = groups},
      in::FriendPacket{.code = 1, .userId = 27},
      in::GetReplay{.code = 0,
                    .replays = {{.replayId = 3,
                                 .result = 1,
                                 .groundCount = 2,
                                 .time = 1700000000,
                                 .cups = 120,
                                 .exp = 900,
                                 .rightId = 26,
                                 .rightCups = -4,
                                 .rightExp = 800,
                                 .rightName = "小明"},
                                {.replayId = -1, .rightName = "Bo"}}},
      in::GetReplay{.code = 5}, in::SingleReplay{.code = 0, .slates = {{32, 0, 0}, {-5, 2, 8}}},
      in::ClanList{.code = 0,
                   .clans = {{.guildId = 4,
                              .level = 2,
                              .members = 3,
                              .cups = 3400,
                              .name = "龙 的 \"传人\"",
                              .frame = 2,
                              .texture = 3,
                              .autoJoin = 0},
                             {.guildId = -1, .name = ""}}},
      in::ClanList{.code = 1},
      in::ClanState{.code = 0,
                    .guildId = 4,
                    .level = 1,
                    .cups = 120,
                    .name = "Name",
                    .frame = 3,
                    .texture = 2,
                    .autoJoin = 1,
                    .notice = "今晚八点集合",
                    .members = {{.userId = 17, .exp = 900, .cups = 100, .job = 1, .name = "小明"},
                                {.userId = 18, .exp = 0, .cups = 20, .job = 4, .name = "Bo"}}},
      in::ClanState{.code = 5}, in::MemberCard{{.code = 0, .userId = 18, .groups = groups}},
      in::MemberCard{{.code = 2, .userId = 19}}, in::SingleReplay{.code = 1},
      in::GetRanking{.code = 0,
                     .ownRank = 21,
                     .total = 25,
                     .rows = {{.userId = 26, .cups = 3000, .name = "小明"},
                              {.userId = 27, .cups = -1, .name = "Bo"}}},
      in::GetRanking{.code = 1});
}

TEST(SocialMessagesTest, AGuildCommandIsOneStringAfterThePlayerId) {
  // User 17 creates the guild Name with flag frame 2, auto-accept on and flag texture 3.
  Writer packet = encodeRequest(out::TextCommand{"CreateClan 17 Name 2 1 3"}, 17);
  // 38 = length 4, number 4 (16001), player id 4, string length 2 and 24 characters. The 17 occurs
  // twice, once as a binary int and once inside the text.
  Bytes expected = {38, 0, 0, 0, 0x81, 0x3e, 0, 0, 17, 0, 0, 0, 24, 0};
  for (char c : std::string("CreateClan 17 Name 2 1 3")) expected.push_back(c);
  testing::expectPacket(packet, expected);
}

TEST(SocialMessagesTest, OnlyTheFriendListCarriesTheGoldStates) {
  in::LoadFriend friends{.code = 0, .kind = out::GetFriendDatas::kFriends};
  // Uses a different value for nearly every field, so that two swapped fields show up in the
  // bytes.
  friends.friends = {{.userId = 26, .exp = 2, .cups = 3, .sent = 1, .toCollect = 2, .name = "a"}};
  // After number 5006 come code 0, kind 1 and the row count as an int. The row is three ints, two
  // shorts for the gold states, and the name, 19 bytes in all.
  EXPECT_EQ(testing::framedPacket(friends),
            (Bytes{0x8e, 0x13, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 26, 0, 0,  0,
                   2,    0,    0, 0, 3, 0, 0, 0, 1, 0, 2, 0, 1,  0, 'a'}));
  // The same row in the waiting list: no gold states, so they read back as 0.
  in::LoadFriend waiting = friends;
  // The copy still holds sent 1 and toCollect 2, and only the kind changes. The encoder must leave
  // them out by kind, which makes the row 15 bytes instead of 19.
  waiting.kind = out::GetFriendDatas::kWaiting;
  EXPECT_EQ(testing::framedPacket(waiting), (Bytes{0x8e, 0x13, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 26, 0,
                                                   0,    0,    2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 'a'}));
  // decode takes the bytes from the message number on, without the length word.
  std::optional<in::LoadFriend> back = decode<in::LoadFriend>(testing::framedPacket(waiting));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->friends.at(0).sent, 0);
  EXPECT_EQ(back->friends.at(0).toCollect, 0);
}

TEST(SocialMessagesTest, HostileCountsAreRefused) {
  // The last two arguments are the byte offset of the count and its true value. Offsets start at
  // the message number, so a list right after the code has its count at 4 + 2 = 6.
  testing::refusesHostileCounts(in::GetMail{.code = 0, .mails = {{.mailId = 1, .title = "t"}}}, 6,
                                1);
  // mailId and taken add six bytes after the code, which moves the attachment count to 12.
  testing::refusesHostileCounts(
      in::GetMailInfo{.code = 0, .mailId = 1, .attachments = {{1, 5}, {2, 6}}, .text = "x"}, 12, 2);
  // Both kinds have the count at 8, after number, code and kind; the kind changes only the rows
  // behind it.
  testing::refusesHostileCounts(friendList(), 8, 2);
  testing::refusesHostileCounts(waitingList(), 8, 2);
  DeckGroups groups;
  groups[0] = {{5, 0, 0}};
  // The user id follows the code, so 4 + 2 + 4 = 10 is the count of group 0, the group that holds
  // the one place.
  testing::refusesHostileCounts(in::FriendPacket{.code = 0, .userId = 26, .groups = groups}, 10, 1);
  testing::refusesHostileCounts(in::GetReplay{.code = 0, .replays = {{.replayId = 1}}}, 6, 1);
  testing::refusesHostileCounts(in::SingleReplay{.code = 0, .slates = {{5, 0, 0}}}, 6, 1);
  // ownRank and total together take six bytes between the code and the row count.
  testing::refusesHostileCounts(
      in::GetRanking{.code = 0, .ownRank = 1, .total = 1, .rows = {{.userId = 2, .name = "n"}}}, 12,
      1);
  testing::refusesHostileCounts(in::ClanList{.code = 0, .clans = {{.guildId = 1}}}, 6, 1);
  // Number, code, three ints, the name "Ab", three shorts, the notice "n": the member count.
  testing::refusesHostileCounts(
      in::ClanState{.guildId = 1, .name = "Ab", .notice = "n", .members = {{.userId = 2}}}, 31, 1);
  // Same layout as FriendPacket, hence the same offset of 10.
  testing::refusesHostileCounts(in::MemberCard{{.code = 0, .userId = 26, .groups = groups}}, 10, 1);
}

}  // namespace
}  // namespace wire::msg
