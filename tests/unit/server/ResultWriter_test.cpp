// The result writer on a real database file, next to the event thread's store: every battle
// stored with its ledger rows and in order per player, results that queue up behind a busy
// database committed together, reads that wait for a player's queued results, nothing lost
// on the way out, and a battle the store refuses costing the others nothing.
#include "ResultWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "StoreTarget.h"
#include "TempDir.h"

namespace {

using namespace std::chrono_literals;
using server::BattleRecord;
using server::Currency;

constexpr int kGold = static_cast<int>(Currency::kGold);
constexpr std::int64_t kStartGold = 500;

// Another connection that holds the database's write lock while it lives (or until let go),
// so the writer's next commit waits behind it.
class WriteLock {
 public:
  explicit WriteLock(const testsupport::StoreTarget& target) : db_(target.connect()) {
    held_ = db_ && db_->execScript(db_->beginWrite());
  }
  ~WriteLock() { release(); }
  bool held() const { return held_; }
  void release() {
    if (held_) db_->execScript("ROLLBACK");
    held_ = false;
  }
  // Lets go after a while, from another thread, while the test's thread is blocked.
  std::thread releaseAfter(std::chrono::milliseconds delay) {
    return std::thread([this, delay] {
      std::this_thread::sleep_for(delay);
      release();
    });
  }

 private:
  std::unique_ptr<server::SqlConnection> db_;
  bool held_ = false;
};

// winner beats loser in room: 30 cups, 20 experience and 100 gold against 20 gold.
BattleRecord battle(std::int32_t winner, std::int32_t loser, std::int32_t room) {
  BattleRecord record;
  record.room = room;
  record.rounds = 3;
  record.sides[0] = {winner, "W", 0, 1, 30, {{7, 0, 0}}, 30, 20, 100, 0, {}};
  record.sides[1] = {loser, "L", 0, 2, 12, {{2, 1, 3}}, -20, 10, 20, 0, {}};
  record.moves = {{winner, 6007, {1, 2}}, {loser, 6013, {2}}};
  return record;
}

class ResultWriterTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    server::StarterKit kit;
    kit.balances[kGold] = kStartGold;
    for (int i = 0; i < 6; ++i) {
      std::optional<server::OpenedAccount> opened =
          store->openAccount("p" + std::to_string(i), kit);
      ASSERT_TRUE(opened);
      players.push_back(opened->account.playerId);
    }
    writer = server::ResultWriter::start(target.storeLocation(), [this] { ++wakes; });
    ASSERT_TRUE(writer);
    store->setResultBarrier(writer.get());
  }
  void TearDown() override {
    if (store) store->setResultBarrier(nullptr);
    writer.reset();
  }
  server::AccountRecord account(std::int32_t playerId) {
    std::optional<server::PlayerData> data = store->loadPlayer(playerId);
    EXPECT_TRUE(data);
    return data ? data->account : server::AccountRecord{};
  }

  testsupport::StoreTarget target{GetParam()};
  std::unique_ptr<server::SqlStore> store;
  std::unique_ptr<server::ResultWriter> writer;
  std::vector<std::int32_t> players;
  std::atomic<int> wakes{0};
};

TEST_P(ResultWriterTest, EveryBattleIsStoredWithItsLedgerRowsInOrderForEachPlayer) {
  // 120 battles between every pair, each player winning some and losing some.
  std::map<std::int32_t, std::vector<std::string>> reasons;
  std::map<std::int32_t, std::int64_t> gold;
  int submitted = 0;
  for (int round = 0; round < 8; ++round) {
    for (std::size_t a = 0; a < players.size(); ++a) {
      for (std::size_t b = a + 1; b < players.size(); ++b) {
        const std::int32_t room = ++submitted;
        const bool flip = (round + a + b) % 2 == 1;
        const std::int32_t winner = flip ? players[b] : players[a];
        const std::int32_t loser = flip ? players[a] : players[b];
        reasons[winner].push_back("battle won in room " + std::to_string(room));
        reasons[loser].push_back("battle lost in room " + std::to_string(room));
        gold[winner] += 100;
        gold[loser] += 20;
        writer->submit(battle(winner, loser, room));
      }
    }
  }
  writer->drain();

  std::vector<server::WrittenResult> written = writer->takeWritten();
  ASSERT_EQ(written.size(), static_cast<std::size_t>(submitted));
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_TRUE(written[i].stored);
    EXPECT_EQ(written[i].record.room, static_cast<std::int32_t>(i + 1)) << "out of order";
    EXPECT_GT(written[i].record.recordId, 0);
  }
  for (std::int32_t player : players) {
    SCOPED_TRACE(testing::Message() << "player " << player);
    const server::AccountRecord read = account(player);
    EXPECT_EQ(read.matchTime, static_cast<int>(reasons[player].size()));
    EXPECT_EQ(read.balances[kGold], kStartGold + gold[player]);
    std::optional<std::vector<server::LedgerEntry>> ledger = store->ledger(player);
    ASSERT_TRUE(ledger);
    ASSERT_EQ(ledger->size(), reasons[player].size() + 1);  // and the starting gold
    std::int64_t balance = kStartGold;
    for (std::size_t i = 0; i < reasons[player].size(); ++i) {
      const server::LedgerEntry& entry = (*ledger)[i + 1];
      EXPECT_EQ(entry.reason, reasons[player][i]);
      balance += entry.delta;
      EXPECT_EQ(entry.balance, balance);
    }
    EXPECT_EQ(store->battleRecords(player)->size(), reasons[player].size());
  }
  EXPECT_EQ(writer->stats().results, static_cast<std::uint64_t>(submitted));
  EXPECT_GE(wakes.load(), 1);
}

