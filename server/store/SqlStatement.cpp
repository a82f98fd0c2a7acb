/*
 * Wraps one prepared query so that binds can be chained and checked once at the end. The first
 * failure sticks: later binds and steps are skipped, and next() or exec() answers false.
 */
#include "SqlStatement.h"

#include "Log.h"

namespace server {

SqlStatement::Run::Run(SqlQuery* query) : query_(query) {
  // A statement that was never prepared gives a failed run instead of a null dereference in
  // bind(), next() or exec().
  if (!query_) failed_ = true;
}

SqlStatement::Run::~Run() {
  if (query_) query_->reset();
}

SqlStatement::Run& SqlStatement::Run::bind(int index, std::int64_t value) {
  if (!failed_ && !query_->bind(index, value)) failed_ = true;
  return *this;
}

SqlStatement::Run& SqlStatement::Run::bind(int index, std::string_view text) {
  if (!failed_ && !query_->bind(index, text)) failed_ = true;
  return *this;
}

SqlStatement::Run& SqlStatement::Run::bind(int index, std::span<const std::uint8_t> bytes) {
  if (!failed_ && !query_->bind(index, bytes)) failed_ = true;
  return *this;
}

// False has two meanings here, so a loop over rows must ask failed() afterwards.
bool SqlStatement::Run::next() {
  if (failed_) return false;
  const SqlQuery::Step step = query_->step();
  if (step == SqlQuery::Step::kFailed) failed_ = true;
  return step == SqlQuery::Step::kRow;
}

bool SqlStatement::Run::exec() {
  if (failed_) return false;
  const SqlQuery::Step step = query_->step();
  if (step == SqlQuery::Step::kDone) return true;
  if (step == SqlQuery::Step::kRow) {
    logLine("database statement returned rows where none were expected: %s", query_->sql().c_str());
  }
  // An unexpected row counts as a failure too.
  failed_ = true;
  return false;
}

bool SqlStatement::prepare(SqlConnection* db, const char* sql) {
  query_ = db->prepare(sql);
  return query_ != nullptr;
}

}  // namespace server
