/*
 * Keeps accounts, balances, slate groups and battle results in a SQL database, through statements
 * that start() prepares once and that the other methods rely on. Reads made of several statements
 * share one read transaction, so their parts come from the same snapshot; writes that first check
 * something take the write lock before they read it. Each run is scoped to end, and so reset its
 * statement, before the commit. Battle results may still be on their way when a player's data is
 * asked for, so methods that depend on them call awaitResults() before opening a transaction. The
 * batching_ flag, set by finishBattles(), decides whether finishBattle() opens a transaction or a
 * savepoint.
 */
#include "SqlStore.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "Log.h"
#include "SqlStoreChests.h"
#include "SqlTransaction.h"
#include "StoreSchema.h"

namespace server {
namespace {

// The ceiling for balances, and for cups and exp after a battle: 2147483647. It is held in 64 bits
// so that sums can pass it and be compared before anything is narrowed to 32 bits.
constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();

// readAccount() takes these columns by position, so a change of their order must be made there as
// well. The trailing space lets prepareAll() append a WHERE clause directly.
constexpr const char* kAccountColumns =
    "SELECT player_id, account_name, nickname, cups, exp, match_time, tutorial_done, "
    "current_group FROM accounts ";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool validCurrency(Currency currency) {
  const int value = static_cast<int>(currency);
  return value >= 0 && value < kCurrencyCount;
}

// Inserts the slates of one deck in order with a statement of the columns (owner, slot,
// position, slate, row, column): a player's group or a side's deck of a battle record.
bool insertPlaces(SqlStatement& statement, std::int64_t owner, int slot,
                  std::span<const wire::DeckPlace> places) {
  // The loop index is stored as the position, which is what brings the deck back in the same
  // order. A failure midway leaves the earlier rows inserted, so the caller must hold a
  // transaction and not commit it. An empty deck succeeds without inserting a row.
  for (size_t position = 0; position < places.size(); ++position) {
    const wire::DeckPlace& place = places[position];
    if (!statement.run()
             .bind(1, owner)
             .bind(2, slot)
             .bind(3, static_cast<std::int64_t>(position))
             .bind(4, place.slateId)
             .bind(5, place.row)
             .bind(6, place.column)
             .exec()) {
      return false;
    }
  }
  return true;
}

}  // namespace

SqlStore::SqlStore(std::unique_ptr<SqlConnection> db) : db_(std::move(db)) {}

SqlStore::~SqlStore() = default;

bool SqlStore::start() {
  // The order matters: the statements name tables and columns that the migrations create, so they
  // can be prepared only after these have run. The first step that fails skips the rest.
  return migrateSchema(*db_, storeMigrations()) && prepareAll() && prepareTaskStatements();
}

bool SqlStore::prepareAll() {
  SqlConnection* db = db_.get();
  const std::string byName = std::string(kAccountColumns) + "WHERE account_name = ?";
  const std::string byId = std::string(kAccountColumns) + "WHERE player_id = ?";
  // The texts that begin a transaction come from the connection because they differ between
  // databases; the others are shared. One refused statement ends the chain, and start() then
  // fails.
  return begin_.prepare(db, db->beginWrite()) && beginRead_.prepare(db, db->beginRead()) &&
         commit_.prepare(db, "COMMIT") && rollback_.prepare(db, "ROLLBACK") &&
         savepoint_.prepare(db, "SAVEPOINT battle") && release_.prepare(db, "RELEASE battle") &&
         rollbackTo_.prepare(db, "ROLLBACK TO battle") &&
         accountByName_.prepare(db, byName.c_str()) && accountById_.prepare(db, byId.c_str()) &&
         balancesOf_.prepare(db, "SELECT currency, amount FROM balances WHERE player_id = ?") &&
         insertAccount_.prepare(db,
                                "INSERT INTO accounts (account_name, current_group, created_at) "
                                "VALUES (?, ?, ?)") &&
         insertBalance_.prepare(
             db, "INSERT INTO balances (player_id, currency, amount) VALUES (?, ?, ?)") &&
         insertLedger_.prepare(db,
                               "INSERT INTO ledger (player_id, currency, delta, balance, "
                               "reason, at) VALUES (?, ?, ?, ?, ?, ?)") &&
         insertOwned_.prepare(db,
                              "INSERT INTO owned_slates (player_id, slate_id) VALUES (?, ?) "
                              "ON CONFLICT DO NOTHING") &&
         ownedOf_.prepare(
             db, "SELECT slate_id FROM owned_slates WHERE player_id = ? ORDER BY slate_id") &&
         groupsOf_.prepare(db,
                           "SELECT group_no, slate_id, row, col FROM group_slates "
                           "WHERE player_id = ? ORDER BY group_no, position") &&
         deleteGroup_.prepare(db,
                              "DELETE FROM group_slates WHERE player_id = ? AND group_no = ?") &&
         insertGroupSlate_.prepare(db,
                                   "INSERT INTO group_slates (player_id, group_no, position, "
                                   "slate_id, row, col) VALUES (?, ?, ?, ?, ?, ?)") &&
         nicknameOf_.prepare(db, "SELECT nickname FROM accounts WHERE player_id = ?") &&
         nicknameTaken_.prepare(db, "SELECT 1 FROM accounts WHERE nickname = ?") &&
         setNickname_.prepare(db,
                              "UPDATE accounts SET nickname = ? WHERE player_id = ? AND "
                              "nickname IS NULL") &&
         setCurrentGroup_.prepare(db,
                                  "UPDATE accounts SET current_group = ? WHERE player_id = ?") &&
         setTutorialDone_.prepare(db,
                                  "UPDATE accounts SET tutorial_done = 1 WHERE player_id = ?") &&
         balanceOf_.prepare(db,
                            "SELECT amount FROM balances WHERE player_id = ? AND currency = ?") &&
         setBalance_.prepare(
             db, "UPDATE balances SET amount = ? WHERE player_id = ? AND currency = ?") &&
         ledgerOf_.prepare(db,
                           "SELECT currency, delta, balance, reason FROM ledger "
                           "WHERE player_id = ? ORDER BY entry_id") &&
         cupsExpOf_.prepare(db, "SELECT cups, exp FROM accounts WHERE player_id = ?") &&
         payBattle_.prepare(db,
                            "UPDATE accounts SET match_time = match_time + 1, cups = ?, exp = ? "
                            "WHERE player_id = ?") &&
         insertRecord_.prepare(db,
                               "INSERT INTO battle_records (room, bot_battle, rounds, ended_at) "
                               "VALUES (?, ?, ?, ?)") &&
         insertSide_.prepare(db,
                             "INSERT INTO battle_sides (record_id, seat, player_id, name, cups, "
                             "outcome, blocks, cups_delta, exp_delta, gold_delta, refusal) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") &&
         insertDeckSlate_.prepare(db,
                                  "INSERT INTO battle_decks (record_id, seat, position, slate_id, "
                                  "row, col) VALUES (?, ?, ?, ?, ?, ?)") &&
         insertMove_.prepare(db,
                             "INSERT INTO battle_moves (record_id, seq, player_id, number, body) "
                             "VALUES (?, ?, ?, ?, ?)") &&
         lastBotRecord_.prepare(db,
                                "SELECT r.record_id FROM battle_records r JOIN battle_sides s "
                                "ON s.record_id = r.record_id AND s.seat = 0 "
                                "WHERE r.bot_battle = 1 AND r.room = ? AND s.player_id = ? "
                                "ORDER BY r.record_id DESC LIMIT 1") &&
         deckSize_.prepare(db,
                           "SELECT COUNT(*) FROM battle_decks WHERE record_id = ? AND seat = ?") &&
         recordsOf_.prepare(db,
                            "SELECT r.record_id, r.room, r.bot_battle, r.rounds, r.ended_at "
                            "FROM battle_records r JOIN battle_sides s ON s.record_id = "
                            "r.record_id WHERE s.player_id = ? ORDER BY r.record_id DESC") &&
         sidesOf_.prepare(db,
                          "SELECT seat, player_id, name, cups, outcome, blocks, cups_delta, "
                          "exp_delta, gold_delta, refusal FROM battle_sides WHERE record_id = ?") &&
         decksOf_.prepare(db,
                          "SELECT seat, slate_id, row, col FROM battle_decks WHERE record_id = ? "
                          "ORDER BY seat, position") &&
         movesOf_.prepare(db,
                          "SELECT player_id, number, body FROM battle_moves WHERE record_id = ? "
                          "ORDER BY seq") &&
         prepareOrders() && prepareFriends() && prepareMail() && prepareReplays() &&
         prepareRanking();
}

// Ask this straight after the update it is about, since the count belongs to the last statement.
// An UPDATE for an unknown player completes without error and changes 0 rows, so exec() alone
// would not reveal it.
bool SqlStore::changedOneRow() const { return db_->changedRows() == 1; }

// Call this before opening a transaction. A read snapshot taken first would not show the results
// waited for, and a write lock held while waiting would keep their writer out. With no barrier set
// there is no wait.
void SqlStore::awaitResults(std::int32_t playerId) {
  if (barrier_ != nullptr) barrier_->awaitResults(playerId);
}

// Fills everything but the balances, which readBalances() adds. Nothing is returned both for no
// row and for a failure; a caller that must tell them apart asks row.failed() afterwards, while
// the run still exists.
std::optional<AccountRecord> SqlStore::readAccount(SqlStatement::Run& row) {
  if (!row.next()) return std::nullopt;
  AccountRecord account;
  account.playerId = static_cast<std::int32_t>(row.integer(0));
  account.accountName = row.text(1);
  // An account without a nickname holds NULL in the database, which setNickname() tests for;
  // callers see it as an empty string.
  account.nickname = row.isNull(2) ? std::string() : row.text(2);
  account.cups = static_cast<std::int32_t>(row.integer(3));
  account.exp = static_cast<std::int32_t>(row.integer(4));
  account.matchTime = static_cast<std::int32_t>(row.integer(5));
  account.tutorialDone = row.integer(6) != 0;
  account.currentGroup = static_cast<std::int16_t>(row.integer(7));
  return account;
}

// A failed query also answers false, so false does not prove that the account is missing.
bool SqlStore::accountExists(std::int32_t playerId) {
  SqlStatement::Run row = accountById_.run();
  row.bind(1, playerId);
  return row.next();
}

bool SqlStore::readBalances(AccountRecord& account) {
  // Currencies without a row must read as 0 and not as whatever the record held before.
  account.balances.fill(0);
  SqlStatement::Run run = balancesOf_.run();
  run.bind(1, account.playerId);
  while (run.next()) {
    const std::int64_t currency = run.integer(0);
    // The currency is used as an array index, so a row with a number outside the known range is
    // skipped.
    if (currency >= 0 && currency < kCurrencyCount) {
      account.balances[static_cast<size_t>(currency)] = run.integer(1);
    }
  }
  return !run.failed();
}

// `balance` is the amount after the change. This opens no transaction of its own: the caller runs
// it in the one that sets the balance, so that neither can be stored without the other.
bool SqlStore::writeLedger(std::int32_t playerId, Currency currency, std::int64_t delta,
                           std::int64_t balance, std::string_view reason) {
  return insertLedger_.run()
      .bind(1, playerId)
      .bind(2, static_cast<int>(currency))
      .bind(3, delta)
      .bind(4, balance)
      .bind(5, reason)
      .bind(6, now())
      .exec();
}

std::optional<AccountRecord> SqlStore::findAccount(std::string_view accountName) {
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  std::optional<AccountRecord> account;
  {
    SqlStatement::Run row = accountByName_.run();
    row.bind(1, accountName);
    account = readAccount(row);
  }
  // Nothing stands for an unknown name as well as for a failure. openAccount() can live with that
  // because it looks again under the write lock.
  if (!account || !readBalances(*account) || !read.commit()) return std::nullopt;
  return account;
}

std::optional<OpenedAccount> SqlStore::openAccount(std::string_view accountName,
                                                   const StarterKit& kit) {
  // A known account is answered from a read transaction, so an ordinary login does not have to
  // wait for the write lock.
  if (std::optional<AccountRecord> known = findAccount(accountName)) {
    return OpenedAccount{std::move(*known), false};
  }
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return std::nullopt;
  // Another store on the same file may have created it since the look-up above.
  std::optional<AccountRecord> raced;
  {
    SqlStatement::Run row = accountByName_.run();
    row.bind(1, accountName);
    raced = readAccount(row);
    // A failed look-up must not pass for a missing account, or the code below would go on to
    // create one.
    if (row.failed()) return std::nullopt;
  }
  if (raced) {
    if (!readBalances(*raced) || !write.commit()) return std::nullopt;
    return OpenedAccount{std::move(*raced), false};
  }

  if (!insertAccount_.run().bind(1, accountName).bind(2, kit.currentGroup).bind(3, now()).exec()) {
    return std::nullopt;
  }
  // Read the id now: the ledger inserts below may generate keys of their own, and the last one
  // would then be returned instead.
  const std::int64_t id = db_->lastInsertId();
  // Player ids are 32 bits wide everywhere else, so a larger key would be cut to another number.
  // Returning here leaves the new row uncommitted.
  if (id < 1 || id > std::numeric_limits<std::int32_t>::max()) {
    logLine("database has run out of player ids");
    return std::nullopt;
  }
  AccountRecord account;
  account.playerId = static_cast<std::int32_t>(id);
  account.accountName = std::string(accountName);
  account.currentGroup = kit.currentGroup;
  for (int c = 0; c < kCurrencyCount; ++c) {
    const std::int64_t amount = kit.balances[static_cast<size_t>(c)];
    // A currency that starts at 0 gets its row too, because addToBalance() takes a missing row for
    // an unknown player.
    if (!insertBalance_.run().bind(1, id).bind(2, c).bind(3, amount).exec()) return std::nullopt;
    // The first entry starts from nothing, so delta and balance are equal: a starting amount of
    // 500 is logged as +500 with balance 500. A zero start leaves no entry.
    if (amount != 0 &&
        !writeLedger(account.playerId, static_cast<Currency>(c), amount, amount, kit.reason)) {
      return std::nullopt;
    }
    account.balances[static_cast<size_t>(c)] = amount;
  }
  for (std::int16_t slate : kit.collection) {
    // The statement ignores conflicts, so a slate listed twice in the kit is stored once and does
    // not fail the account.
    if (!insertOwned_.run().bind(1, id).bind(2, slate).exec()) return std::nullopt;
  }
  for (int g = 0; g < kGroupCount; ++g) {
    // Groups are numbered from 1 in the database and from 0 in the arrays: kit.groups[0] is stored
    // as group 1, and loadPlayer() subtracts the 1 again.
    if (!insertPlaces(insertGroupSlate_, id, g + 1, kit.groups[static_cast<size_t>(g)])) {
      return std::nullopt;
    }
  }
  if (!write.commit()) return std::nullopt;
  return OpenedAccount{std::move(account), true};
}

std::optional<PlayerData> SqlStore::loadPlayer(std::int32_t playerId) {
  // This has to come before the read transaction, whose snapshot would otherwise miss battle
  // results committed during the wait.
  awaitResults(playerId);
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  PlayerData data;
  {
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    std::optional<AccountRecord> account = readAccount(row);
    if (!account) return std::nullopt;
    data.account = std::move(*account);
  }
  if (!readBalances(data.account)) return std::nullopt;
  {
    SqlStatement::Run run = ownedOf_.run();
    run.bind(1, playerId);
    while (run.next()) data.owned.push_back(static_cast<std::int16_t>(run.integer(0)));
    // The loop ends the same way after the last row and after an error. Without this test a
    // half-read collection would be returned as the whole.
    if (run.failed()) return std::nullopt;
  }
  {
    SqlStatement::Run run = groupsOf_.run();
    run.bind(1, playerId);
    while (run.next()) {
      const std::int64_t group = run.integer(0);
      if (group < 1 || group > kGroupCount) continue;
      // Rows arrive by group and then by position, so appending rebuilds each deck in its stored
      // order. Group 3 goes to index 2.
      data.groups[static_cast<size_t>(group - 1)].push_back(wire::DeckPlace{
          static_cast<std::int16_t>(run.integer(1)), static_cast<std::int16_t>(run.integer(2)),
          static_cast<std::int16_t>(run.integer(3))});
    }
    if (run.failed()) return std::nullopt;
  }
  if (!read.commit()) return std::nullopt;
  return data;
}

std::optional<std::vector<std::int16_t>> SqlStore::ownedSlates(std::int32_t playerId) {
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  {
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    // Without this look-up an unknown player would give the same empty list as a player who owns
    // no slates.
    if (!row.next()) return std::nullopt;
  }
  std::vector<std::int16_t> owned;
  {
    SqlStatement::Run run = ownedOf_.run();
    run.bind(1, playerId);
    while (run.next()) owned.push_back(static_cast<std::int16_t>(run.integer(0)));
    if (run.failed()) return std::nullopt;
  }
  if (!read.commit()) return std::nullopt;
  return owned;
}

// Both checks and the update run under the write lock, so no other writer can take the name
// between the look-up and the update. A player who already has a nickname gets kAlreadyNamed even
// if the one he asks for is taken.
NicknameResult SqlStore::setNickname(std::int32_t playerId, std::string_view nickname) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return NicknameResult::kFailed;
  {
    SqlStatement::Run row = nicknameOf_.run();
    row.bind(1, playerId);
    if (!row.next()) return row.failed() ? NicknameResult::kFailed : NicknameResult::kUnknownPlayer;
    if (!row.isNull(0)) return NicknameResult::kAlreadyNamed;
  }
  {
    SqlStatement::Run taken = nicknameTaken_.run();
    taken.bind(1, nickname);
    if (taken.next()) return NicknameResult::kTaken;
    if (taken.failed()) return NicknameResult::kFailed;
  }
  // The update itself requires the nickname to be NULL, so an account that has one would change 0
  // rows and be reported as a failure.
  if (!setNickname_.run().bind(1, nickname).bind(2, playerId).exec() || !changedOneRow()) {
    return NicknameResult::kFailed;
  }
  return write.commit() ? NicknameResult::kSet : NicknameResult::kFailed;
}

