// The store workers: threads with a database connection each, which run the sessions' store
// work so that the event thread never waits for the disk or the network. Work of one key (a
// player) runs one piece at a time in the order it was handed in; work of different keys runs
// in parallel. When a piece is done, its `done` is handed to the event thread (post), where
// its answers are written. A worker whose connection dropped opens a new one before its next
// piece; while none opens, the work runs against an UnavailableStore and is answered with its
// refusal codes. Stopping runs everything handed in before it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Store.h"

namespace server {

class StorePool {
 public:
  // Opens one worker's connection; null when it cannot (logged by the opener).
  using Open = std::function<std::unique_ptr<Store>()>;
  // Runs a function on the event thread, later.
  using Post = std::function<void(std::function<void()>)>;
  using Work = std::function<void(Store& store)>;
  using Done = std::function<void()>;

  struct Stats {
    std::uint64_t done = 0;      // pieces of work run
    std::uint64_t refused = 0;   // of them, run without a connection
    std::uint64_t reopened = 0;  // connections opened after one dropped or failed to open
  };

  // Starts `workers` threads (at least one), each opening its connection with open.
  StorePool(int workers, Open open, Post post);
  ~StorePool();
  StorePool(const StorePool&) = delete;
  StorePool& operator=(const StorePool&) = delete;

  // Runs work on a worker after every piece handed in before with the same key, then posts
  // done (when given) to the event thread.
  void submit(std::uint64_t key, Work work, Done done = {});
  // Runs every piece handed in so far, then ends the workers; idempotent. Nothing may be handed
  // in after it.
  void stop();

  std::size_t workers() const { return threads_.size(); }
  Stats stats() const;

 private:
  struct Piece {
    Work work;
    Done done;
  };
  void run();
  // The worker's connection, opened again when it dropped; null when none opens.
  Store* connection(std::unique_ptr<Store>& store, bool& announced);

  Open open_;
  Post post_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  // Work waiting, by key; a key is in runnable_ once while it has work and no worker runs it.
  std::unordered_map<std::uint64_t, std::deque<Piece>> waiting_;
  std::deque<std::uint64_t> runnable_;
  Stats stats_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace server
