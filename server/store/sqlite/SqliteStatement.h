// One prepared SQLite statement, prepared once and run many times with bound values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteStatement {
 public:
  // One execution. Resets the statement (and clears its bindings) when it goes out of scope,
  // so no statement keeps a read snapshot open after its caller is done with it.
  class Run {
   public:
    explicit Run(sqlite3_stmt* statement);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Run& bind(int index, std::int64_t value);
    Run& bind(int index, std::string_view text);
    Run& bind(int index, std::span<const std::uint8_t> bytes);
    // Steps to the next row: true for a row, false when done or failed (see failed()).
    bool next();
    // Runs a statement that returns no rows; true when it completed.
    bool exec();
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<std::uint8_t> blob(int column) const;
    bool isNull(int column) const;
    bool failed() const { return failed_; }

   private:
    void fail(int rc);

    sqlite3_stmt* statement_;
    bool failed_ = false;
  };

  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // False (and a log line) when SQLite refuses the text.
  bool prepare(sqlite3* db, const char* sql);
  // Only on a prepared statement.
  Run run() { return Run(statement_); }
  bool prepared() const { return statement_ != nullptr; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace server
