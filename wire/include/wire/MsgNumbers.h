// Every message number of the protocol, in both directions. The body of each one, field by
// field, is its struct in wire/messages/ (Account.h, Battle.h, Social.h, Reward.h, Shop.h),
// named after the enumerator without its k: out::SendGroupSlate is 3001, in::UserInfo 2002.
//
// "out" and "in" are as the client sees them: the client sends out::, the server sends in::.
// Every request carries the sender's int32 player id (0 before login) after its number; only
// 1009 has none. Sender and handler names often match across the two (3001/3002
// SendGroupSlate, 13001/13002 GetActivity, 14001/14002 Recharge, 14005/14006 RechargeFinish,
// 14007/14008 CDKEY, 15001/15002 GiftBag, 10001/10002 getTreasure), hence the two namespaces.
//
// Numbers that are easy to get wrong:
// - 5005 is two requests (friend list, waiting requests) told apart by the first short.
// - 5011 is two requests (send gold, collect gold) told apart by the trailing short.
// - 15001 and 15003 are both sent by GiftBag(): 15001 asks for the state, 15003 buys one.
// - 10002, 10004, 10006, 10008 and 10010 answer the five chest requests with one layout.
// - 9002 and 9004 carry no count: their rows run to the end of the body.
// - Most answers are the request's number plus one, but not all: 2010 is a granted slate, not
//   an answer to 2009, which gets none, nor do 5007 and 6015; 6008, 6010 and 6012 go to the
//   opponent of whoever sent 6007, 6009 and 6011, the sender gets nothing back. 2002, 2004,
//   2006, 2007, 2011 and 5010 are sent by the server unasked.
// - 1001 is not a message number: the old text-send wrote the eight bytes int32 1001, int32 0
//   where a packet starts, which any reader takes for the head of a 1001-byte packet and so
//   loses the stream. Text commands go as kTextCommand instead.
// - 1011, 1012, 16001 and the guild answers 16002 ... 16004 are ours, added to the game's
//   protocol (the README's protocol section). Every guild command gets exactly one of them.
#pragma once

#include <cstdint>
#include <vector>

namespace wire::msg {

namespace out {

// Client to server (the game's MsgType).
enum MsgType : std::int32_t {
  kCommitNickName = 1007,
  kSendToken = 1009,  // no player id
  // Ours: sent first on a new connection after a reconnect, so the server binds it to the
  // account again and takes up the client's battle. Silent when it works; answered with
  // in::kResumeRefused when refused or when that battle is gone.
  kResumeSession = 1011,
  kGuide = 2009,
  kSendGroupSlate = 3001,
  kChangeGroup = 3003,
  kGetEmail = 4001,
  kLoadMail = 4003,
  kMailReward = 4005,
  kFindFriend = 5001,
  kAddFriend = 5003,
  kGetFriendDatas = 5005,  // friend list or waiting requests
  kAcceptFriend = 5007,    // no answer
  kSendGold = 5011,        // send or collect gold
  kRemoveFriend = 5013,
  kGetFriendCard = 5015,
  kSearchBattle = 6001,
  kCancelBattle = 6005,
  kSendBattle = 6007,
  kTurnOver = 6009,
  kRecovery = 6011,
  kBattleLose = 6013,
  kBotCardPacket = 6015,  // no answer
  kShopDrawSlate = 7001,
  kGetReplay = 8001,
  kGetReplayCard = 8003,
  kGetHonorData = 9001,
  kGetDayData = 9003,
  kFinishHonor = 9005,
  kFinishDay = 9007,
  kGetTreasure = 10001,
  kGetBox = 10003,
  kOpenBox = 10005,
  kTimeUp = 10007,
  kFinishBox = 10009,
  kGetRank = 11001,
  kGetActivity = 13001,
  kGetSingleActivity = 13003,
  kRecharge = 14001,
  kRechargeFinish = 14005,
  kCDKEY = 14007,
  kGiftBag = 15001,     // sent by GiftBag()
  kBuyGiftBag = 15003,  // sent by GiftBag(id)
  kMothlyVIP = 15005,   // spelled so
  // Ours: one guild command line ("CreateClan 17 Name 2 1 3"). The numbers from 16002 on are
  // free for the server's answers to it.
  kTextCommand = 16001,
};

}  // namespace out

namespace in {

// Server to client.
enum Incoming : std::int32_t {
  kNewPlayer = 1008,
  kTokenLogin = 1010,
  // Ours: a resume (out::kResumeSession) was refused, or the battle it named is gone.
  kResumeRefused = 1012,
  kUserInfo = 2002,
  kAllCard = 2004,
  kCardPacket = 2006,
  kMoneyRefresh = 2007,
  kExpRefresh = 2008,  // no status code
  kAddNewCard = 2010,
  kMailDotOnMenu = 2011,
  kSendGroupSlate = 3002,
  kActivePacket = 3004,
  kGetMail = 4002,
  kGetMailInfo = 4004,
  kGetMailGift = 4006,
  kFindFriend = 5002,
  kAddFriend = 5004,
  kLoadFriend = 5006,
  kNewFriendPush = 5010,
  kRecvGold = 5012,
  kDeleteFriend = 5014,
  kFriendPacket = 5016,
  kSearching = 6002,
  kCancelSearching = 6006,
  kBattle = 6008,  // the opponent's 6007, no status code
  kChangeTurn = 6010,
  kRecycle = 6012,  // the opponent's 6011, no status code
  kBattleResults = 6014,
  kDrawCard = 7002,
  kGetReplay = 8002,
  kSingleReplay = 8004,
  kGetAchieve = 9002,       // rows without a count
  kGetDailyAchieve = 9004,  // rows without a count
  kAchieveReward = 9006,
  kDailyReward = 9008,
  // The chest state, one layout for all five (ChestState).
  kTreasure = 10002,
  kTreasureGetBox = 10004,
  kTreasureOpenBox = 10006,
  kTreasureTimeUp = 10008,
  kTreasureFinishBox = 10010,
  kGetRanking = 11002,
  kGetActivity = 13002,
  kGetSingleActivity = 13004,
  kRecharge = 14002,
  kRechargeFinish = 14006,
  kCDKEY = 14008,
  kGiftBag = 15002,
  kBuyGiftBag = 15004,
  kMonthlyVIP = 15006,
  // Ours: the answers to the guild commands (out::kTextCommand). "AllClan" gets the list of
  // guilds, "MemberCard " a member's deck groups, every other command the player's guild as
  // it stands after the command (with the command's status code).
  kClanList = 16002,
  kClanState = 16003,
  kMemberCard = 16004,
};

}  // namespace in

using MsgType = out::MsgType;

// Whether number is one of the tables above (a reader ignores or refuses the others).
bool isOutgoing(std::int32_t number);
bool isIncoming(std::int32_t number);

// The answers that settle a request: the next number for most; the token login and a new
// player's name are settled by the login's answer or by the deck groups that end the player
// data; a guild command by whichever of its three answers comes; a search's cancel by its
// confirmation or by the match that came first. A battle's move, turn end and
// recycle are answered to the other player only, and a request that gets no answer
// (out::kAcceptFriend, out::kBotCardPacket, out::kGuide) has none; nor has any other number.
std::vector<std::int32_t> answersOf(std::int32_t request);

}  // namespace wire::msg
