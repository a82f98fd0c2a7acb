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

constexpr std::array<Migration, 1> kMigrations = {{
    {1, kAccountsAndLedger},
}};

}  // namespace

std::span<const Migration> storeMigrations() { return kMigrations; }

}  // namespace server