// Replaces the whole group: the old rows go and the new ones come in one transaction, so a failure
// keeps the old group. An empty list clears the group.
bool SqlStore::saveGroup(std::int32_t playerId, int group,
                         std::span<const wire::DeckPlace> slates) {
  if (group < 1 || group > kGroupCount) return false;
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return false;
  {
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    // Stops before any rows are written for a player who does not exist; a failed look-up ends
    // here as well.
    if (!row.next()) return false;
  }
  // The old rows must go first. If a group of 5 slates were replaced by 3 without this, positions
  // 0 to 2 would collide or double and positions 3 and 4 would stay behind.
  if (!deleteGroup_.run().bind(1, playerId).bind(2, group).exec()) return false;
  return insertPlaces(insertGroupSlate_, playerId, group, slates) && write.commit();
}

bool SqlStore::setCurrentGroup(std::int32_t playerId, int group) {
  if (group < 1 || group > kGroupCount) return false;
  // A single UPDATE is atomic by itself, so no transaction is opened. An unknown player changes no
  // row and gives false.
  return setCurrentGroup_.run().bind(1, group).bind(2, playerId).exec() && changedOneRow();
}

bool SqlStore::setTutorialDone(std::int32_t playerId) {
  // Setting it again still succeeds, because a matched row counts as changed even when its value
  // stays the same.
  return setTutorialDone_.run().bind(1, playerId).exec() && changedOneRow();
}

