// A write transaction taken before anything is read (BEGIN IMMEDIATE), so what it reads
// cannot change under it; rolled back unless committed.
#pragma once

namespace server {

class SqliteStatement;

class SqliteTransaction {
 public:
  // The three prepared statements BEGIN IMMEDIATE (or BEGIN for a read), COMMIT, ROLLBACK.
  SqliteTransaction(SqliteStatement& begin, SqliteStatement& commit, SqliteStatement& rollback);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Whether the transaction could be begun.
  bool active() const { return active_; }
  // True when the changes are in the database; on failure everything is rolled back.
  bool commit();

 private:
  SqliteStatement& commit_;
  SqliteStatement& rollback_;
  bool active_ = false;
};

}  // namespace server