TEST_P(ResultWriterTest, ResultsThatQueueBehindABusyDatabaseAreCommittedTogether) {
  WriteLock lock(target);
  ASSERT_TRUE(lock.held());
  for (int room = 1; room <= 40; ++room) writer->submit(battle(players[0], players[1], room));
  std::this_thread::sleep_for(50ms);
  lock.release();
  writer->drain();
  const server::ResultWriter::Stats stats = writer->stats();
  EXPECT_EQ(stats.results, 40u);
  // The first few may have been taken before the others came; the rest wait together.
  EXPECT_LE(stats.commits, 2u);
  EXPECT_GE(stats.largestBatch, 20u);
  EXPECT_EQ(account(players[0]).matchTime, 40);
  // Cups of the loser stop at zero, battle after battle, inside the one transaction.
  std::vector<server::WrittenResult> written = writer->takeWritten();
  ASSERT_EQ(written.size(), 40u);
  EXPECT_EQ(written.back().record.sides[1].cupsDelta, 0);
  EXPECT_EQ(account(players[1]).cups, 0);
}

TEST_P(ResultWriterTest, AReadOfAPlayerWithAQueuedResultWaitsForIt) {
  WriteLock lock(target);
  ASSERT_TRUE(lock.held());
  writer->submit(battle(players[0], players[1], 9));
  std::thread release = lock.releaseAfter(100ms);
  // Reads go past a writer's lock; this one must not read the account without the battle.
  const server::AccountRecord read = account(players[0]);
  release.join();
  EXPECT_EQ(read.matchTime, 1);
  EXPECT_EQ(read.balances[kGold], kStartGold + 100);
  EXPECT_EQ(store->ledger(players[1])->back().reason, "battle lost in room 9");
  // A player with nothing queued is read at once.
  EXPECT_FALSE(writer->awaitResults(players[2]));
}

TEST_P(ResultWriterTest, StoppingCommitsEverythingStillQueued) {
  WriteLock lock(target);
  ASSERT_TRUE(lock.held());
  for (int room = 1; room <= 25; ++room) writer->submit(battle(players[2], players[3], room));
  std::thread release = lock.releaseAfter(100ms);
  store->setResultBarrier(nullptr);
  writer->stop();
  release.join();
  EXPECT_EQ(writer->stats().results, 25u);
  EXPECT_EQ(account(players[2]).matchTime, 25);
  EXPECT_EQ(store->battleRecords(players[3])->size(), 25u);
}

TEST_P(ResultWriterTest, ABattleTheStoreRefusesIsLoggedAndTheOthersAreKept) {
  WriteLock lock(target);
  ASSERT_TRUE(lock.held());
  writer->submit(battle(players[0], players[1], 1));
  writer->submit(battle(players[0], players[1], 2));
  // No such account: the whole battle is refused, the winner's pay with it.
  writer->submit(battle(players[0], 999, 3));
  writer->submit(battle(players[1], players[0], 4));
  testing::internal::CaptureStderr();
  lock.release();
  writer->drain();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("room 3: the results could not be stored"), std::string::npos) << log;

  std::vector<server::WrittenResult> written = writer->takeWritten();
  ASSERT_EQ(written.size(), 4u);
  EXPECT_TRUE(written[0].stored);
  EXPECT_TRUE(written[1].stored);
  EXPECT_FALSE(written[2].stored);
  EXPECT_TRUE(written[3].stored);
  EXPECT_EQ(writer->stats().failed, 1u);
  const server::AccountRecord a = account(players[0]);
  EXPECT_EQ(a.matchTime, 3);
  EXPECT_EQ(a.balances[kGold], kStartGold + 100 + 100 + 20);
  EXPECT_EQ(store->ledger(players[0])->size(), 4u);
  EXPECT_EQ(store->battleRecords(players[0])->size(), 3u);
}

TEST(ResultWriter, AnInMemoryDatabaseHasNoWriterThread) {
  EXPECT_FALSE(server::ResultWriter::start(server::StoreLocation::sqlite(":memory:"), {}));
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(ResultWriterTest);
