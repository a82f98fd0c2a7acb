/*
 * Runs one prepared SQLite statement again and again. prepare() compiles the text; each Run then
 * binds values, steps and reads columns, and its destructor readies the statement for the next
 * Run. The first error in a Run is logged and kept in failed_, after which bind, next and exec do
 * nothing, so a caller can chain binds and check once at the end. Runs share one sqlite3_stmt, so
 * one must be gone before the next starts.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include "Log.h"

namespace server {

SqliteStatement::Run::Run(sqlite3_stmt* statement) : statement_(statement) {
  if (!statement_) failed_ = true;
}

SqliteStatement::Run::~Run() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  // A reset keeps the bound values; without this, a parameter the next Run leaves unbound would
  // silently reuse the old one.
  sqlite3_clear_bindings(statement_);
}

void SqliteStatement::Run::fail(int rc) {
  if (failed_) return;
  failed_ = true;
  // The message belongs to the connection's latest call, so it is read here, before the reset in
  // ~Run().
  sqlite3* db = statement_ ? sqlite3_db_handle(statement_) : nullptr;
  logLine("database error %d (%s) in: %s", rc, db ? sqlite3_errmsg(db) : "no statement",
          statement_ ? sqlite3_sql(statement_) : "");
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::int64_t value) {
  if (failed_) return *this;
  int rc = sqlite3_bind_int64(statement_, index, value);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::string_view text) {
  if (failed_) return *this;
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's buffer may be gone
  // before the step.
  int rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::span<const std::uint8_t> bytes) {
  if (failed_) return *this;
  int rc = sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

bool SqliteStatement::Run::next() {
  if (failed_) return false;
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail(rc);
  return false;
}

bool SqliteStatement::Run::exec() {
  if (failed_) return false;
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_DONE) return true;
  // A row means the statement belonged with next(); it counts as a failure.
  fail(rc == SQLITE_ROW ? SQLITE_MISUSE : rc);
  return false;
}

std::int64_t SqliteStatement::Run::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Run::text(int column) const {
  const unsigned char* bytes = sqlite3_column_text(statement_, column);
  // Asked after the text, since sqlite3_column_text may convert the value and change its length.
  int size = sqlite3_column_bytes(statement_, column);
  if (!bytes || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
}

std::vector<std::uint8_t> SqliteStatement::Run::blob(int column) const {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  if (!bytes || size <= 0) return {};
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool SqliteStatement::Run::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

bool SqliteStatement::prepare(sqlite3* db, const char* sql) {
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (rc != SQLITE_OK) {
    logLine("database refused statement (%s): %s", sqlite3_errmsg(db), sql);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    return false;
  }
  return true;
}

}  // namespace server
