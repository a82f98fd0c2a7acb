// The store's connection to one SQLite file (or ":memory:"): extended result codes and a busy
// timeout, so a writer waits for another instead of failing at once.
#pragma once

#include <memory>
#include <string>

#include "SqlConnection.h"

struct sqlite3;

namespace server {

class SqliteConnection final : public SqlConnection {
 public:
  // Opens (creating if needed) the file; null with a log line on failure.
  static std::unique_ptr<SqliteConnection> open(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  std::unique_ptr<SqlQuery> prepare(const char* sql) override;
  bool execScript(const char* sql) override;
  std::int64_t changedRows() const override;
  std::int64_t lastInsertId() override;
  bool inTransaction() const override;
  // BEGIN IMMEDIATE takes the file's one write lock before anything is read.
  const char* beginWrite() const override { return "BEGIN IMMEDIATE"; }
  const char* beginRead() const override { return "BEGIN"; }
  const char* tableExists() const override {
    return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
  }

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace server
