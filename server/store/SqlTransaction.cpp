/*
 * Begins a transaction on construction and ends it by a successful commit or by the destructor's
 * rollback, with active_ telling which is due.
 */
#include "SqlTransaction.h"

#include "SqlStatement.h"

namespace server {

SqlTransaction::SqlTransaction(SqlStatement& begin, SqlStatement& commit, SqlStatement& rollback,
                               std::mutex* gate)
    : commit_(commit), rollback_(rollback) {
  if (gate != nullptr) turn_ = std::unique_lock(*gate);
  active_ = begin.run().exec();
  if (!active_ && turn_.owns_lock()) turn_.unlock();
}

SqlTransaction::~SqlTransaction() {
  // The gate's lock is a member, so it is released only after this rollback has run.
  if (active_) rollback_.run().exec();
}

bool SqlTransaction::commit() {
  if (!active_) return false;
  if (commit_.run().exec()) {
    active_ = false;
    if (turn_.owns_lock()) turn_.unlock();
    return true;
  }
  // The destructor's rollback undoes whatever the failed commit left.
  return false;
}

}  // namespace server
