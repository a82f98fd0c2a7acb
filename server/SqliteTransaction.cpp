/*
 * Begins a transaction in the constructor and ends it through commit() or, failing that, through a
 * rollback in the destructor; active_ records that an end is still owed.
 */
#include "SqliteTransaction.h"

#include "SqliteStatement.h"

namespace server {

SqliteTransaction::SqliteTransaction(SqliteStatement& begin, SqliteStatement& commit,
                                     SqliteStatement& rollback)
    : commit_(commit), rollback_(rollback) {
  active_ = begin.run().exec();
}

SqliteTransaction::~SqliteTransaction() {
  if (active_) rollback_.run().exec();
}

bool SqliteTransaction::commit() {
  if (!active_) return false;
  if (commit_.run().exec()) {
    active_ = false;
    return true;
  }
  // The destructor's rollback undoes whatever the failed commit left.
  return false;
}

}  // namespace server
