// The status codes the server answers with (0 is success everywhere).
#pragma once

#include <cstdint>

namespace server::code {

// 1010 token login.
inline constexpr std::int16_t kLoginOk = 0;
inline constexpr std::int16_t kLoginBadSid = 1;
inline constexpr std::int16_t kLoginStoreFailed = 2;
inline constexpr std::int16_t kLoginNeedsNickname = 3;  // a new account: 1007 comes next

// 1012 resume refused (a resume that works is not answered).
inline constexpr std::int16_t kResumeBadSid = 1;
inline constexpr std::int16_t kResumeNotThatPlayer = 2;  // no such account, or not its id
// Resumed, but the battle the client named is not on this server (it ended while he was away,
// or the server restarted): the client leaves the battle scene.
inline constexpr std::int16_t kResumeBattleGone = 3;

// 1008 nickname.
inline constexpr std::int16_t kNameOk = 0;
inline constexpr std::int16_t kNameTaken = 1;
inline constexpr std::int16_t kNameEmpty = 2;
inline constexpr std::int16_t kNameTooLong = 3;
inline constexpr std::int16_t kNameForbiddenWord = 4;
inline constexpr std::int16_t kNameBadText = 5;
inline constexpr std::int16_t kNameAlreadyChosen = 6;
inline constexpr std::int16_t kNameStoreFailed = 7;

// 3002 group save.
inline constexpr std::int16_t kGroupOk = 0;
inline constexpr std::int16_t kGroupBadNumber = 1;
inline constexpr std::int16_t kGroupBadDigest = 2;
inline constexpr std::int16_t kGroupNotOwned = 3;
inline constexpr std::int16_t kGroupOutsideGrid = 4;
inline constexpr std::int16_t kGroupOverlap = 5;
inline constexpr std::int16_t kGroupRepeatedSlate = 6;
inline constexpr std::int16_t kGroupStoreFailed = 7;

// 3004 current group.
inline constexpr std::int16_t kActiveOk = 0;
inline constexpr std::int16_t kActiveBadNumber = 1;
inline constexpr std::int16_t kActiveStoreFailed = 2;

// 7002 card draw and mofen chest.
inline constexpr std::int16_t kDrawOk = 0;
inline constexpr std::int16_t kDrawUnknownKind = 1;
inline constexpr std::int16_t kDrawCannotPay = 2;      // too few tickets, gold, diamonds or mofen
inline constexpr std::int16_t kDrawNothingToRoll = 3;  // the card table has no slate to give
inline constexpr std::int16_t kDrawStoreFailed = 4;

// 6006 search cancelled.
inline constexpr std::int16_t kCancelOk = 0;
inline constexpr std::int16_t kCancelNotSearching = 1;

// 14002 recharge order.
inline constexpr std::int16_t kOrderOk = 0;
inline constexpr std::int16_t kOrderUnknownTier = 1;
inline constexpr std::int16_t kOrderWrongAccount = 2;  // not the logged-in account's id
inline constexpr std::int16_t kOrderStoreFailed = 3;

// 14006 recharge confirmation (state 1 when this answer credited the order, else 0).
inline constexpr std::int16_t kConfirmOk = 0;
inline constexpr std::int16_t kConfirmUnknownOrder = 1;  // no such order, or another player's
inline constexpr std::int16_t kConfirmStoreFailed = 2;
// 15004 gift bag bought (id 1: the monthly card activated).
inline constexpr std::int16_t kBagOk = 0;
inline constexpr std::int16_t kBagUnknownPack = 1;
inline constexpr std::int16_t kBagSoldOut = 2;
inline constexpr std::int16_t kBagTooFewDiamonds = 3;
inline constexpr std::int16_t kBagNoCardOrder = 4;  // no credited monthly-card payment to use
inline constexpr std::int16_t kBagCardHeld = 5;     // the card runs already
inline constexpr std::int16_t kBagStoreFailed = 6;
// 15006 monthly card diamonds.
inline constexpr std::int16_t kCardDiamondsOk = 0;
inline constexpr std::int16_t kCardDiamondsNoCard = 1;
inline constexpr std::int16_t kCardDiamondsClaimed = 2;
inline constexpr std::int16_t kCardDiamondsStoreFailed = 3;
// 15002 gift-bag state.
inline constexpr std::int16_t kBagStateOk = 0;
inline constexpr std::int16_t kBagStateStoreFailed = 1;
// 10002 … 10010 chest state.
inline constexpr std::int16_t kChestOk = 0;
inline constexpr std::int16_t kChestRefused = 1;  // not allowed in the chests' present state
inline constexpr std::int16_t kChestTooFewDiamonds = 2;
inline constexpr std::int16_t kChestStoreFailed = 3;
// 5002 player found by name.
inline constexpr std::int16_t kFindOk = 0;
inline constexpr std::int16_t kFindNoSuchPlayer = 1;

// 5004 friend request.
inline constexpr std::int16_t kRequestOk = 0;
inline constexpr std::int16_t kRequestNoSuchPlayer = 1;
inline constexpr std::int16_t kRequestSelf = 2;
inline constexpr std::int16_t kRequestAlreadyFriends = 3;
inline constexpr std::int16_t kRequestAlreadyAsked = 4;
inline constexpr std::int16_t kRequestListFull = 5;
inline constexpr std::int16_t kRequestStoreFailed = 6;

// 5006 friend lists.
inline constexpr std::int16_t kListOk = 0;
inline constexpr std::int16_t kListBadKind = 1;
inline constexpr std::int16_t kListStoreFailed = 2;

// 5012 gold gift.
inline constexpr std::int16_t kGiftOk = 0;
inline constexpr std::int16_t kGiftBadAction = 1;
inline constexpr std::int16_t kGiftAlreadyDone = 2;  // sent, or collected, today already
inline constexpr std::int16_t kGiftNothingToCollect = 3;
inline constexpr std::int16_t kGiftNotFriends = 4;
inline constexpr std::int16_t kGiftStoreFailed = 5;

// 5014 friend removed.
inline constexpr std::int16_t kRemoveOk = 0;
inline constexpr std::int16_t kRemoveNotFriends = 1;
inline constexpr std::int16_t kRemoveStoreFailed = 2;

// 5016 a friend's deck groups.
inline constexpr std::int16_t kDeckOk = 0;
inline constexpr std::int16_t kDeckNotFriends = 1;
inline constexpr std::int16_t kDeckStoreFailed = 2;
// 9006 achievement stage and 9008 daily task claimed.
inline constexpr std::int16_t kClaimOk = 0;
inline constexpr std::int16_t kClaimUnknown = 1;  // no such task or stage, or no reward to pay
inline constexpr std::int16_t kClaimNotComplete = 2;
inline constexpr std::int16_t kClaimAlreadyPaid = 3;
inline constexpr std::int16_t kClaimBalanceFull = 4;
inline constexpr std::int16_t kClaimStoreFailed = 5;
// 13002 an activity's states, 13004 claiming one of its items.
inline constexpr std::int16_t kActivityOk = 0;
inline constexpr std::int16_t kActivityUnknown = 1;  // no such activity or item
inline constexpr std::int16_t kActivityNotReached = 2;
inline constexpr std::int16_t kActivityAlreadyClaimed = 3;
inline constexpr std::int16_t kActivityBalanceFull = 4;
inline constexpr std::int16_t kActivityStoreFailed = 5;
// 14008 a gift code redeemed.
inline constexpr std::int16_t kCodeOk = 0;
inline constexpr std::int16_t kCodeUnknown = 1;
inline constexpr std::int16_t kCodeAlreadyUsed = 2;  // by this account
inline constexpr std::int16_t kCodeUsedUp = 3;
inline constexpr std::int16_t kCodeExpired = 4;
inline constexpr std::int16_t kCodeStoreFailed = 5;
// 4002 mail list, 4004 one mail, 4006 claiming its attachments.
inline constexpr std::int16_t kMailOk = 0;
inline constexpr std::int16_t kMailNotFound = 1;  // no such mail, or not the player's
inline constexpr std::int16_t kMailAlreadyClaimed = 2;
inline constexpr std::int16_t kMailNothingToClaim = 3;
inline constexpr std::int16_t kMailOverflow = 4;  // a balance would pass the int32 range
inline constexpr std::int16_t kMailStoreFailed = 5;

// 8002 battle records, 8004 the opponent's deck of one.
inline constexpr std::int16_t kReplayOk = 0;
inline constexpr std::int16_t kReplayNotFound = 1;  // not one of the player's battles
inline constexpr std::int16_t kReplayStoreFailed = 2;

// 11002 ranking page.
inline constexpr std::int16_t kRankOk = 0;
inline constexpr std::int16_t kRankBadPage = 1;
inline constexpr std::int16_t kRankStoreFailed = 2;

}  // namespace server::code
