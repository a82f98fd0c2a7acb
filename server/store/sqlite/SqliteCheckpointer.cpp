/*
 * Checkpoints a database's write-ahead log from a background thread with its own SQLite
 * connection. start() opens and primes that connection, the constructor launches the thread, and
 * run() checkpoints after each interval until the destructor sets stopping_, wakes it and joins.
 */
#include "SqliteCheckpointer.h"

#include <sqlite3.h>

#include "Log.h"

namespace server {
namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

std::unique_ptr<SqliteCheckpointer> SqliteCheckpointer::start(const std::string& path,
                                                              std::chrono::milliseconds interval) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    logLine("database %s: the checkpoint connection cannot be opened: %s", path.c_str(),
            db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A connection opens the log only once it has read the file.
  if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
    logLine("database %s: the checkpoint connection cannot read it: %s", path.c_str(),
            sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::unique_ptr<SqliteCheckpointer>(new SqliteCheckpointer(db, interval));
}

// thread_ is declared last, so the mutex, flag and counter exist before run() uses them.
SqliteCheckpointer::SqliteCheckpointer(sqlite3* db, std::chrono::milliseconds interval)
    : db_(db), interval_(interval), thread_([this] { run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // Closed only after the join, since the thread's final checkpoint still uses it.
  sqlite3_close_v2(db_);
}

void SqliteCheckpointer::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    // Unlocked while copying, so the destructor can set stopping_ without waiting for a
    // checkpoint.
    lock.unlock();
    checkpoint();
    lock.lock();
  }
  lock.unlock();
  checkpoint();
}

void SqliteCheckpointer::checkpoint() {
  int logged = 0, copied = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
  // A busy result is not logged and still counts as a run.
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    logLine("checkpoint failed: %s", sqlite3_errmsg(db_));
    return;
  }
  checkpoints_.fetch_add(1);
}

}  // namespace server
