// The store's connection to one SQLite file (or ":memory:"): extended result codes, and a writer
// waits for another (its patience) instead of failing at once.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "SqlConnection.h"

struct sqlite3;

namespace server {

// How long a store waits for the write lock another connection holds before its change fails.
// The server's stores wait a few seconds; an admin command beside a busy server waits its turn
// for up to a minute, trying again with growing pauses and saying so on `told`.
struct SqlitePatience {
  std::chrono::milliseconds limit{5000};
  std::FILE* told = nullptr;
};

class SqliteConnection final : public SqlConnection {
 public:
  // Opens (creating if needed) the file; null with a log line on failure.
  static std::unique_ptr<SqliteConnection> open(const std::string& path,
                                                SqlitePatience patience = {});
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
  // One per file in this process.
  std::mutex* writeGate() override { return gate_.get(); }
  const char* tableExists() const override {
    return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
  }

 private:
  SqliteConnection(sqlite3* db, SqlitePatience patience) : db_(db), patience_(patience) {}
  std::shared_ptr<std::mutex> gate_;
  // SQLite's busy handler of a connection that says it waits: sleeps and says to try again
  // while the limit lasts.
  static int waitWhileBusy(void* connection, int attempt);

  sqlite3* db_;
  SqlitePatience patience_;
  std::chrono::steady_clock::time_point busySince_{};
};

}  // namespace server
