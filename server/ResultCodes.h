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

// 9006 achievement stage and 9008 daily task claimed.
inline constexpr std::int16_t kClaimOk = 0;
inline constexpr std::int16_t kClaimUnknown = 1;  // no such task or stage, or no reward to pay
inline constexpr std::int16_t kClaimNotComplete = 2;
inline constexpr std::int16_t kClaimAlreadyPaid = 3;
inline constexpr std::int16_t kClaimBalanceFull = 4;
inline constexpr std::int16_t kClaimStoreFailed = 5;

}  // namespace server::code
