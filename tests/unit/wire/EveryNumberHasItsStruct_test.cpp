// Every number of the tables in wire/MsgNumbers.h has exactly one struct of its direction.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "wire/MsgNumbers.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"
#include "wire/messages/Social.h"

namespace wire::msg {
namespace {

// Gives the numbers in the order of the type list and keeps duplicates, which the size comparison
// in the test depends on.
template <Message... Ms>
std::vector<std::int32_t> numbersOf() {
  return {Ms::kNumber...};
}

// Kept by hand: a number added to the outgoing table needs its struct added here, or the test
// fails. The order does not matter, as the test compares sets.
const std::vector<std::int32_t> kOutgoing = numbersOf<
    out::CommitNickName, out::SendToken, out::ResumeSession, out::Guide, out::SendGroupSlate,
    out::ChangeGroup, out::GetEmail, out::LoadMail, out::MailReward, out::FindFriend,
    out::AddFriend, out::GetFriendDatas, out::AcceptFriend, out::SendGold, out::RemoveFriend,
    out::GetFriendCard, out::SearchBattle, out::CancelBattle, out::SendBattle, out::TurnOver,
    out::Recovery, out::BattleLose, out::BotCardPacket, out::ShopDrawSlate, out::GetReplay,
    out::GetReplayCard, out::GetHonorData, out::GetDayData, out::FinishHonor, out::FinishDay,
    out::GetTreasure, out::GetBox, out::OpenBox, out::TimeUp, out::FinishBox, out::GetRank,
    out::GetActivity, out::GetSingleActivity, out::Recharge, out::RechargeFinish, out::CDKEY,
    out::GiftBag, out::BuyGiftBag, out::MothlyVIP, out::TextCommand>();

// The same list for the answers. Some names, such as SendGroupSlate, exist in both directions, so
// the namespace decides which struct and number is meant.
const std::vector<std::int32_t> kIncoming =
    numbersOf<in::NewPlayer, in::TokenLogin, in::ResumeRefused, in::UserInfo, in::AllCard,
              in::CardPacket, in::MoneyRefresh, in::ExpRefresh, in::AddNewCard, in::MailDotOnMenu,
              in::SendGroupSlate, in::ActivePacket, in::GetMail, in::GetMailInfo, in::GetMailGift,
              in::FindFriend, in::AddFriend, in::LoadFriend, in::NewFriendPush, in::RecvGold,
              in::DeleteFriend, in::FriendPacket, in::Searching, in::CancelSearching, in::Battle,
              in::ChangeTurn, in::Recycle, in::BattleResults, in::DrawCard, in::GetReplay,
              in::SingleReplay, in::GetAchieve, in::GetDailyAchieve, in::AchieveReward,
              in::DailyReward, in::Treasure, in::TreasureGetBox, in::TreasureOpenBox,
              in::TreasureTimeUp, in::TreasureFinishBox, in::GetRanking, in::GetActivity,
              in::GetSingleActivity, in::Recharge, in::RechargeFinish, in::CDKEY, in::GiftBag,
              in::BuyGiftBag, in::MonthlyVIP, in::ClanList, in::ClanState, in::MemberCard>();

// Asks the predicate about each number from 0 to 70000 and collects those it accepts. A table
// number above that range would be missed here, and its struct would then make the sets differ, so
// the bound has to grow with the tables.
std::set<std::int32_t> tableNumbers(bool (*inTable)(std::int32_t)) {
  std::set<std::int32_t> numbers;
  for (std::int32_t n = 0; n <= 70000; ++n) {
    if (inTable(n)) numbers.insert(n);
  }
  return numbers;
}

TEST(EveryNumberHasItsStructTest, BothDirections) {
  struct Case {
    const char* direction;
    // A reference is enough, since both lists live at namespace scope and outlast the cases.
    const std::vector<std::int32_t>& structs;
    bool (*inTable)(std::int32_t);
  };
  for (const Case& c : {Case{"out", kOutgoing, isOutgoing}, Case{"in", kIncoming, isIncoming}}) {
    SCOPED_TRACE(c.direction);
    const std::set<std::int32_t> distinct(c.structs.begin(), c.structs.end());
    // The set drops repeats, so a smaller size means that two structs share a number. The set
    // comparison below could not notice that.
    EXPECT_EQ(distinct.size(), c.structs.size()) << "two structs share a number";
    // Equality works both ways: it fails for a table number without a struct and for a struct
    // whose number is not in its table.
    EXPECT_EQ(distinct, tableNumbers(c.inTable));
  }
}

}  // namespace
}  // namespace wire::msg
