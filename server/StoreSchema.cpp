#include "StoreSchema.h"

#include <array>

namespace server {
namespace {

// Balances and counters are CHECKed here too, so no code path can store a negative count or
// a number the protocol's int32 cannot carry.
constexpr const char* kAccountsAndLedger = R"sql(
CREATE TABLE accounts (
  player_id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_name TEXT NOT NULL UNIQUE,
  nickname TEXT UNIQUE,
  cups INTEGER NOT NULL DEFAULT 0 CHECK (cups BETWEEN 0 AND 2147483647),
  exp INTEGER NOT NULL DEFAULT 0 CHECK (exp BETWEEN 0 AND 2147483647),
  match_time INTEGER NOT NULL DEFAULT 0 CHECK (match_time BETWEEN 0 AND 2147483647),
  tutorial_done INTEGER NOT NULL DEFAULT 0 CHECK (tutorial_done IN (0, 1)),
  current_group INTEGER NOT NULL DEFAULT 1 CHECK (current_group BETWEEN 1 AND 3),
  created_at INTEGER NOT NULL
);
CREATE TABLE balances (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  currency INTEGER NOT NULL CHECK (currency BETWEEN 0 AND 5),
  amount INTEGER NOT NULL CHECK (amount BETWEEN 0 AND 2147483647),
  PRIMARY KEY (player_id, currency)
) WITHOUT ROWID;
CREATE TABLE ledger (
  entry_id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  currency INTEGER NOT NULL CHECK (currency BETWEEN 0 AND 5),
  delta INTEGER NOT NULL,
  balance INTEGER NOT NULL CHECK (balance >= 0),
  reason TEXT NOT NULL CHECK (reason <> ''),
  at INTEGER NOT NULL
);
CREATE INDEX ledger_by_player ON ledger (player_id, entry_id);
CREATE TABLE owned_slates (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  slate_id INTEGER NOT NULL CHECK (slate_id > 0),
  PRIMARY KEY (player_id, slate_id)
) WITHOUT ROWID;
CREATE TABLE group_slates (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  group_no INTEGER NOT NULL CHECK (group_no BETWEEN 1 AND 3),
  position INTEGER NOT NULL CHECK (position >= 0),
  slate_id INTEGER NOT NULL,
  row INTEGER NOT NULL,
  col INTEGER NOT NULL,
  PRIMARY KEY (player_id, group_no, position)
) WITHOUT ROWID;
)sql";

// Finished battles: both sides with what they earned, the decks they played and every move
// in order. The bot's side has player id 0.
constexpr const char* kBattleRecords = R"sql(
CREATE TABLE battle_records (
  record_id INTEGER PRIMARY KEY,
  room INTEGER NOT NULL,
  bot_battle INTEGER NOT NULL CHECK (bot_battle IN (0, 1)),
  rounds INTEGER NOT NULL CHECK (rounds >= 0),
  ended_at INTEGER NOT NULL
);
CREATE TABLE battle_sides (
  record_id INTEGER NOT NULL REFERENCES battle_records (record_id),
  seat INTEGER NOT NULL CHECK (seat IN (0, 1)),
  player_id INTEGER NOT NULL CHECK (player_id >= 0),
  name TEXT NOT NULL,
  cups INTEGER NOT NULL,
  outcome INTEGER NOT NULL CHECK (outcome BETWEEN 1 AND 3),
  blocks INTEGER NOT NULL,
  cups_delta INTEGER NOT NULL,
  exp_delta INTEGER NOT NULL,
  gold_delta INTEGER NOT NULL,
  PRIMARY KEY (record_id, seat)
) WITHOUT ROWID;
CREATE INDEX battle_sides_by_player ON battle_sides (player_id, record_id);
CREATE TABLE battle_decks (
  record_id INTEGER NOT NULL REFERENCES battle_records (record_id),
  seat INTEGER NOT NULL CHECK (seat IN (0, 1)),
  position INTEGER NOT NULL CHECK (position >= 0),
  slate_id INTEGER NOT NULL,
  row INTEGER NOT NULL,
  col INTEGER NOT NULL,
  PRIMARY KEY (record_id, seat, position)
) WITHOUT ROWID;
CREATE TABLE battle_moves (
  record_id INTEGER NOT NULL REFERENCES battle_records (record_id),
  seq INTEGER NOT NULL CHECK (seq >= 0),
  player_id INTEGER NOT NULL,
  number INTEGER NOT NULL,
  body BLOB NOT NULL,
  PRIMARY KEY (record_id, seq)
) WITHOUT ROWID;
)sql";

// Guilds and their members: a player is in one guild at most (the member row's key), and a
// guild's name is unique.
constexpr const char* kGuilds = R"sql(
CREATE TABLE guilds (
  guild_id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE,
  frame INTEGER NOT NULL CHECK (frame BETWEEN 1 AND 3),
  texture INTEGER NOT NULL CHECK (texture BETWEEN 1 AND 3),
  auto_join INTEGER NOT NULL CHECK (auto_join IN (0, 1)),
  notice TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE guild_members (
  player_id INTEGER PRIMARY KEY REFERENCES accounts (player_id),
  guild_id INTEGER NOT NULL REFERENCES guilds (guild_id),
  job INTEGER NOT NULL CHECK (job BETWEEN 1 AND 4),
  seq INTEGER NOT NULL
);
CREATE INDEX guild_members_by_guild ON guild_members (guild_id, job, seq);
)sql";

constexpr std::array<Migration, 3> kMigrations = {{
    {1, kAccountsAndLedger},
    {2, kBattleRecords},
    {3, kGuilds},
}};

}  // namespace

std::span<const Migration> storeMigrations() { return kMigrations; }

}  // namespace server
