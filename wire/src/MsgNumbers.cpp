/*
 * Sorts message numbers by direction and maps a request to its possible answers. The two
 * directions are separate enums, so a name found in both, such as kFindFriend, stands for two
 * numbers (5001 out, 5002 in). answersOf builds on the two membership tests: it settles the
 * exceptions first, then pairs other requests with the number that follows. No state is kept, so
 * calls may come in any order.
 */
#include "wire/MsgNumbers.h"

namespace wire::msg {

// The switches name every enumerator and have no default, so the compiler (-Wswitch) points
// at a number added to a table but not here, and a number listed twice does not compile.

bool isOutgoing(std::int32_t number) {
  // The cast checks nothing: a number outside the table matches no case and falls through to the
  // final return, so 5001 gives true and 5002 false.
  switch (static_cast<out::MsgType>(number)) {
    case out::kCommitNickName:
    case out::kSendToken:
    case out::kResumeSession:
    case out::kGuide:
    case out::kSendGroupSlate:
    case out::kChangeGroup:
    case out::kGetEmail:
    case out::kLoadMail:
    case out::kMailReward:
    case out::kFindFriend:
    case out::kAddFriend:
    case out::kGetFriendDatas:
    case out::kAcceptFriend:
    case out::kSendGold:
    case out::kRemoveFriend:
    case out::kGetFriendCard:
    case out::kSearchBattle:
    case out::kCancelBattle:
    case out::kSendBattle:
    case out::kTurnOver:
    case out::kRecovery:
    case out::kBattleLose:
    case out::kBotCardPacket:
    case out::kShopDrawSlate:
    case out::kGetReplay:
    case out::kGetReplayCard:
    case out::kGetHonorData:
    case out::kGetDayData:
    case out::kFinishHonor:
    case out::kFinishDay:
    case out::kGetTreasure:
    case out::kGetBox:
    case out::kOpenBox:
    case out::kTimeUp:
    case out::kFinishBox:
    case out::kGetRank:
    case out::kGetActivity:
    case out::kGetSingleActivity:
    case out::kRecharge:
    case out::kRechargeFinish:
    case out::kCDKEY:
    case out::kGiftBag:
    case out::kBuyGiftBag:
    case out::kMothlyVIP:
    case out::kTextCommand:
      return true;
  }
  return false;
}

bool isIncoming(std::int32_t number) {
  switch (static_cast<in::Incoming>(number)) {
    case in::kNewPlayer:
    case in::kTokenLogin:
    case in::kResumeRefused:
    case in::kUserInfo:
    case in::kAllCard:
    case in::kCardPacket:
    case in::kMoneyRefresh:
    case in::kExpRefresh:
    case in::kAddNewCard:
    case in::kMailDotOnMenu:
    case in::kSendGroupSlate:
    case in::kActivePacket:
    case in::kGetMail:
    case in::kGetMailInfo:
    case in::kGetMailGift:
    case in::kFindFriend:
    case in::kAddFriend:
    case in::kLoadFriend:
    case in::kNewFriendPush:
    case in::kRecvGold:
    case in::kDeleteFriend:
    case in::kFriendPacket:
    case in::kSearching:
    case in::kCancelSearching:
    case in::kBattle:
    case in::kChangeTurn:
    case in::kRecycle:
    case in::kBattleResults:
    case in::kDrawCard:
    case in::kGetReplay:
    case in::kSingleReplay:
    case in::kGetAchieve:
    case in::kGetDailyAchieve:
    case in::kAchieveReward:
    case in::kDailyReward:
    case in::kTreasure:
    case in::kTreasureGetBox:
    case in::kTreasureOpenBox:
    case in::kTreasureTimeUp:
    case in::kTreasureFinishBox:
    case in::kGetRanking:
    case in::kGetActivity:
    case in::kGetSingleActivity:
    case in::kRecharge:
    case in::kRechargeFinish:
    case in::kCDKEY:
    case in::kGiftBag:
    case in::kBuyGiftBag:
    case in::kMonthlyVIP:
    case in::kClanList:
    case in::kClanState:
    case in::kMemberCard:
      return true;
  }
  return false;
}

// An empty result means either a request without an answer or a number that is no request; a
// caller that must tell them apart has to ask isOutgoing as well.
std::vector<std::int32_t> answersOf(std::int32_t request) {
  switch (request) {
    case out::kSendToken:
      return {in::kTokenLogin, in::kCardPacket};
    case out::kCommitNickName:
      return {in::kNewPlayer, in::kCardPacket};
    // The number does not show which command the line holds, so all three are listed: "AllClan"
    // brings kClanList, "MemberCard " kMemberCard, the others kClanState.
    case out::kTextCommand:
      return {in::kClanList, in::kClanState, in::kMemberCard};
    case out::kCancelBattle:
      return {in::kCancelSearching, in::kSearching};
    // These return before the successor rule below, so they stay unanswered whatever number
    // follows theirs.
    case out::kSendBattle:
    case out::kTurnOver:
    case out::kRecovery:
    case out::kAcceptFriend:
    case out::kBotCardPacket:
    case out::kGuide:
      return {};
    default:
      break;
  }
  // isOutgoing comes first, so the addition is never reached for an unknown number. For example,
  // 11001 gives 11002.
  if (!isOutgoing(request) || !isIncoming(request + 1)) return {};
  return {request + 1};
}

}  // namespace wire::msg
