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

// Recharge orders opened for the payment platform, with what the platform reported and what
// crediting gave.
constexpr const char* kRechargeOrders = R"sql(
CREATE TABLE recharge_orders (
  order_id TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  yuan INTEGER NOT NULL CHECK (yuan > 0),
  account_id TEXT NOT NULL,
  callback_info TEXT NOT NULL,
  state INTEGER NOT NULL DEFAULT 0 CHECK (state IN (0, 1, 2)),
  platform_order TEXT,
  diamonds INTEGER NOT NULL DEFAULT 0 CHECK (diamonds >= 0),
  created_at INTEGER NOT NULL,
  paid_at INTEGER,
  credited_at INTEGER
) WITHOUT ROWID;
CREATE INDEX recharge_orders_by_player ON recharge_orders (player_id, yuan, state);
)sql";

// Chests: the two progress counters (no row yet: both zero) and the occupied slots (an empty
// slot has no row). unlock_end is 0 until the unlock is started.
constexpr const char* kChests = R"sql(
CREATE TABLE chest_progress (
  player_id INTEGER PRIMARY KEY REFERENCES accounts (player_id),
  small INTEGER NOT NULL CHECK (small BETWEEN 0 AND 8),
  gold INTEGER NOT NULL CHECK (gold BETWEEN 0 AND 3)
);
CREATE TABLE chest_slots (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  slot INTEGER NOT NULL CHECK (slot BETWEEN 1 AND 3),
  kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 3),
  unlock_end INTEGER NOT NULL CHECK (unlock_end BETWEEN 0 AND 2147483647),
  PRIMARY KEY (player_id, slot)
) WITHOUT ROWID;
)sql";

// Friends: requests one way until accepted, friendships stored once for each side, and the
// gold gifts of each local calendar day (yyyymmdd), at most one from a player to a friend.
constexpr const char* kFriends = R"sql(
CREATE TABLE friend_requests (
  from_id INTEGER NOT NULL REFERENCES accounts (player_id),
  to_id INTEGER NOT NULL REFERENCES accounts (player_id),
  seq INTEGER NOT NULL,
  PRIMARY KEY (from_id, to_id),
  CHECK (from_id <> to_id)
) WITHOUT ROWID;
CREATE INDEX friend_requests_to ON friend_requests (to_id, seq);
CREATE TABLE friendships (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  friend_id INTEGER NOT NULL REFERENCES accounts (player_id),
  seq INTEGER NOT NULL,
  PRIMARY KEY (player_id, friend_id),
  CHECK (player_id <> friend_id)
) WITHOUT ROWID;
CREATE TABLE friend_gifts (
  from_id INTEGER NOT NULL REFERENCES accounts (player_id),
  to_id INTEGER NOT NULL REFERENCES accounts (player_id),
  day INTEGER NOT NULL,
  collected INTEGER NOT NULL DEFAULT 0 CHECK (collected IN (0, 1)),
  PRIMARY KEY (from_id, to_id, day),
  CHECK (from_id <> to_id)
) WITHOUT ROWID;
)sql";

// Achievements and daily tasks: counters (day 0 for the lifetime ones, else the local date
// YYYYMMDD of a daily one) and the claims, whose keys let each reward be paid once.
constexpr const char* kTaskProgress = R"sql(
CREATE TABLE task_counters (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  counter INTEGER NOT NULL,
  day INTEGER NOT NULL CHECK (day >= 0),
  value INTEGER NOT NULL CHECK (value BETWEEN 0 AND 2147483647),
  PRIMARY KEY (player_id, day, counter)
) WITHOUT ROWID;
CREATE TABLE achievement_claims (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  achievement_id INTEGER NOT NULL,
  stage INTEGER NOT NULL CHECK (stage >= 1),
  at INTEGER NOT NULL,
  PRIMARY KEY (player_id, achievement_id, stage)
) WITHOUT ROWID;
CREATE TABLE daily_claims (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  day INTEGER NOT NULL CHECK (day > 0),
  task_id INTEGER NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (player_id, day, task_id)
) WITHOUT ROWID;
)sql";

// The players' mail and its attachments (amounts of the balances' currencies), and the index
// the ranking reads the players by cups through. At most one welcome mail per account.
constexpr const char* kMail = R"sql(
CREATE TABLE mails (
  mail_id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  welcome INTEGER NOT NULL DEFAULT 0 CHECK (welcome IN (0, 1)),
  was_read INTEGER NOT NULL DEFAULT 0 CHECK (was_read IN (0, 1)),
  claimed INTEGER NOT NULL DEFAULT 0 CHECK (claimed IN (0, 1))
);
CREATE INDEX mails_by_player ON mails (player_id, mail_id);
CREATE UNIQUE INDEX one_welcome_mail ON mails (player_id) WHERE welcome = 1;
CREATE TABLE mail_attachments (
  mail_id INTEGER NOT NULL REFERENCES mails (mail_id),
  position INTEGER NOT NULL CHECK (position >= 0),
  currency INTEGER NOT NULL CHECK (currency BETWEEN 0 AND 5),
  amount INTEGER NOT NULL CHECK (amount BETWEEN 1 AND 2147483647),
  PRIMARY KEY (mail_id, position)
) WITHOUT ROWID;
CREATE INDEX accounts_by_cups ON accounts (cups DESC, player_id);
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

