#include "SqlTransaction.h"

#include "SqlStatement.h"

namespace server {

SqlTransaction::SqlTransaction(SqlStatement& begin, SqlStatement& commit, SqlStatement& rollback)
    : commit_(commit), rollback_(rollback) {
  active_ = begin.run().exec();
}

SqlTransaction::~SqlTransaction() {
  if (active_) rollback_.run().exec();
}

bool SqlTransaction::commit() {
  if (!active_) return false;
  if (commit_.run().exec()) {
    active_ = false;
    return true;
  }
  // The destructor's rollback undoes whatever the failed commit left.
  return false;
}

}  // namespace server
