// A transaction of the store, rolled back unless committed: a write transaction holds the
// database's write lock from its start (SqlConnection::beginWrite), so what it reads cannot
// change under it; a read transaction sees one snapshot.
#pragma once

#include <mutex>

namespace server {

class SqlStatement;

class SqlTransaction {
 public:
  // The three prepared statements: the connection's begin (write or read), COMMIT, ROLLBACK.
  // With a gate, the transaction takes its turn at it first and holds it to its end.
  SqlTransaction(SqlStatement& begin, SqlStatement& commit, SqlStatement& rollback,
                 std::mutex* gate = nullptr);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  // Whether the transaction could be begun.
  bool active() const { return active_; }
  // True when the changes are in the database; on failure everything is rolled back.
  bool commit();

 private:
  std::unique_lock<std::mutex> turn_;
  SqlStatement& commit_;
  SqlStatement& rollback_;
  bool active_ = false;
};

}  // namespace server
