// The store's connection to a PostgreSQL database through libpq. It speaks the store's SQL:
// `?` and `?N` parameters become `$N`, and a migration's SQLite types become PostgreSQL's
// (INTEGER is BIGINT, an INTEGER PRIMARY KEY of its own an identity column, BLOB is BYTEA,
// WITHOUT ROWID goes). Statements are prepared once per connection and text; values always
// travel as parameters, never inside the statement. A write transaction takes one
// transaction-scoped advisory lock, so writers take turns as on SQLite, across every server
// process on the database.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "SqlConnection.h"

struct pg_conn;

namespace server {

class PostgresConnection final : public SqlConnection {
 public:
  // Connects with a libpq connection string or URI; null with a log line (which never shows
  // the password) on failure.
  static std::unique_ptr<PostgresConnection> open(const std::string& conninfo);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  std::unique_ptr<SqlQuery> prepare(const char* sql) override;
  bool execScript(const char* sql) override;
  std::int64_t changedRows() const override { return changedRows_; }
  std::int64_t lastInsertId() override;
  bool inTransaction() const override;
  bool alive() const override;
  const char* beginWrite() const override;
  const char* beginRead() const override;
  const char* tableExists() const override;

  // The connection for the statements' own use.
  pg_conn* raw() { return conn_; }
  void setChangedRows(std::int64_t rows) { changedRows_ = rows; }

 private:
  explicit PostgresConnection(pg_conn* conn) : conn_(conn) {}

  pg_conn* conn_;
  std::int64_t changedRows_ = 0;
  // The server-side name of each statement text prepared so far.
  std::map<std::string, std::string, std::less<>> prepared_;
};

// The store's SQL as PostgreSQL reads it (the parameters only, or a migration's types too),
// and how many parameters it has.
std::string postgresStatement(std::string_view sql, int* parameters);
std::string postgresSchema(std::string_view sql);

// Whether a libpq connection string or URI carries a password; a malformed one counts as
// carrying one, since it cannot be shown to hold none.
bool conninfoHasPassword(const std::string& conninfo);
// Host, port, database and user of a connection string, for log lines: never its password.
std::string describeConninfo(const std::string& conninfo);

}  // namespace server
