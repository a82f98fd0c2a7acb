// Every message number of the protocol, in both directions, with the body each one carries.
//
// Bodies are listed field by field after the message number (see wire/Wire.h for the
// primitives). "code" is the leading int16 status, 0 for success. Every request body starts
// with the sender's int32 player id (0 before login) and the layouts below begin after it;
// only 1009 has none.
//
// "out" and "in" are as the client sees them: the client sends out::, the server sends in::.
// Sender and handler names often match across the two (3001/3002 SendGroupSlate, 13001/13002
// GetActivity, 14001/14002 Recharge, 14005/14006 RechargeFinish, 14007/14008 CDKEY,
// 15001/15002 GiftBag, 10001/10002 getTreasure), hence the two namespaces.
//
// Numbers that are easy to get wrong:
// - 5005 is two requests (friend list, waiting requests) told apart by the first short.
// - 5011 is two requests (send gold, collect gold) told apart by the trailing short.
// - 15001 and 15003 are both sent by GiftBag(): 15001 asks for the state, 15003 buys one.
// - 10002, 10004, 10006, 10008 and 10010 answer the five chest requests with one layout.
// - Most answers are the request's number plus one, but not all: 2010 is a granted slate, not
//   an answer to 2009, which gets none, nor do 5007 and 6015; 6008, 6010 and 6012 go to the
//   opponent of whoever sent 6007, 6009 and 6011, the sender gets nothing back. 2002, 2004,
//   2006, 2007, 2011 and 5010 are sent by the server unasked.
// - 1001 is not a message number: the old text-send wrote the eight bytes int32 1001, int32 0
//   where a packet starts, which any reader takes for the head of a 1001-byte packet and so
//   loses the stream. Text commands go as kTextCommand instead.
#pragma once

#include <cstdint>

