/*
 * Runs keyed work on a fixed set of threads, each with its own store connection. submit files a
 * piece under its key and makes a new key runnable; run takes a key, runs its oldest piece without
 * the lock, posts the answer, then queues the key again or forgets it. The key's entry in waiting_
 * stays while its piece runs, which keeps a second worker off it. mutex_ guards the queues, the
 * counters and the stop flag.
 */
#include "StorePool.h"

#include <chrono>
#include <exception>

#include "Log.h"
#include "UnavailableStore.h"

namespace server {
namespace {

// A worker without a connection tries to open one at most this often; the work in between is
// refused at once.
constexpr std::chrono::milliseconds kReopenInterval{500};

}  // namespace

StorePool::StorePool(int workers, Open open, Post post)
    : open_(std::move(open)), post_(std::move(post)) {
  const int count = workers < 1 ? 1 : workers;
  threads_.reserve(static_cast<std::size_t>(count));
  // The threads start last, when the queues and the lock they use are already constructed.
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { run(); });
}

StorePool::~StorePool() { stop(); }

void StorePool::submit(std::uint64_t key, Work work, Done done) {
  {
    const std::lock_guard lock(mutex_);
    auto [entry, added] = waiting_.try_emplace(key);
    entry->second.push_back(Piece{std::move(work), std::move(done)});
    // A key already known is runnable or being run; its worker queues it again.
    if (!added) return;
    runnable_.push_back(key);
  }
  ready_.notify_one();
}

void StorePool::stop() {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}

StorePool::Stats StorePool::stats() const {
  const std::lock_guard lock(mutex_);
  return stats_;
}

Store* StorePool::connection(std::unique_ptr<Store>& store, bool& announced) {
  using Clock = std::chrono::steady_clock;
  // Each worker thread has its own retry clock. The zero value means no failed try is on record,
  // so the next try is made at once.
  thread_local Clock::time_point lastTry{};
  if (store && store->connected()) return store.get();
  if (store) {
    logLine("store: a connection dropped; opening a new one");
    store.reset();
    lastTry = {};
  }
  const Clock::time_point now = Clock::now();
  // After a failed try at 0 ms, a piece at 200 ms is refused without a try and one at 500 ms tries
  // again.
  if (lastTry != Clock::time_point{} && now - lastTry < kReopenInterval) return nullptr;
  lastTry = now;
  store = open_();
  if (!store) {
    if (!announced) logLine("store: no connection opens; requests are refused until one does");
    announced = true;
    return nullptr;
  }
  if (announced) {
    logLine("store: a connection opened again");
    const std::lock_guard lock(mutex_);
    ++stats_.reopened;
  }
  announced = false;
  lastTry = {};
  return store.get();
}

void StorePool::run() {
  std::unique_ptr<Store> store = open_();
  // Logged once per outage, not per refused request.
  bool announced = false;
  if (!store) {
    logLine("store: a worker's connection does not open; requests are refused until one does");
    announced = true;
  }
  UnavailableStore unavailable;
  std::unique_lock lock(mutex_);
  while (true) {
    ready_.wait(lock, [this] { return stopping_ || !runnable_.empty(); });
    // A stop ends the worker only when no key is runnable, so queued work is still run. A key that
    // another worker is running is queued again by that worker.
    if (runnable_.empty()) break;
    const std::uint64_t key = runnable_.front();
    runnable_.pop_front();
    std::deque<Piece>& queue = waiting_.at(key);
    Piece piece = std::move(queue.front());
    queue.pop_front();
    lock.unlock();

    // Called with mutex_ released: opening may take long, and connection locks mutex_ itself to
    // count a reopening.
    Store* connected = connection(store, announced);
    try {
      // An exception ends only this piece, which is still counted and still has its done posted.
      piece.work(connected ? *connected : unavailable);
    } catch (const std::exception& error) {
      logLine("store: work failed: %s", error.what());
    } catch (...) {
      logLine("store: work failed");
    }
    {
      const std::lock_guard counting(mutex_);
      ++stats_.done;
      if (!connected) ++stats_.refused;
    }
    // Posted before the key's next piece can start, so answers leave in request order.
    if (piece.done) post_(std::move(piece.done));

    lock.lock();
    std::deque<Piece>& rest = waiting_.at(key);
    if (rest.empty()) {
      waiting_.erase(key);
    } else {
      // The key goes to the back so that keys take turns: with one worker, pieces A1, A2 and B1
      // handed in together run as A1, B1, A2.
      runnable_.push_back(key);
      ready_.notify_one();
    }
  }
}

}  // namespace server
