/*
 * Checks the storage layer through its public calls and, beside them, through a second raw
 * connection that reads the tables directly. Each parameterised test takes a database from a
 * StoreTarget for its back end, and skips itself if that back end is unavailable. The migration
 * tests drive migrateSchema on a bare database, while the store tests begin with an already
 * migrated one and create players from one small kit. Because that kit is fixed, later balances,
 * ledger sizes and group contents can be worked out from its numbers. Several tests reopen the
 * store, or open more of them in threads or a forked process, to check persistence and concurrent
 * use.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <thread>

#include "LedgerCheck.h"
#include "SchemaMigrator.h"
#include "SqlStatement.h"
#include "SqliteStore.h"
#include "StoreSchema.h"
#include "StoreTarget.h"

namespace {

using server::BalanceResult;
using server::Currency;
using server::NicknameResult;
using server::SqliteStore;
using testsupport::Backend;

// A plain connection to the same database, for looking under the store.
class RawDb {
 public:
  explicit RawDb(const std::string& location) : db_(testsupport::connectTo(location)) {}
  // Must be true before get(), exec() or count() is called, since all three use the pointer
  // without checking it.
  bool open() const { return db_ != nullptr; }
  server::SqlConnection& get() { return *db_; }
  bool exec(const std::string& sql) { return db_->execScript(sql.c_str()); }
  // Returns the first column of the first row, so it serves for any single integer and not just
  // COUNT(*). A statement that cannot be prepared, or one that yields no row, gives -1, which
  // keeps a missing table apart from an empty one, whose count is 0.
  long long count(const char* sql) {
    server::SqlStatement statement;
    if (!statement.prepare(db_.get(), sql)) return -1;
    server::SqlStatement::Run run = statement.run();
    return run.next() ? run.integer(0) : -1;
  }

 private:
  std::unique_ptr<server::SqlConnection> db_;
};

// Gives exactly two non-zero balances, so a new account starts with two ledger rows. Groups are
// numbered from 1 but stored from index 0: groups[1] is group 2, the one currentGroup selects. Its
// slates 7 and 2 are both in the collection.
server::StarterKit smallKit() {
  server::StarterKit kit;
  kit.balances[static_cast<int>(Currency::kGold)] = 500;
  kit.balances[static_cast<int>(Currency::kDiamond)] = 20;
  kit.collection = {1, 2, 7};
  kit.groups[1] = {{7, 0, 0}, {2, 1, 3}};
  kit.currentGroup = 2;
  return kit;
}

// The store's suite, once on SQLite and once on PostgreSQL.
class SqlStoreTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no body sees the null
    // store left behind here.
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
  }
  const std::string& path() const { return target.location(); }
  // Returns 0 when the account cannot be opened. Real ids start at 1, so 0 cannot be mistaken for
  // a player.
  std::int32_t newPlayer(const char* name) {
    std::optional<server::OpenedAccount> opened = store->openAccount(name, smallKit());
    return opened ? opened->account.playerId : 0;
  }

  // Declared before the store so that it is destroyed after it: the store is gone before its
  // target is torn down.
  testsupport::StoreTarget target{GetParam()};
  std::unique_ptr<server::SqlStore> store;
};

// The schema versions on a bare database of either back end.
class SchemaMigratorTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // The db member has already tried to connect by now, as members are built before SetUp runs.
    // Checking availability first turns an absent back end into a skip instead of a failed
    // assertion on db.open().
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_TRUE(db.open());
  }

  testsupport::StoreTarget target{GetParam()};
  // Its initialiser reads target, so it has to stay declared after it.
  RawDb db{target.location()};
};

// --- schema versions ------------------------------------------------------------------------

constexpr server::Migration kTwoSteps[] = {
    {1, "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"},
    {2, "ALTER TABLE items ADD COLUMN weight INTEGER NOT NULL DEFAULT 7;"},
};

TEST_P(SchemaMigratorTest, RunsEachMigrationOnceInOrderAndKeepsData) {
  EXPECT_EQ(server::schemaVersion(db.get()), 0);
  // Passing only the first entry plays the part of an older server that knows nothing of migration
  // 2.
  ASSERT_TRUE(server::migrateSchema(db.get(), std::span(kTwoSteps).first(1)));
  EXPECT_EQ(server::schemaVersion(db.get()), 1);
  ASSERT_TRUE(db.exec("INSERT INTO items (name) VALUES ('kept')"));

  // A newer server adds migration 2: the row survives and gets the new column's default.
  ASSERT_TRUE(server::migrateSchema(db.get(), kTwoSteps));
  EXPECT_EQ(server::schemaVersion(db.get()), 2);
  // The row was inserted before the weight column existed, so 7 can only come from the column's
  // DEFAULT.
  EXPECT_EQ(db.count("SELECT weight FROM items WHERE name = 'kept'"), 7);
  // Running again changes nothing (migration 1 would fail on the existing table).
  EXPECT_TRUE(server::migrateSchema(db.get(), kTwoSteps));
  // The version is held in a single row that is updated, not in one row per migration.
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM schema_version"), 1);
}

// The first statement of migration 2 succeeds and the second fails, so the table half must be
// undone with it. Migration 1 stays applied, which shows that each migration is committed
// separately and the list is not all or nothing.
TEST_P(SchemaMigratorTest, AFailingMigrationLeavesTheDatabaseAtTheVersionBefore) {
  const server::Migration broken[] = {
      kTwoSteps[0],
      {2, "CREATE TABLE half (id INTEGER); INSERT INTO nowhere VALUES (1);"},
  };
  EXPECT_FALSE(server::migrateSchema(db.get(), broken));
  EXPECT_EQ(server::schemaVersion(db.get()), 1);
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM half"), -1);  // no such table
}

TEST_P(SchemaMigratorTest, RefusesNewerDatabasesAndMisnumberedLists) {
  ASSERT_TRUE(server::migrateSchema(db.get(), kTwoSteps));
  // The database is at version 2, so a list that ends at 1, or the empty list below, belongs to an
  // older server and is turned down.
  EXPECT_FALSE(server::migrateSchema(db.get(), std::span(kTwoSteps).first(1)));
  EXPECT_FALSE(server::migrateSchema(db.get(), {}));
  // The last number, 3, is above the database's version 2, so this list is not refused for being
  // too old but for the missing 2.
  const server::Migration gap[] = {kTwoSteps[0], {3, "SELECT 1;"}};
  EXPECT_FALSE(server::migrateSchema(db.get(), gap));
}

TEST_P(SqlStoreTest, OpensAtTheLatestSchemaAndRefusesAFutureOne) {
  RawDb db(path());
  // The list's size equals its latest version because migrations are numbered from 1 without gaps.
  EXPECT_EQ(server::schemaVersion(db.get()), static_cast<int>(server::storeMigrations().size()));
  if (GetParam() == Backend::kSqlite) {
    server::SqlStatement mode;
    ASSERT_TRUE(mode.prepare(&db.get(), "PRAGMA journal_mode"));
    server::SqlStatement::Run run = mode.run();
    ASSERT_TRUE(run.next());
    EXPECT_EQ(run.text(0), "wal");
  }
  store.reset();
  ASSERT_TRUE(db.exec("UPDATE schema_version SET version = 99"));
  EXPECT_FALSE(target.open());
}

// Servers starting together on one new database: each migration runs once, and all of them
// come up at the latest version.
TEST_P(SqlStoreTest, StoresOpeningTogetherMigrateANewDatabaseOnce) {
  // A database of its own is needed, because SetUp has already migrated the fixture's.
  testsupport::StoreTarget fresh(GetParam());
  constexpr int kStores = 4;
  // Holds every thread until all four are ready, so that the opens overlap instead of running one
  // after another.
  std::barrier start(kStores);
  // Sized in advance so that each thread writes only its own element and the vector never
  // reallocates; no lock is needed, and the joins come before the first read.
  std::vector<std::unique_ptr<server::SqlStore>> stores(kStores);
  std::vector<std::thread> threads;
  for (int i = 0; i < kStores; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      stores[static_cast<size_t>(i)] = fresh.open();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& opened : stores) EXPECT_TRUE(opened);
  RawDb db(fresh.location());
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM schema_version"), 1);
  EXPECT_EQ(server::schemaVersion(db.get()), static_cast<int>(server::storeMigrations().size()));
}

// --- accounts ---------------------------------------------------------------------------------

TEST_P(SqlStoreTest, ANewAccountGetsTheKitAndKeepsItAcrossReopening) {
  std::optional<server::OpenedAccount> first = store->openAccount("alice", smallKit());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->created);
  const std::int32_t id = first->account.playerId;
  EXPECT_GE(id, 1);
  EXPECT_EQ(first->account.balances[static_cast<int>(Currency::kGold)], 500);

  // The new store is opened before the assignment destroys the old one, so for a moment both are
  // open on the same database.
  store = target.open();
  ASSERT_TRUE(store);
  // The kit is passed again but must not be granted again: the ledger checked below still has two
  // rows, not four.
  std::optional<server::OpenedAccount> again = store->openAccount("alice", smallKit());
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->created);
  EXPECT_EQ(again->account.playerId, id);
  EXPECT_NE(store->openAccount("bob", smallKit())->account.playerId, id);

  std::optional<server::PlayerData> data = store->loadPlayer(id);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->account.accountName, "alice");
  EXPECT_EQ(data->account.nickname, "");
  EXPECT_EQ(data->account.currentGroup, 2);
  EXPECT_EQ(data->account.balances[static_cast<int>(Currency::kDiamond)], 20);
  EXPECT_EQ(data->owned, (std::vector<std::int16_t>{1, 2, 7}));
  EXPECT_TRUE(data->groups[0].empty());
  ASSERT_EQ(data->groups[1].size(), 2u);
  EXPECT_EQ(data->groups[1][1].slateId, 2);
  EXPECT_EQ(data->groups[1][1].column, 3);

  // The starting balances are in the ledger with their reason; zero balances are not.
  std::optional<std::vector<server::LedgerEntry>> ledger = store->ledger(id);
  ASSERT_TRUE(ledger);
  ASSERT_EQ(ledger->size(), 2u);
  for (const server::LedgerEntry& entry : *ledger) {
    EXPECT_EQ(entry.reason, "starter kit");
    // Each currency starts from zero, so its first change equals the balance after it, as in 500
    // and 500 for gold.
    EXPECT_EQ(entry.delta, entry.balance);
  }
  EXPECT_FALSE(store->loadPlayer(id + 100));
}

TEST_P(SqlStoreTest, NicknamesAreSetOnceAndUnique) {
  const std::int32_t alice = newPlayer("alice"), bob = newPlayer("bob");
  EXPECT_EQ(store->setNickname(alice, "Alice"), NicknameResult::kSet);
  EXPECT_EQ(store->setNickname(bob, "Alice"), NicknameResult::kTaken);
  EXPECT_EQ(store->setNickname(alice, "Other"), NicknameResult::kAlreadyNamed);
  EXPECT_EQ(store->setNickname(bob, "alice"), NicknameResult::kSet);  // byte for byte
  EXPECT_EQ(store->setNickname(999, "Nobody"), NicknameResult::kUnknownPlayer);
  // The lookup goes by account name, and the nickname is still the first one, so the refused
  // rename to Other left no trace.
  EXPECT_EQ(store->findAccount("alice")->nickname, "Alice");
}

TEST_P(SqlStoreTest, GroupsAndFlagsAreReplacedAndStored) {
  const std::int32_t id = newPlayer("alice");
  const wire::DeckPlace group[] = {{1, 3, 8}, {7, 0, 0}};
  // The kit already filled group 2 with slates 7 and 2, so this checks replacement and not just a
  // first save.
  ASSERT_TRUE(store->saveGroup(id, 2, group));
  ASSERT_TRUE(store->saveGroup(id, 3, {}));
  // Group 3 was just saved empty, and an empty group may still be the current one.
  EXPECT_TRUE(store->setCurrentGroup(id, 3));
  EXPECT_FALSE(store->setCurrentGroup(id, 4));
  // Only one player exists in this database, so id + 1 is unknown.
  EXPECT_FALSE(store->setCurrentGroup(id + 1, 1));
  EXPECT_FALSE(store->saveGroup(id, 0, group));
  EXPECT_FALSE(store->saveGroup(id + 1, 1, group));
  EXPECT_TRUE(store->setTutorialDone(id));

  store = target.open();
  std::optional<server::PlayerData> data = store->loadPlayer(id);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->groups[1].size(), 2u);  // replaced, in the order sent
  EXPECT_EQ(data->groups[1][0].slateId, 1);
  // A place is slate, row, column: {1, 3, 8} is slate 1 at row 3, column 8.
  EXPECT_EQ(data->groups[1][0].row, 3);
  EXPECT_TRUE(data->groups[2].empty());
  EXPECT_EQ(data->account.currentGroup, 3);
  EXPECT_TRUE(data->account.tutorialDone);
}

// --- balances -------------------------------------------------------------------------------

TEST_P(SqlStoreTest, BalancesNeverGoNegativeAndEveryChangeHasALedgerRow) {
  // Gold goes from 500 to 300 with the first draw. Taking 301 is then one too many, and adding
  // 2147483647 would give 2147483947, beyond a 32-bit integer. Taking 300 reaches exactly 0, which
  // is allowed. An empty reason is refused too, so of the seven calls three succeed.
  const std::int32_t id = newPlayer("alice");
  const size_t before = store->ledger(id)->size();
  EXPECT_EQ(store->changeBalance(id, Currency::kGold, -200, "draw"), BalanceResult::kDone);
  EXPECT_EQ(store->changeBalance(id, Currency::kGold, -301, "draw"), BalanceResult::kInsufficient);
  EXPECT_EQ(store->changeBalance(id, Currency::kGold, 2147483647, "gift"),
            BalanceResult::kOverflow);
  EXPECT_EQ(store->changeBalance(id, Currency::kGold, -300, "draw"), BalanceResult::kDone);
  EXPECT_EQ(store->changeBalance(id, Currency::kJin, 2, "chest"), BalanceResult::kDone);
  EXPECT_EQ(store->changeBalance(id, Currency::kGold, 5, ""), BalanceResult::kFailed);
  EXPECT_EQ(store->changeBalance(id + 7, Currency::kGold, 5, "gift"),
            BalanceResult::kUnknownPlayer);

  const std::vector<server::LedgerEntry> ledger = *store->ledger(id);
  ASSERT_EQ(ledger.size(), before + 3);  // refused changes leave no row
  // Entries come oldest first, so the new ones begin at index before.
  EXPECT_EQ(ledger[before].delta, -200);
  EXPECT_EQ(ledger[before].balance, 300);
  EXPECT_EQ(ledger[before].reason, "draw");
  EXPECT_EQ(ledger[before + 1].balance, 0);
  EXPECT_EQ(ledger[before + 2].currency, Currency::kJin);
  const server::AccountRecord account = store->loadPlayer(id)->account;
  EXPECT_EQ(account.balances[static_cast<int>(Currency::kGold)], 0);
  EXPECT_EQ(account.balances[static_cast<int>(Currency::kJin)], 2);
}

TEST_P(SqlStoreTest, TheSchemaItselfRefusesNegativeBalances) {
  const std::int32_t id = newPlayer("alice");
  RawDb db(path());
  // Writes past the store's own checks, so the refusal has to come from the database.
  const std::string sql = "UPDATE balances SET amount = -1 WHERE player_id = " + std::to_string(id);
  EXPECT_FALSE(db.exec(sql));
}

TEST_P(SqlStoreTest, OfTwoConcurrentSpendsOfTheWholeBalanceOnlyOnePasses) {
  const std::int32_t id = newPlayer("alice");
  // A second store on the same database: another connection, as another worker has.
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    const std::int64_t whole = store->loadPlayer(id)->account.balances[1];
    ASSERT_GT(whole, 0);
    // Both threads leave the barrier together, which makes their spends likely to collide. It is
    // local to the round, and the lambda refers to it, so both threads must be joined before the
    // round ends.
    std::barrier start(2);
    BalanceResult results[2];
    auto spend = [&](server::SqlStore* s, BalanceResult* result) {
      start.arrive_and_wait();
      *result = s->changeBalance(id, Currency::kGold, -whole, "spend all");
    };
    std::thread a(spend, store.get(), &results[0]);
    std::thread b(spend, other.get(), &results[1]);
    a.join();
    b.join();
    // If the check and the deduction were separate steps, both stores could see the full balance
    // and both succeed, making this 2.
    const int passed = (results[0] == BalanceResult::kDone) + (results[1] == BalanceResult::kDone);
    ASSERT_EQ(passed, 1) << "round " << round;
    // The loser must get a proper refusal for lack of gold; a kFailed caused by the two
    // connections colliding would not do.
    EXPECT_TRUE(results[0] == BalanceResult::kInsufficient ||
                results[1] == BalanceResult::kInsufficient);
    // The round left no gold, so the next one needs this to have something to spend.
    ASSERT_EQ(store->changeBalance(id, Currency::kGold, 100, "refill"), BalanceResult::kDone);
  }
  long long spends = RawDb(path()).count("SELECT COUNT(*) FROM ledger WHERE reason = 'spend all'");
  EXPECT_EQ(spends, kRounds);
}

// Two server processes on one database, each spending one gold at a time from the same 500:
// exactly 500 spends pass in all, each with its ledger row, and the whole database's balances
// agree with its ledger.
TEST_P(SqlStoreTest, TwoProcessesSpendingOneBalanceNeverOverspendIt) {
  const std::int32_t id = newPlayer("alice");
  // Two processes make 800 attempts on 500 gold, so the balance is sure to run out and 300
  // attempts are refused.
  constexpr int kSpendsEach = 400;
  auto spend = [id](server::SqlStore& on) {
    for (int i = 0; i < kSpendsEach; ++i) {
      const BalanceResult result = on.changeBalance(id, Currency::kGold, -1, "one gold");
      // Running out is an expected outcome here. Anything else, such as kFailed under contention,
      // ends the loop and fails the test.
      if (result != BalanceResult::kDone && result != BalanceResult::kInsufficient) return false;
    }
    return true;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A database connection must not be used on both sides of a fork, so the child opens its own
    // and leaves the inherited store alone.
    std::unique_ptr<server::SqlStore> own = target.open();
    // _exit skips destructors and exit handlers, so the child neither closes the parent's store
    // nor goes on as a second test runner. Its result reaches the parent only as the exit status.
    _exit(own && spend(*own) ? 0 : 1);
  }
  // Runs before waitpid so that both processes spend at the same time.
  const bool spent = spend(*store);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(spent);
  EXPECT_EQ(store->loadPlayer(id)->account.balances[static_cast<int>(Currency::kGold)], 0);
  EXPECT_EQ(RawDb(path()).count("SELECT COUNT(*) FROM ledger WHERE reason = 'one gold'"), 500);
  EXPECT_EQ(testsupport::ledgerMismatches(path()), std::vector<std::string>{});
}

}  // namespace

namespace {

// A battle between two players, the first mover winning, with a move and a report.
server::BattleRecord battleBetween(std::int32_t winner, std::int32_t loser, std::int32_t room) {
  server::BattleRecord record;
  record.room = room;
  record.rounds = 4;
  // The three numbers after the deck are the changes in cups, experience and gold: the winner gets
  // 30, 20 and 100, the loser below -20, 10 and 20.
  record.sides[0] = {winner, "W", 0, 1, 30, {{7, 0, 0}}, 30, 20, 100, 0, {}};
  record.sides[1] = {loser, "L", 0, 2, 12, {{2, 1, 3}}, -20, 10, 20, 0, {}};
  record.moves = {{winner, 6007, {1, 2, 3}}, {loser, 6013, {9}}};
  return record;
}

}  // namespace

// Player a wins the first battle and loses the second. Cups go 0 + 30 - 20 = 10 and experience 20
// + 10 = 30. Player b starts with no cups, so the first loss of 20 is cut to 0, while a has 30 by
// the second battle and loses the full 20.
TEST_P(SqlStoreTest, AFinishedBattlePaysBothSidesStopsCupsAtZeroAndIsReadBackNewestFirst) {
  const std::int32_t a = newPlayer("a"), b = newPlayer("b");
  server::BattleRecord first = battleBetween(a, b, 3);
  // finishBattle writes back into the record it is given: the new recordId, and the cup change
  // really applied instead of the one asked for.
  ASSERT_TRUE(store->finishBattle(first));
  EXPECT_GT(first.recordId, 0);
  EXPECT_EQ(first.sides[1].cupsDelta, 0);  // b had no cups to lose
  server::BattleRecord second = battleBetween(b, a, 4);
  ASSERT_TRUE(store->finishBattle(second));
  EXPECT_EQ(second.sides[1].cupsDelta, -20);

  const server::AccountRecord accountA = store->loadPlayer(a)->account;
  EXPECT_EQ(accountA.matchTime, 2);
  EXPECT_EQ(accountA.cups, 10);
  EXPECT_EQ(accountA.exp, 30);
  EXPECT_EQ(accountA.balances[static_cast<int>(Currency::kGold)], 500 + 100 + 20);
  std::optional<std::vector<server::LedgerEntry>> ledger = store->ledger(a);
  ASSERT_TRUE(ledger);
  ASSERT_EQ(ledger->size(), 4u);  // two starting balances, two battles
  EXPECT_EQ((*ledger)[2].reason, "battle won in room 3");
  EXPECT_EQ((*ledger)[3].reason, "battle lost in room 4");

  std::optional<std::vector<server::BattleRecord>> records = store->battleRecords(a);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ(records->at(0).room, 4);
  const server::BattleRecord& read = records->at(1);
  EXPECT_EQ(read.recordId, first.recordId);
  EXPECT_EQ(read.rounds, 4);
  // The name comes from the record as it was stored, not from the account, which is called a.
  EXPECT_EQ(read.sides[0].name, "W");
  EXPECT_EQ(read.sides[0].deck, first.sides[0].deck);
  EXPECT_EQ(read.sides[1].deck, first.sides[1].deck);
  // The stored battle keeps the reduced cup change, not the -20 first asked for.
  EXPECT_EQ(read.sides[1].cupsDelta, 0);
  EXPECT_EQ(read.moves, first.moves);
}

TEST_P(SqlStoreTest, ABattleThatCannotBeStoredWholeChangesNobody) {
  const std::int32_t a = newPlayer("a");
  const server::AccountRecord before = store->loadPlayer(a)->account;
  // The loser is no account: the winner's pay is rolled back with everything else.
  server::BattleRecord record = battleBetween(a, 999, 3);
  EXPECT_FALSE(store->finishBattle(record));
  const server::AccountRecord after = store->loadPlayer(a)->account;
  EXPECT_EQ(after.matchTime, before.matchTime);
  EXPECT_EQ(after.cups, before.cups);
  EXPECT_EQ(after.balances, before.balances);
  // Only the two starter kit rows remain, so the winner's pay left none.
  EXPECT_EQ(store->ledger(a)->size(), 2u);
  EXPECT_TRUE(store->battleRecords(a)->empty());
  RawDb db(path());
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM battle_moves"), 0);
}

TEST_P(SqlStoreTest, TheBotsDeckJoinsOnlyThatPlayersBotBattleAndOnlyOnce) {
  const std::int32_t a = newPlayer("a"), b = newPlayer("b");
  server::BattleRecord bot;
  bot.room = 5;
  bot.botBattle = true;
  bot.sides[0] = {a, "a", 0, 1, 0, {}, 5, 10, 20, 0, {}};
  // The bot's side has player id 0, which is no account. It is accepted in a bot battle, whereas
  // an unknown player in an ordinary battle makes the whole save fail.
  bot.sides[1] = {0, "bot", 0, 2, 0, {}, 0, 0, 0, 0, {}};
  ASSERT_TRUE(store->finishBattle(bot));
  server::BattleRecord players = battleBetween(a, b, 6);
  ASSERT_TRUE(store->finishBattle(players));

  const std::vector<wire::DeckPlace> deck = {{3, 0, 0}, {4, 0, 1}};
  // The battle is looked up by player and room together: room 5 exists, but b did not play there.
  EXPECT_FALSE(store->setBotDeck(b, 5, deck));  // not his battle
  EXPECT_FALSE(store->setBotDeck(a, 6, deck));  // not a bot battle
  EXPECT_TRUE(store->setBotDeck(a, 5, deck));
  EXPECT_FALSE(store->setBotDeck(a, 5, deck));  // already there
  // Records are newest first, so the bot battle, finished before the one in room 6, is at index 1.
  EXPECT_EQ(store->battleRecords(a)->at(1).sides[1].deck, deck);
}

// Runs on SQLite alone. In WAL mode commits are appended to a separate log, and the main file
// grows only when a checkpoint copies them over, so its size shows whether that has happened.
TEST(SqliteStore, TheLogIsCopiedIntoTheFileOffTheWritingThread) {
  testsupport::TempDir dir;
  const std::string file = dir.file("korvel.db");
  std::unique_ptr<SqliteStore> store = SqliteStore::open(file);
  ASSERT_TRUE(store);
  auto path = [&] { return file; };
  auto newPlayer = [&](const char* name) {
    std::optional<server::OpenedAccount> opened = store->openAccount(name, smallKit());
    return opened ? opened->account.playerId : 0;
  };
  const std::uintmax_t before = std::filesystem::file_size(path());
  for (int i = 0; i < 300; ++i) ASSERT_GT(newPlayer(("p" + std::to_string(i)).c_str()), 0);
  // Far fewer pages than SQLite's own checkpoint waits for (which is off): only the
  // checkpointer can have grown the file.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The checkpointer counts a checkpoint once it is done, a moment after the file has grown.
  while ((std::filesystem::file_size(path()) <= before || store->checkpoints() == 0) &&
         std::chrono::steady_clock::now() < deadline) {
    // Polls until both signs are there. The deadline makes a checkpointer that never runs end in
    // the failed expectations below instead of a hang.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GT(std::filesystem::file_size(path()), before);
  EXPECT_GT(store->checkpoints(), 0u);
}

// TEST_P only defines the tests; they run once their suite is instantiated with parameters, so a
// new parameterised fixture needs a line here too.
KORVEL_ON_EVERY_BACKEND(SqlStoreTest);
KORVEL_ON_EVERY_BACKEND(SchemaMigratorTest);
