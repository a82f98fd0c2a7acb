// One prepared statement of the store, prepared once and run many times with bound values, on
// either database.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SqlConnection.h"

namespace server {

class SqlStatement {
 public:
  // One execution. Resets the statement (and clears its bindings) when it goes out of scope,
  // so no statement keeps a read snapshot open after its caller is done with it.
  class Run {
   public:
    explicit Run(SqlQuery* query);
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
    std::int64_t integer(int column) const { return query_->integer(column); }
    std::string text(int column) const { return query_->text(column); }
    std::vector<std::uint8_t> blob(int column) const { return query_->blob(column); }
    bool isNull(int column) const { return query_->isNull(column); }
    bool failed() const { return failed_; }

   private:
    SqlQuery* query_;
    bool failed_ = false;
  };

  // False (and a log line) when the database refuses the text.
  bool prepare(SqlConnection* db, const char* sql);
  // Only on a prepared statement.
  Run run() { return Run(query_.get()); }
  bool prepared() const { return query_ != nullptr; }

 private:
  std::unique_ptr<SqlQuery> query_;
};

}  // namespace server