BalanceResult SqlStore::changeBalance(std::int32_t playerId, Currency currency, std::int64_t delta,
                                      std::string_view reason) {
  // Bad arguments are turned away before the wait and the lock. addToBalance() repeats the test
  // for callers that reach it directly.
  if (!validCurrency(currency) || reason.empty()) return BalanceResult::kFailed;
  // The player's battle gold goes into his ledger before this change does.
  awaitResults(playerId);
  // The write lock is taken before the balance is read: a second spender waits here and then
  // reads the balance the first one left.
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return BalanceResult::kFailed;
  const BalanceResult result = addToBalance(playerId, currency, delta, reason);
  // Leaves without a commit and hands on the exact reason, so the caller can tell too little money
  // from a storage failure.
  if (result != BalanceResult::kDone) return result;
  return write.commit() ? BalanceResult::kDone : BalanceResult::kFailed;
}

// The part of a balance change that runs inside a transaction the caller has begun for writing.
// The caller must commit on kDone and must not commit on any other result, since the balance may
// already be updated when the ledger insert fails.
BalanceResult SqlStore::addToBalance(std::int32_t playerId, Currency currency, std::int64_t delta,
                                     std::string_view reason) {
  if (!validCurrency(currency) || reason.empty()) return BalanceResult::kFailed;
  std::int64_t balance = 0;
  {
    SqlStatement::Run row = balanceOf_.run();
    row.bind(1, playerId).bind(2, static_cast<int>(currency));
    // openAccount() creates a row for each currency, so a missing one means that the player does
    // not exist.
    if (!row.next()) return row.failed() ? BalanceResult::kFailed : BalanceResult::kUnknownPlayer;
    balance = row.integer(0);
  }
  // Bounding delta first keeps the 64-bit sum below from overflowing, whatever the caller passes.
  if (delta < -kMaxBalance || delta > kMaxBalance) return BalanceResult::kOverflow;
  const std::int64_t after = balance + delta;
  // Spending down to exactly 0 is allowed: with a balance of 100, a delta of -100 leaves 0 and
  // passes, while -101 gives -1 and is refused with nothing written.
  if (after < 0) return BalanceResult::kInsufficient;
  if (after > kMaxBalance) return BalanceResult::kOverflow;
  if (!setBalance_.run()
           .bind(1, after)
           .bind(2, playerId)
           .bind(3, static_cast<int>(currency))
           .exec() ||
      !changedOneRow() || !writeLedger(playerId, currency, delta, after, reason)) {
    return BalanceResult::kFailed;
  }
  return BalanceResult::kDone;
}

