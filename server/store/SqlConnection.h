// One connection to the store's database, on SQLite or PostgreSQL. The store's statements are
// written once, in the SQL both databases read (`?` or `?N` parameters); each connection
// prepares them for its own database and runs them with bound values.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// One prepared statement on its connection. Values are bound by index from 1; step() runs it
// (the first time) or moves to its next row. A failure is logged where it happens.
class SqlQuery {
 public:
  enum class Step { kRow, kDone, kFailed };
  virtual ~SqlQuery() = default;
  virtual bool bind(int index, std::int64_t value) = 0;
  virtual bool bind(int index, std::string_view text) = 0;
  virtual bool bind(int index, std::span<const std::uint8_t> bytes) = 0;
  virtual Step step() = 0;
  // The current row's columns, from 0; a NULL reads as 0 or empty.
  virtual std::int64_t integer(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual std::vector<std::uint8_t> blob(int column) const = 0;
  virtual bool isNull(int column) const = 0;
  // Back to before the first step, with no values bound.
  virtual void reset() = 0;
  // The statement's text as the store wrote it, for log lines.
  virtual const std::string& sql() const = 0;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Null, with a log line, when the database refuses the text.
  virtual std::unique_ptr<SqlQuery> prepare(const char* sql) = 0;
  // Runs statements of constant text (a schema migration) one after the other.
  virtual bool execScript(const char* sql) = 0;
  // Rows the last statement changed.
  virtual std::int64_t changedRows() const = 0;
  // The id the last insert into a table with a generated key was given.
  virtual std::int64_t lastInsertId() = 0;
  virtual bool inTransaction() const = 0;
  // Whether the connection still reaches its database: a PostgreSQL connection whose server
  // went away is dead once a statement has found so, and the store workers open a new one; a
  // SQLite file always answers.
  virtual bool alive() const { return true; }
  // Begins a write transaction that holds the database's write lock until it ends, so what it
  // reads cannot change under it (one writer at a time, in this process or any other).
  virtual const char* beginWrite() const = 0;
  // Where this process's writers of the database take turns before they begin (null when the
  // database lets waiting writers in by itself): SQLite's busy handler polls the lock in
  // sleeps, under which a busy writer (the result writer beside the store workers) can wait
  // for seconds while others keep winning it.
  virtual std::mutex* writeGate() { return nullptr; }
  // Begins a read transaction: every statement in it sees one snapshot.
  virtual const char* beginRead() const = 0;
  // A query with one parameter, the table name, that finds a row when the table exists.
  virtual const char* tableExists() const = 0;
};

}  // namespace server
