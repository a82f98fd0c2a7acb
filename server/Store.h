// Where the server keeps accounts: the interface every storage backend implements (SQLite
// now; PostgreSQL when one machine is not enough). Every change that touches more than one row
// is one transaction. Balances never go negative: a change reads the balance inside the write
// transaction that applies it and writes a ledger row with its reason in the same
// transaction, so two concurrent spends can never both pass. A method that returns has made
// its change durable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "StoreSocial.h"
#include "wire/DigestText.h"

namespace server {

// The player's counters that only the server changes, each with a ledger.
enum class Currency : int {
  kDiamond = 0,
  kGold = 1,
  kJin = 2,  // gold draw tickets (JinCount)
  kYin = 3,  // silver draw tickets (YinCount)
  kRan = 4,  // random draw tickets (RanCount)
  kMofen = 5,
};
inline constexpr int kCurrencyCount = 6;
inline constexpr int kGroupCount = 3;

using Balances = std::array<std::int64_t, kCurrencyCount>;
using Groups = std::array<std::vector<wire::DeckPlace>, kGroupCount>;

struct AccountRecord {
  std::int32_t playerId = 0;
  // The platform's name for the account (the NAME of its login id).
  std::string accountName;
  // Empty until the player has chosen one.
  std::string nickname;
  Balances balances{};
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int32_t matchTime = 0;
  bool tutorialDone = false;
  std::int16_t currentGroup = 1;
};

// Everything the login pushes: the account, its collection and its three groups.
struct PlayerData {
  AccountRecord account;
  // Owned slate ids, ascending.
  std::vector<std::int16_t> owned;
  // Each group's slates in the order they were saved.
  Groups groups;
};

// What a new account starts with.
struct StarterKit {
  Balances balances{};
  std::vector<std::int16_t> collection;
  Groups groups;
  std::int16_t currentGroup = 1;
  // Ledger reason of the starting balances.
  std::string reason = "starter kit";
};

struct LedgerEntry {
  Currency currency = Currency::kGold;
  std::int64_t delta = 0;
  // The balance after the change.
  std::int64_t balance = 0;
  std::string reason;
};

struct OpenedAccount {
  AccountRecord account;
  bool created = false;
};

// One side of a finished battle; the bot's side has player id 0.
struct BattleSide {
  std::int32_t playerId = 0;
  std::string name;
  std::int32_t cups = 0;     // before the battle
  std::int16_t outcome = 0;  // 1 win, 2 loss, 3 draw
  std::int32_t blocks = 0;   // blocks the side held at the end
  // The group the side battled with (the bot's deck once its client has sent it).
  std::vector<wire::DeckPlace> deck;
  // What the battle earned; finishBattle stores the cups actually changed (never below zero).
  std::int32_t cupsDelta = 0;
  std::int32_t expDelta = 0;
  std::int32_t goldDelta = 0;
};

// One message of the battle as the server accepted it: who sent it, its number and body
// (after the player id).
struct RecordedMessage {
  std::int32_t playerId = 0;
  std::int32_t number = 0;
  std::vector<std::uint8_t> body;
  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

struct BattleRecord {
  std::int64_t recordId = 0;  // given by the store
  std::int32_t room = 0;
  bool botBattle = false;
  std::int32_t rounds = 0;
  std::int64_t endedAt = 0;  // seconds since the epoch, given by the store
  // sides[0] moved first; against the bot sides[0] is the player and sides[1] the bot (which
  // moves first on the player's client).
  std::array<BattleSide, 2> sides;
  // Every accepted move, turn end, recycle and report, in order.
  std::vector<RecordedMessage> moves;
};

enum class NicknameResult { kSet, kTaken, kAlreadyNamed, kUnknownPlayer, kFailed };
enum class BalanceResult { kDone, kInsufficient, kOverflow, kUnknownPlayer, kFailed };

class Store {
 public:
  virtual ~Store() = default;

  // The account of that platform name, created with the starter kit (and a ledger row for
  // each starting balance) when there is none yet. Nothing on a storage failure.
  virtual std::optional<OpenedAccount> openAccount(std::string_view accountName,
                                                   const StarterKit& kit) = 0;
  // An existing account by platform name; nothing when there is none.
  virtual std::optional<AccountRecord> findAccount(std::string_view accountName) = 0;
  virtual std::optional<PlayerData> loadPlayer(std::int32_t playerId) = 0;
  // Owned slate ids, ascending; nothing for an unknown player or a storage failure.
  virtual std::optional<std::vector<std::int16_t>> ownedSlates(std::int32_t playerId) = 0;