std::optional<std::vector<LedgerEntry>> SqlStore::ledger(std::int32_t playerId) {
  awaitResults(playerId);
  std::vector<LedgerEntry> entries;
  // One statement sees one snapshot by itself, so this read needs no transaction. Entries come
  // oldest first, by entry id.
  SqlStatement::Run run = ledgerOf_.run();
  run.bind(1, playerId);
  while (run.next()) {
    const std::int64_t currency = run.integer(0);
    if (currency < 0 || currency >= kCurrencyCount) continue;
    entries.push_back(
        LedgerEntry{static_cast<Currency>(currency), run.integer(1), run.integer(2), run.text(3)});
  }
  if (run.failed()) return std::nullopt;
  return entries;
}

// Adds one side's earnings to the account inside the transaction of finishBattle(). Unlike
// addToBalance(), it limits a result that leaves the range instead of refusing it, so a loss
// larger than what the player has cannot keep the battle from being stored.
bool SqlStore::payBattleSide(const BattleRecord& record, BattleSide& side) {
  std::int64_t cups = 0, exp = 0;
  {
    SqlStatement::Run row = cupsExpOf_.run();
    row.bind(1, side.playerId);
    if (!row.next()) return false;
    cups = row.integer(0);
    exp = row.integer(1);
  }
  const std::int64_t newCups = std::clamp<std::int64_t>(cups + side.cupsDelta, 0, kMaxBalance);
  const std::int64_t newExp = std::clamp<std::int64_t>(exp + side.expDelta, 0, kMaxBalance);
  // The record must show what really changed. With 10 cups and a delta of -30, the new count is
  // limited to 0 and the delta becomes -10.
  side.cupsDelta = static_cast<std::int32_t>(newCups - cups);
  if (!payBattle_.run().bind(1, newCups).bind(2, newExp).bind(3, side.playerId).exec() ||
      !changedOneRow()) {
    return false;
  }
  // Without gold there is neither a balance to change nor a ledger row to write.
  if (side.goldDelta == 0) return true;
  std::int64_t gold = 0;
  {
    SqlStatement::Run row = balanceOf_.run();
    row.bind(1, side.playerId).bind(2, static_cast<int>(Currency::kGold));
    if (!row.next()) return false;
    gold = row.integer(0);
  }
  const std::int64_t after = std::clamp<std::int64_t>(gold + side.goldDelta, 0, kMaxBalance);
  // The ledger row below uses this corrected delta, so it agrees with the balance beside it: 5
  // gold with a delta of -20 is logged as -5 with balance 0.
  side.goldDelta = static_cast<std::int32_t>(after - gold);
  static constexpr const char* kOutcomeWords[] = {"", "won", "lost", "drawn"};
  // Outcome 1 in room 7 reads "battle won in room 7".
  const std::string reason = std::string("battle ") +
                             kOutcomeWords[std::clamp<int>(side.outcome, 0, 3)] + " in room " +
                             std::to_string(record.room);
  return setBalance_.run()
             .bind(1, after)
             .bind(2, side.playerId)
             .bind(3, static_cast<int>(Currency::kGold))
             .exec() &&
         changedOneRow() &&
         writeLedger(side.playerId, Currency::kGold, side.goldDelta, after, reason);
}

