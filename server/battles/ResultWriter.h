// Commits the results of finished battles on a thread of its own with a connection of its own,
// so that the event thread never waits for a battle's commit to reach the disk. Whatever is
// queued when the thread comes round goes into one transaction with one sync (group commit),
// each battle in it all or nothing with its ledger rows (SqlStore::finishBattles), in the
// order the battles ended. Until a player's results are committed he is pending: the event
// thread's store waits for them before it reads his account (ResultBarrier), so nothing it
// serves misses what his 6014 says. Stopping commits everything still queued.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ResultBarrier.h"
#include "Store.h"

namespace server {

class SqlStore;
struct StoreLocation;

// A record back from the writer: as the store filled it, and whether it is stored.
struct WrittenResult {
  BattleRecord record;
  bool stored = false;
};

class ResultWriter final : public ResultBarrier {
 public:
  // Called on the writer's thread after each commit, so that the event thread comes to take
  // the written results (the server posts to its event loop).
  using Wake = std::function<void()>;

  // Commits by the number of battles in them: 1, 2-3, 4-7, … 32-63, 64 and more.
  static constexpr std::size_t kBatchBuckets = 7;
  struct Stats {
    std::uint64_t results = 0;  // battles committed or refused
    std::uint64_t failed = 0;   // of them, refused by the store
    std::uint64_t commits = 0;  // transactions, one sync each
    std::size_t largestBatch = 0;
    std::array<std::uint64_t, kBatchBuckets> batches{};
  };

  // Opens its own connection to the database (made and migrated before) and starts the
  // thread; null with a log line when it cannot be opened. An in-memory database has no
  // second connection and cannot be written from another thread.
  static std::unique_ptr<ResultWriter> start(const StoreLocation& location, Wake wake);
  // Stops (see stop()).
  ~ResultWriter() override;
  ResultWriter(const ResultWriter&) = delete;
  ResultWriter& operator=(const ResultWriter&) = delete;

  // Queues a finished battle's record; its players are pending from now on.
  void submit(BattleRecord record);
  // The results committed (or refused) since the last call, in the order they were queued.
  std::vector<WrittenResult> takeWritten();
  // Returns once every result queued before the call is committed.
  void drain();
  // Commits whatever is queued, then ends the thread and logs what it wrote. Idempotent;
  // nothing may be queued after it.
  void stop();

  bool awaitResults(std::int32_t playerId) override;
  Stats stats() const;

 private:
  ResultWriter(std::unique_ptr<SqlStore> store, Wake wake);
  void run();
  void write(std::vector<BattleRecord> batch);

  std::unique_ptr<SqlStore> store_;
  Wake wake_;
  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable written_;
  std::vector<BattleRecord> queue_;
  std::vector<WrittenResult> done_;
  // Results of each player queued or being written.
  std::unordered_map<std::int32_t, int> pending_;
  std::uint64_t submitted_ = 0;
  std::uint64_t finished_ = 0;
  Stats stats_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