// Gift bags: the packs each player bought, the monthly card (one row a player, its end), the
// days its diamonds were claimed, which recharge order activated a card, and the order in
// which orders were credited (seconds do not tell two credits of one second apart).
constexpr const char* kGiftBags = R"sql(
CREATE TABLE gift_purchases (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  pack_id INTEGER NOT NULL,
  bought INTEGER NOT NULL CHECK (bought >= 0),
  PRIMARY KEY (player_id, pack_id)
) WITHOUT ROWID;
CREATE TABLE monthly_cards (
  player_id INTEGER PRIMARY KEY REFERENCES accounts (player_id),
  ends_at INTEGER NOT NULL CHECK (ends_at > 0),
  order_id TEXT NOT NULL REFERENCES recharge_orders (order_id)
);
CREATE TABLE monthly_card_claims (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  day INTEGER NOT NULL CHECK (day > 0),
  at INTEGER NOT NULL,
  PRIMARY KEY (player_id, day)
) WITHOUT ROWID;
ALTER TABLE recharge_orders ADD COLUMN card_activated INTEGER NOT NULL DEFAULT 0
  CHECK (card_activated IN (0, 1));
ALTER TABLE recharge_orders ADD COLUMN credit_seq INTEGER;
UPDATE recharge_orders SET credit_seq = credited_at WHERE state = 2;
CREATE INDEX recharge_orders_credits ON recharge_orders (player_id, credit_seq);
)sql";

// Activities: the local days (YYYYMMDD) each player logged in on, and the activity items paid,
// each at most once. Gift codes with their rewards and limits (uses in all, an expiry in
// seconds since the epoch, 0 for none), and who redeemed which, each account once.
constexpr const char* kActivitiesAndGiftCodes = R"sql(
CREATE TABLE sign_ins (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  day INTEGER NOT NULL CHECK (day > 0),
  PRIMARY KEY (player_id, day)
) WITHOUT ROWID;
CREATE TABLE activity_claims (
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 5),
  item INTEGER NOT NULL CHECK (item >= 0),
  at INTEGER NOT NULL,
  PRIMARY KEY (player_id, kind, item)
) WITHOUT ROWID;
CREATE TABLE gift_codes (
  code TEXT PRIMARY KEY,
  max_uses INTEGER NOT NULL CHECK (max_uses BETWEEN 1 AND 2147483647),
  uses INTEGER NOT NULL DEFAULT 0 CHECK (uses >= 0 AND uses <= max_uses),
  expires_at INTEGER NOT NULL CHECK (expires_at >= 0),
  created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE gift_code_rewards (
  code TEXT NOT NULL REFERENCES gift_codes (code),
  position INTEGER NOT NULL CHECK (position >= 0),
  currency INTEGER NOT NULL CHECK (currency BETWEEN 0 AND 5),
  amount INTEGER NOT NULL CHECK (amount BETWEEN 1 AND 2147483647),
  PRIMARY KEY (code, position)
) WITHOUT ROWID;
CREATE TABLE gift_code_uses (
  code TEXT NOT NULL REFERENCES gift_codes (code),
  player_id INTEGER NOT NULL REFERENCES accounts (player_id),
  mail_id INTEGER NOT NULL REFERENCES mails (mail_id),
  at INTEGER NOT NULL,
  PRIMARY KEY (code, player_id)
) WITHOUT ROWID;
)sql";

// Why a side of a battle earned nothing from it (empty: it earned as usual).
constexpr const char* kBattleRefusals = R"sql(
ALTER TABLE battle_sides ADD COLUMN refusal TEXT NOT NULL DEFAULT '';
)sql";

constexpr std::array<Migration, 11> kMigrations = {{
    {1, kAccountsAndLedger},
    {2, kBattleRecords},
    {3, kRechargeOrders},
    {4, kChests},
    {5, kFriends},
    {6, kTaskProgress},
    {7, kMail},
    {8, kGuilds},
    {9, kGiftBags},
    {10, kActivitiesAndGiftCodes},
    {11, kBattleRefusals},
}};

}  // namespace

std::span<const Migration> storeMigrations() { return kMigrations; }

}  // namespace server