// Stores one battle as a whole: both sides are paid, then the record, its sides, decks and moves
// are inserted. A failure at any step returns before the commit.
bool SqlStore::finishBattle(BattleRecord& record) {
  // Inside finishBattles the battle is a savepoint of the batch's one transaction.
  SqlTransaction write = batching_ ? SqlTransaction(savepoint_, release_, rollbackTo_)
                                   : SqlTransaction(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return false;
  // Payment rewrites the deltas, so it works on a copy. The caller's record stays as it came
  // unless everything is stored, and a later attempt starts from the original amounts.
  BattleRecord paid = record;
  for (BattleSide& side : paid.sides) {
    // A side without a player id has no account to pay, but it still gets its row in battle_sides
    // below.
    if (side.playerId <= 0) continue;
    // A side refused its earnings still played: its MatchTime counts, nothing else does.
    if (!side.refusal.empty()) side.cupsDelta = side.expDelta = side.goldDelta = 0;
    // Paying comes before the sides are inserted, because it may reduce the deltas that are stored
    // there. A refused side goes through it with zeros, which only raises its match count, and
    // skips the chest and task progress.
    if (!payBattleSide(paid, side) ||
        (side.refusal.empty() && (!addChestProgress(db_.get(), side.playerId, side.outcome) ||
                                  !countBattleTasks(paid, side)))) {
      return false;
    }
  }
  paid.endedAt = now();
  if (!insertRecord_.run()
           .bind(1, paid.room)
           .bind(2, paid.botBattle ? 1 : 0)
           .bind(3, paid.rounds)
           .bind(4, paid.endedAt)
           .exec()) {
    return false;
  }
  // The sides, decks and moves all refer to this id, so it is taken right after the record's own
  // insert.
  paid.recordId = db_->lastInsertId();
  for (int seat = 0; seat < 2; ++seat) {
    const BattleSide& side = paid.sides[static_cast<size_t>(seat)];
    // The seat is the side's index, 0 or 1. setBotDeck() depends on it: it looks for the player in
    // seat 0 and fills the deck of seat 1.
    if (!insertSide_.run()
             .bind(1, paid.recordId)
             .bind(2, seat)
             .bind(3, side.playerId)
             .bind(4, side.name)
             .bind(5, side.cups)
             .bind(6, side.outcome)
             .bind(7, side.blocks)
             .bind(8, side.cupsDelta)
             .bind(9, side.expDelta)
             .bind(10, side.goldDelta)
             .bind(11, side.refusal)
             .exec() ||
        !insertPlaces(insertDeckSlate_, paid.recordId, seat, side.deck)) {
      return false;
    }
  }
  for (size_t seq = 0; seq < paid.moves.size(); ++seq) {
    const RecordedMessage& move = paid.moves[seq];
    // The index is stored as seq, by which readBattleDetails() puts the messages back in order.
    if (!insertMove_.run()
             .bind(1, paid.recordId)
             .bind(2, static_cast<std::int64_t>(seq))
             .bind(3, move.playerId)
             .bind(4, move.number)
             .bind(5, std::span<const std::uint8_t>(move.body))
             .exec()) {
      return false;
    }
  }
  if (!write.commit()) return false;
  // Now the caller sees the record id, the end time and the deltas as paid. Within a batch the
  // commit above only released the savepoint, so finishBattles() passes in copies.
  record = std::move(paid);
  return true;
}

// Stores many battles with one commit, and falls back to one transaction per battle when the batch
// as a whole fails. The answer has one entry per record, in the same order.
std::vector<bool> SqlStore::finishBattles(std::span<BattleRecord> records) {
  std::vector<bool> stored(records.size(), false);
  auto finishOne = [this](BattleRecord& record) {
    const bool done = finishBattle(record);
    if (!done) logLine("room %d: the results could not be stored", record.room);
    return done;
  };
  {
    // finishBattle() overwrites its record once the savepoint is released, before the batch is
    // committed. Working on copies keeps the originals ready for the second attempt if that commit
    // fails.
    std::vector<BattleRecord> paid(records.begin(), records.end());
    SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
    if (write.active()) {
      // From here finishBattle() uses savepoints. The flag has to be cleared before the single
      // attempts below, which need real transactions.
      batching_ = true;
      bool lost = false;
      // A battle that fails by itself is undone to its savepoint and the loop goes on. Only the
      // loss of the outer transaction stops it, since the battles before it are then gone as well.
      for (std::size_t i = 0; i < paid.size() && !lost; ++i) {
        stored[i] = finishOne(paid[i]);
        // Some failures (a full disk, an I/O error) roll the whole transaction back.
        lost = !db_->inTransaction();
      }
      batching_ = false;
      if (!lost && write.commit()) {
        for (std::size_t i = 0; i < paid.size(); ++i) {
          // Records are handed back only after the commit, and just for the battles that were
          // stored.
          if (stored[i]) records[i] = std::move(paid[i]);
        }
        // Battles that failed alone are not tried again: if the second of three fails, the answer
        // is true, false, true.
        return stored;
      }
    }
  }
  logLine("%zu battles' results could not be committed together; each is tried alone",
          records.size());
  // The batch's transaction object has gone out of scope, so each battle can begin its own. Each
  // entry is overwritten, which removes a true left from the batch that was lost.
  for (std::size_t i = 0; i < records.size(); ++i) stored[i] = finishOne(records[i]);
  return stored;
}

// Adds the bot's deck to the player's newest bot battle in that room, once that battle is stored.
// Without such a battle it gives false.
bool SqlStore::setBotDeck(std::int32_t playerId, std::int32_t room,
                          std::span<const wire::DeckPlace> deck) {
  // The record is committed with the results, which may still be on their way.
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return false;
  std::int64_t recordId = 0;
  {
    SqlStatement::Run row = lastBotRecord_.run();
    row.bind(1, room).bind(2, playerId);
    if (!row.next()) return false;
    recordId = row.integer(0);
  }
  {
    SqlStatement::Run row = deckSize_.run();
    row.bind(1, recordId).bind(2, 1);
    // COUNT gives a row even when there is no deck, so a missing row means failure. A count above
    // 0 means the deck is already stored, and a second one is refused rather than mixed into it.
    if (!row.next() || row.integer(0) != 0) return false;
  }
  return insertPlaces(insertDeckSlate_, recordId, 1, deck) && write.commit();
}

// Fills in a record whose recordId is already set. It runs inside the caller's read transaction,
// so sides, decks and moves belong to the same snapshot as the record's own row.
bool SqlStore::readBattleDetails(BattleRecord& record) {
  {
    SqlStatement::Run run = sidesOf_.run();
    run.bind(1, record.recordId);
    while (run.next()) {
      const std::int64_t seat = run.integer(0);
      // The seat is an index into an array of two, so other values are skipped.
      if (seat < 0 || seat > 1) continue;
      BattleSide& side = record.sides[static_cast<size_t>(seat)];
      side.playerId = static_cast<std::int32_t>(run.integer(1));
      side.name = run.text(2);
      side.cups = static_cast<std::int32_t>(run.integer(3));
      side.outcome = static_cast<std::int16_t>(run.integer(4));
      side.blocks = static_cast<std::int32_t>(run.integer(5));
      side.cupsDelta = static_cast<std::int32_t>(run.integer(6));
      side.expDelta = static_cast<std::int32_t>(run.integer(7));
      side.goldDelta = static_cast<std::int32_t>(run.integer(8));
      side.refusal = run.text(9);
    }
    if (run.failed()) return false;
  }
  {
    SqlStatement::Run run = decksOf_.run();
    run.bind(1, record.recordId);
    while (run.next()) {
      const std::int64_t seat = run.integer(0);
      if (seat < 0 || seat > 1) continue;
      // Rows are ordered by seat and position, so appending restores each deck as it was placed.
      record.sides[static_cast<size_t>(seat)].deck.push_back(wire::DeckPlace{
          static_cast<std::int16_t>(run.integer(1)), static_cast<std::int16_t>(run.integer(2)),
          static_cast<std::int16_t>(run.integer(3))});
    }
    if (run.failed()) return false;
  }
  SqlStatement::Run run = movesOf_.run();
  run.bind(1, record.recordId);
  while (run.next()) {
    record.moves.push_back(RecordedMessage{static_cast<std::int32_t>(run.integer(0)),
                                           static_cast<std::int32_t>(run.integer(1)), run.blob(2)});
  }
  return !run.failed();
}

std::optional<std::vector<BattleRecord>> SqlStore::battleRecords(std::int32_t playerId) {
  awaitResults(playerId);
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  std::vector<BattleRecord> records;
  {
    // The list of records, newest first, is read to its end and its statement reset before the
    // details are fetched with other statements.
    SqlStatement::Run run = recordsOf_.run();
    run.bind(1, playerId);
    while (run.next()) {
      BattleRecord record;
      record.recordId = run.integer(0);
      record.room = static_cast<std::int32_t>(run.integer(1));
      record.botBattle = run.integer(2) != 0;
      record.rounds = static_cast<std::int32_t>(run.integer(3));
      record.endedAt = run.integer(4);
      records.push_back(std::move(record));
    }
    if (run.failed()) return std::nullopt;
  }
  for (BattleRecord& record : records) {
    // One unreadable battle fails the whole call, so a caller never takes a half-filled record for
    // a complete one.
    if (!readBattleDetails(record)) return std::nullopt;
  }
  if (!read.commit()) return std::nullopt;
  return records;
}

}  // namespace server
