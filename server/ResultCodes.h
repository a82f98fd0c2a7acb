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

// 6006 search cancelled.
inline constexpr std::int16_t kCancelOk = 0;
inline constexpr std::int16_t kCancelNotSearching = 1;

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
