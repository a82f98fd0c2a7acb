/*
 * Moves battle records from submit through queue_ to the writer thread, which stores them in
 * batches and leaves them in done_ for takeWritten. mutex_ guards the queues, counters and stats,
 * and is not held while the store works. queued_ wakes the thread for new records or a stop;
 * written_ wakes drain and awaitResults after each batch.
 */
#include "ResultWriter.h"

#include <algorithm>
#include <utility>

#include "Log.h"
#include "StoreLocation.h"

namespace server {
namespace {

// The bucket of a batch of n (at least 1): 0 for 1, 1 for 2-3, 2 for 4-7, and so on.
std::size_t bucketOf(std::size_t n) {
  // Halving counts the powers of two: 5 goes to 2, then 1, giving bucket 2. The cap puts 64 and
  // everything above it in bucket 6.
  std::size_t bucket = 0;
  while (n > 1 && bucket + 1 < ResultWriter::kBatchBuckets) {
    n /= 2;
    ++bucket;
  }
  return bucket;
}

}  // namespace

std::unique_ptr<ResultWriter> ResultWriter::start(const StoreLocation& location, Wake wake) {
  if (location.kind == StoreLocation::Kind::kSqlite && location.target == ":memory:") {
    logLine("results of an in-memory database are written on the event thread");
    return nullptr;
  }
  // The event thread's store copies the log back; this one only commits.
  std::unique_ptr<SqlStore> store = openStore(location, false);
  if (!store) {
    logLine(
        "database %s: the result writer cannot open it; results are written on the event "
        "thread",
        location.describe().c_str());
    return nullptr;
  }
  return std::unique_ptr<ResultWriter>(new ResultWriter(std::move(store), std::move(wake)));
}

// The thread starts running inside this initializer list, so thread_ must stay the last member
// declared: run uses the mutex, the queue and the stop flag at once.
ResultWriter::ResultWriter(std::unique_ptr<SqlStore> store, Wake wake)
    : store_(std::move(store)), wake_(std::move(wake)), thread_([this] { run(); }) {}

ResultWriter::~ResultWriter() { stop(); }

void ResultWriter::submit(BattleRecord record) {
  {
    std::lock_guard lock(mutex_);
    for (const BattleSide& side : record.sides) {
      // Counted under the same lock that queues the record, so awaitResults cannot find it queued
      // but not pending. Two queued battles make the count 2.
      if (side.playerId > 0) ++pending_[side.playerId];
    }
    ++submitted_;
    if (!stopping_) {
      queue_.push_back(std::move(record));
      queued_.notify_one();
      return;
    }
  }
  // Too late for the thread, which is gone: written here, so it is not lost.
  logLine("room %d: results queued after the writer stopped are written at once", record.room);
  std::vector<BattleRecord> one;
  one.push_back(std::move(record));
  write(std::move(one));
}

void ResultWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // An empty queue here means a stop; as long as records are left, the loop goes on writing them
    // first.
    if (queue_.empty()) return;
    std::vector<BattleRecord> batch;
    batch.swap(queue_);
    // Records submitted during the write gather in queue_ and form the next batch.
    lock.unlock();
    write(std::move(batch));
    lock.lock();
  }
}

void ResultWriter::write(std::vector<BattleRecord> batch) {
  const std::vector<bool> stored = store_->finishBattles(batch);
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      for (const BattleSide& side : batch[i].sides) {
        auto found = pending_.find(side.playerId);
        // Refused results are counted down too; otherwise awaitResults would wait for ever.
        if (found != pending_.end() && --found->second == 0) pending_.erase(found);
      }
      if (!stored[i]) ++stats_.failed;
      done_.push_back({std::move(batch[i]), stored[i]});
    }
    finished_ += batch.size();
    stats_.results += batch.size();
    ++stats_.commits;
    ++stats_.batches[bucketOf(batch.size())];
    stats_.largestBatch = std::max(stats_.largestBatch, batch.size());
  }
  written_.notify_all();
  // Called without the lock, so the callback may itself call takeWritten, which locks mutex_.
  if (wake_) wake_();
}

std::vector<WrittenResult> ResultWriter::takeWritten() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void ResultWriter::drain() {
  std::unique_lock lock(mutex_);
  // The target is fixed here, so records submitted during the wait do not lengthen it.
  const std::uint64_t target = submitted_;
  written_.wait(lock, [&] { return finished_ >= target; });
}

bool ResultWriter::awaitResults(std::int32_t playerId) {
  std::unique_lock lock(mutex_);
  if (pending_.count(playerId) == 0) return false;
  written_.wait(lock, [&] { return pending_.count(playerId) == 0; });
  return true;
}

void ResultWriter::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  queued_.notify_one();
  // A thread cannot join itself, so wake_ must not call stop from the writer's thread.
  thread_.join();
  const Stats written = stats();
  std::string sizes;
  for (std::size_t b = 0; b < kBatchBuckets; ++b) {
    // Bucket 2 has low 4 and reads "4-7", the first reads "1" and the last "64+".
    const std::size_t low = std::size_t{1} << b;
    sizes.append(" ").append(std::to_string(low));
    if (b + 1 == kBatchBuckets) {
      sizes.append("+");
    } else if (low > 1) {
      sizes.append("-").append(std::to_string(2 * low - 1));
    }
    sizes.append(":").append(std::to_string(written.batches[b]));
  }
  logLine(
      "results: %llu battles in %llu commits (%.1f a commit, largest %zu; battles a commit%s), "
      "%llu refused",
      static_cast<unsigned long long>(written.results),
      static_cast<unsigned long long>(written.commits),
      written.commits ? static_cast<double>(written.results) / written.commits : 0.0,
      written.largestBatch, sizes.c_str(), static_cast<unsigned long long>(written.failed));
}

ResultWriter::Stats ResultWriter::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

}  // namespace server
