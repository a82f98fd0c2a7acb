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

// --- Guilds ------------------------------------------------------------------------------------
// A guild's own fields, as its founder chose them or its managers set them since.
struct GuildFounding {
  std::string name{};
  std::int16_t frame = 1;    // flag frame 1 … 3
  std::int16_t texture = 1;  // flag texture 1 … 3
  bool autoJoin = true;      // a join request is admitted at once
  std::string notice{};
};

struct GuildMemberRecord {
  std::int32_t playerId = 0;
  std::string nickname{};
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int16_t job = 4;  // 1 … 4, a smaller number is a higher job
  friend bool operator==(const GuildMemberRecord&, const GuildMemberRecord&) = default;
};

// One guild with its members, highest job first, then in the order they joined.
struct GuildRecord {
  std::int32_t guildId = 0;  // 0: no guild
  GuildFounding fields{};
  std::vector<GuildMemberRecord> members{};
};

// One row of the guild list.
struct GuildSummary {
  std::int32_t guildId = 0;
  GuildFounding fields{};  // without the notice
  std::int32_t members = 0;
  std::int64_t cups = 0;  // the members' sum
};

enum class GuildResult { kDone, kNameTaken, kInAGuild, kNoSuchGuild, kNotMember, kFull, kFailed };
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

  // --- Guilds ---------------------------------------------------------------------------------
  // A player is in one guild at most. The caller has checked the rules of jobs and the texts;
  // the store keeps names unique byte for byte and deletes a guild its last member leaves.
  // A new guild with the founder as its only member, at job 1: kInAGuild when the founder is
  // in one, kNameTaken, kNoSuchGuild for an unknown founder.
  virtual GuildResult createGuild(std::int32_t founder, const GuildFounding& guild) = 0;
  // The guild the player is in (guildId 0 for none); nothing on a storage failure.
  virtual std::optional<GuildRecord> guildOf(std::int32_t playerId) = 0;
  // A guild by its id (guildId 0 when there is none).
  virtual std::optional<GuildRecord> guildById(std::int32_t guildId) = 0;
  // At most `limit` guilds, most cups first (the older first among equals).
  virtual std::optional<std::vector<GuildSummary>> listGuilds(int limit) = 0;
  // The player joins at `job` unless already in a guild or the guild holds maxMembers.
  virtual GuildResult addGuildMember(std::int32_t guildId, std::int32_t playerId, int job,
                                     int maxMembers) = 0;
  // The member leaves (or is expelled); the guild goes with its last member.
  virtual GuildResult removeGuildMember(std::int32_t guildId, std::int32_t playerId) = 0;
  virtual GuildResult setGuildJob(std::int32_t guildId, std::int32_t playerId, int job) = 0;
  virtual GuildResult renameGuild(std::int32_t guildId, std::string_view name) = 0;
  virtual GuildResult setGuildNotice(std::int32_t guildId, std::string_view notice) = 0;
  // The guild and every membership in it.
  virtual GuildResult deleteGuild(std::int32_t guildId) = 0;
};

}  // namespace server
