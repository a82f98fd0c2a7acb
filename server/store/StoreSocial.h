// What the store keeps for the mail box, the battle records' list and the ranking.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "wire/DigestText.h"

namespace server {

enum class Currency : int;

// Something a mail carries: an amount (above zero) of one of the player's counters.
struct Attachment {
  Currency currency{};
  std::int64_t amount = 0;
  friend bool operator==(const Attachment&, const Attachment&) = default;
};

struct NewMail {
  std::string title;
  std::string text;
  std::vector<Attachment> attachments;
};

struct MailRecord {
  std::int64_t mailId = 0;
  std::int32_t playerId = 0;
  std::string title;
  std::string text;
  std::int64_t sentAt = 0;  // seconds since the epoch
  bool read = false;
  bool claimed = false;
  std::vector<Attachment> attachments;
};

// A mail that arrived, for telling its owner.
struct MailArrival {
  std::int64_t mailId = 0;
  std::int32_t playerId = 0;
  // The welcome mail: its owner hears of it at login.
  bool welcome = false;
};

enum class MailClaimResult {
  kClaimed,
  kNoSuchMail,
  kAlreadyClaimed,
  kNothingToClaim,
  kOverflow,
  kFailed
};

// One battle as one of its players sees it; the opponent of a bot battle has player id 0.
struct BattleSummary {
  // The battle's number among the player's own battles: 1 for his first, counting up.
  std::int32_t ordinal = 0;
  std::int64_t endedAt = 0;
  std::int16_t outcome = 0;  // the player's: 1 win, 2 loss, 3 draw
  std::int32_t blocks = 0;   // the player's at the end
  std::int32_t cups = 0;     // the player's before the battle
  std::int32_t exp = 0;      // the player's now
  std::int32_t opponentId = 0;
  std::string opponentName;
  std::int32_t opponentCups = 0;  // before the battle
  std::int32_t opponentExp = 0;   // now (0 for the bot)
};

struct RankedPlayer {
  std::int32_t playerId = 0;
  std::int32_t cups = 0;
  std::string nickname;
};

struct RankingPage {
  // The player's position (1 the most cups), 0 outside the ranked players.
  std::int32_t ownRank = 0;
  std::int32_t ranked = 0;
  std::vector<RankedPlayer> rows;
};

}  // namespace server
