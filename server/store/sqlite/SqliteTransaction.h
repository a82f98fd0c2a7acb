// A write transaction taken before anything is read (BEGIN IMMEDIATE), so what it reads
// cannot change under it; rolled back unless committed. With a gate, the writers of one file in
// this process take turns at it before they ask SQLite for its lock: a waiting writer is let
// in the moment the one before commits, instead of polling the lock in sleeps (under which a
// busy writer, such as the result writer, can wait for seconds while others keep winning it).
#pragma once

#include <mutex>

namespace server {

class SqliteStatement;

class SqliteTransaction {
 public:
  // The three prepared statements BEGIN IMMEDIATE (or BEGIN for a read), COMMIT, ROLLBACK.
  SqliteTransaction(SqliteStatement& begin, SqliteStatement& commit, SqliteStatement& rollback,
                    std::mutex* gate = nullptr);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Whether the transaction could be begun.
  bool active() const { return active_; }
  // True when the changes are in the database; on failure everything is rolled back.
  bool commit();

 private:
  // Held from before the begin to the end of the transaction.
  std::unique_lock<std::mutex> turn_;
  SqliteStatement& commit_;
  SqliteStatement& rollback_;
  bool active_ = false;
};

}  // namespace server