  // Sets the nickname once; names are unique byte for byte.
  virtual NicknameResult setNickname(std::int32_t playerId, std::string_view nickname) = 0;
  // Replaces group 1..3 with these slates, in this order. The caller has checked them.
  virtual bool saveGroup(std::int32_t playerId, int group,
                         std::span<const wire::DeckPlace> slates) = 0;
  virtual bool setCurrentGroup(std::int32_t playerId, int group) = 0;
  virtual bool setTutorialDone(std::int32_t playerId) = 0;

  // Adds delta (negative to spend) to one balance and records why. Refused, with nothing
  // written, when the balance would drop below zero or past the int32 range.
  virtual BalanceResult changeBalance(std::int32_t playerId, Currency currency, std::int64_t delta,
                                      std::string_view reason) = 0;
  // The player's ledger, oldest first.
  virtual std::optional<std::vector<LedgerEntry>> ledger(std::int32_t playerId) = 0;

  // Ends a battle in one transaction: each player's MatchTime goes up by one, cups, experience
  // and gold change by the side's earnings (gold with a ledger row), and the record is stored
  // with its decks and moves. Fills recordId and endedAt, and each side's cupsDelta with what
  // the cups really changed by. False, with nothing written, on a storage failure.
  virtual bool finishBattle(BattleRecord& record) = 0;
  // The bot's deck of playerId's last bot battle in that room, once; false when there is no
  // such record or it already has the bot's deck.
  virtual bool setBotDeck(std::int32_t playerId, std::int32_t room,
                          std::span<const wire::DeckPlace> deck) = 0;
  // The battles playerId took part in, newest first.
  virtual std::optional<std::vector<BattleRecord>> battleRecords(std::int32_t playerId) = 0;

  // --- Mail, the battle records' list and the ranking ------------------------------------
  // A mail to one player, stored with its attachments; its id, or nothing for an unknown
  // player or a storage failure.
  virtual std::optional<std::int64_t> sendMail(std::int32_t playerId, const NewMail& mail) = 0;
  // The welcome mail, once per account: its id when sent now, 0 when the account already has
  // it, nothing for an unknown player or a storage failure.
  virtual std::optional<std::int64_t> sendWelcomeMail(std::int32_t playerId,
                                                      const NewMail& mail) = 0;
  // The player's mails, newest first, at most `limit`, without their texts and attachments.
  virtual std::optional<std::vector<MailRecord>> mailsOf(std::int32_t playerId, int limit) = 0;
  // One of the player's mails, whole, marked read; nothing when it is not his (or none).
  virtual std::optional<MailRecord> openMail(std::int32_t playerId, std::int64_t mailId) = 0;
  // Credits the mail's attachments once, in one transaction with a ledger row each, and marks
  // it claimed and read.
  virtual ClaimResult claimMail(std::int32_t playerId, std::int64_t mailId) = 0;
  // Mails sent after mail id `after` (by this process or any other), oldest first.
  virtual std::optional<std::vector<MailArrival>> mailsAfter(std::int64_t after) = 0;
  // The highest mail id so far (0 with none).
  virtual std::optional<std::int64_t> lastMailId() = 0;
  // Every account's player id, ascending.
  virtual std::optional<std::vector<std::int32_t>> playerIds() = 0;
  // The player's last `limit` battles, newest first.
  virtual std::optional<std::vector<BattleSummary>> recentBattles(std::int32_t playerId,
                                                                  int limit) = 0;
  // The deck the opponent played in the player's battle of that ordinal; nothing when he has
  // no such battle.
  virtual std::optional<std::vector<wire::DeckPlace>> opponentDeck(std::int32_t playerId,
                                                                   std::int32_t ordinal) = 0;
  // Players with a nickname by cups, most first (equal cups: the older account first); the
  // first `limitRanked` of them are ranked. `rows` from row `offset` on, at most `count`.
  virtual std::optional<RankingPage> ranking(std::int32_t playerId, int offset, int count,
                                             int limitRanked) = 0;
};

}  // namespace server