namespace wire::msg {

namespace out {

// Client to server (the game's MsgType).
enum MsgType : std::int32_t {
  kCommitNickName = 1007,  // string nickname
  kSendToken = 1009,       // (no player id) string SDK session id
  // Ours: sent first on a new connection after a reconnect, so the server binds it to the
  // account again. string SDK session id. Its answer, if the server gives one, is 1012 (free).
  kResumeSession = 1011,
  kGuide = 2009,           // (nothing) the tutorial is done
  kSendGroupSlate = 3001,  // short group 1..3, short n, n x (short slate, short row, short column),
                           // MD5 text of groupSaveDigestText
  kChangeGroup = 3003,     // short group 1..3
  kGetEmail = 4001,        // (nothing)
  kLoadMail = 4003,        // int mail id
  kMailReward = 4005,      // int mail id
  kFindFriend = 5001,      // string name
  kAddFriend = 5003,       // int user id
  kGetFriendDatas = 5005,  // short list kind (1 friends, 2 waiting requests), short 0
  kAcceptFriend = 5007,    // int user id; no answer
  kSendGold = 5011,        // int user id, short 1 to send gold, 2 to collect it
  kRemoveFriend = 5013,    // int user id
  kGetFriendCard = 5015,   // int user id
  kSearchBattle = 6001,    // (nothing)
  kCancelBattle = 6005,    // (nothing)
  kSendBattle = 6007,      // int opponent id, short slate, short row, short column, short n,
                           // n x (short row, short column) claimed, short m, m x short slate id
  kTurnOver = 6009,        // int opponent id, int room, short ground power, short own blocks,
                           // short opponent's blocks, MD5 text of turnEndDigestText
  kRecovery = 6011,        // int opponent id, int room, short n, n x (short row, short column)
  kBattleLose = 6013,      // int opponent id, int room, short outcome (1 win, 2 loss, 3 draw)
  kBotCardPacket = 6015,   // int room, short round, short n,
                           // n x (short slate, short row, short column); no answer
  kShopDrawSlate = 7001,   // short draw kind 1..11
  kGetReplay = 8001,       // (nothing)
  kGetReplayCard = 8003,   // short replay id
  kGetHonorData = 9001,    // (nothing)
  kGetDayData = 9003,      // (nothing)
  kFinishHonor = 9005,     // short achievement id, short stage claimed
  kFinishDay = 9007,       // short task id
  kGetTreasure = 10001,    // (nothing)
  kGetBox = 10003,         // short chest kind 1..3
  kOpenBox = 10005,        // short slot 1..3
  kTimeUp = 10007,         // short slot 1..3
  kFinishBox = 10009,      // short slot 1..3, short diamond cost
  kGetRank = 11001,        // short page, counted from 0
  kGetActivity = 13001,    // short activity kind 1..5
  kGetSingleActivity = 13003,  // short activity kind, short item
  kRecharge = 14001,           // string amount ("6.00"), string account id
  kRechargeFinish = 14005,     // string order id
  kCDKEY = 14007,              // string gift code
  kGiftBag = 15001,            // (nothing)
  kBuyGiftBag = 15003,         // short gift bag id
  kMothlyVIP = 15005,          // (nothing)
  // Ours: one guild command line ("CreateClan 17 Name 2 1 3") as a string. The numbers from
  // 16002 on are free for the server's answers to it.
  kTextCommand = 16001,
};

}  // namespace out

namespace in {

// Server to client.
enum Incoming : std::int32_t {
  kNewPlayer = 1008,        // code (nickname refused when not 0)
  kTokenLogin = 1010,       // code; for 0 or 3: int player id, string account id
  kResumeRefused = 1012,    // code: the resume 1011 was refused, the connection is not bound
  kUserInfo = 2002,         // code; for 0: int diamond, gold, cups, RanCount, YinCount, JinCount,
                            // mofen, total exp, MatchTime, tutorial done; string nickname
  kAllCard = 2004,          // code; for 0: int n, n x short slate id
  kCardPacket = 2006,       // code; for 0: short current group,
                            // 3 x (short n, n x (short slate, short row, short column))
  kMoneyRefresh = 2007,     // code; for 0: int diamond, gold, JinCount, YinCount, RanCount, mofen
  kExpRefresh = 2008,       // short (unused), int cups, int gold, int total exp
  kAddNewCard = 2010,       // code; for 0: short slate id
  kMailDotOnMenu = 2011,    // (nothing)
  kSendGroupSlate = 3002,   // code
  kActivePacket = 3004,     // code
  kGetMail = 4002,          // code; for 0: short n, n x (int mail id, string title, int time,
                            // short read)
  kGetMailInfo = 4004,      // code; for 0: int mail id, short taken, short n,
                            // n x (short kind, int amount), string text
  kGetMailGift = 4006,      // code
  kFindFriend = 5002,       // code; for 0: int user id, int exp, int cups, string name
  kAddFriend = 5004,        // code
  kLoadFriend = 5006,       // code; for 0: short kind, short n, short (unused), n x (int user id,
                            // int exp, int cups, kind 1 only: short sent, short to collect;
                            // string name)
  kNewFriendPush = 5010,    // (nothing)
  kRecvGold = 5012,         // code (4: not a friend)
  kDeleteFriend = 5014,     // code
  kFriendPacket = 5016,     // code, int user id,
                            // 3 x (short n, n x (short slate, short row, short column))
  kSearching = 6002,        // code; 0: int opponent id, int room, int opponent's cups,
                            // short first (1: moves first), short ground power, string name;
                            // 3 (the bot): int room, int cups, string name
  kCancelSearching = 6006,  // code
  kBattle = 6008,           // the opponent's 6007 body with its leading player id
  kChangeTurn = 6010,       // code, short ground power
  kRecycle = 6012,          // int, int, int (unused), short n, n x (short row, short column)
  kBattleResults = 6014,    // code, int cups, int exp, int gold, short outcome (1 win, 2 loss)
  kDrawCard = 7002,         // code; for 0: short n, n x short card index
  kGetReplay = 8002,        // code; for 0: short n, n x (short replay id, short result,
                            // short ground count, int time, int cups, int exp, int right id,
                            // int right cups, int right exp, string right name)
  kSingleReplay = 8004,     // code; for 0: short n, n x (short slate, short row, short column)
  kGetAchieve = 9002,       // code; for 0: per achievement row (no count):
                            // short id, short stage, short count
  kGetDailyAchieve = 9004,  // code; per daily task row (no count): short id,
                            // short status (unsigned), short count
  kAchieveReward = 9006,    // code
  kDailyReward = 9008,      // code
  // The chest state, one layout for all five: code, short small progress, short gold
  // progress, 3 x (short type, int unlock end time, short unused).
  kTreasure = 10002,
  kTreasureGetBox = 10004,
  kTreasureOpenBox = 10006,
  kTreasureTimeUp = 10008,
  kTreasureFinishBox = 10010,
  kGetRanking = 11002,         // code; for 0: int own rank, short total, short n,
                               // n x (int unused, int cups, string name)
  kGetActivity = 13002,        // code; for 0: short kind, then 1, 9, 6, 8, 8 shorts (kind 1..5)
  kGetSingleActivity = 13004,  // code
  kRecharge = 14002,           // code; for 0: string callback info, string order id, string sign
  kRechargeFinish = 14006,     // code; for 0: int diamonds, short recharge state
  kCDKEY = 14008,              // code
  kGiftBag = 15002,     // code, short monthly card, int monthly card end time, 4 x short gift
                        // states, 6 x short recharge tier flags
  kBuyGiftBag = 15004,  // code
  kMonthlyVIP = 15006,  // code
};

}  // namespace in

using MsgType = out::MsgType;

// Whether number is one of the tables above (a reader ignores or refuses the others).
bool isOutgoing(std::int32_t number);
bool isIncoming(std::int32_t number);

}  // namespace wire::msg
