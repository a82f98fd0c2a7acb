// Copies the write-ahead log of a database file back into the file, on a thread of its own
// with a connection of its own, so that the thread that writes never stops for it: SQLite's
// automatic checkpoint would run inside whichever commit fills the log, and stall that thread
// (and every connection it serves) while pages are copied and synced. Passive checkpoints
// never block the writer; the log is copied at a steady pace and once more on the way out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace server {

class SqliteCheckpointer {
 public:
  // Starts checkpointing path every interval; null (with a log line) when the file cannot be
  // opened.
  static std::unique_ptr<SqliteCheckpointer> start(const std::string& path,
                                                   std::chrono::milliseconds interval);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Checkpoints run so far.
  std::uint64_t checkpoints() const { return checkpoints_.load(); }

 private:
  SqliteCheckpointer(sqlite3* db, std::chrono::milliseconds interval);
  void run();
  void checkpoint();

  sqlite3* db_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<std::uint64_t> checkpoints_{0};
  std::thread thread_;
};

}  // namespace server
