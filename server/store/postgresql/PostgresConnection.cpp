/*
 * Runs the store's SQL on PostgreSQL through libpq by rewriting its placeholders and column types
 * and handing out query objects. prepare() translates a text, then either wraps it as a script or
 * prepares it on the server once and reuses that name. A query goes through bind, step, column
 * reads and reset: its first step fetches the whole result, and later steps only move a row index.
 * Queries keep a reference to their connection, so it must outlive them, and each successful run
 * overwrites the connection's changed-row count.
 */
#include "PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <regex>
#include <vector>

#include "Log.h"

namespace server {
namespace {

// The key of the advisory lock every write transaction of the store holds.
constexpr const char* kBeginWrite =
    "BEGIN ISOLATION LEVEL READ COMMITTED; SELECT pg_advisory_xact_lock(4823019731)";

// Cuts a libpq message at its first newline, since such messages end in one and may span several
// lines; null becomes an empty string.
std::string firstLine(const char* message) {
  std::string text = message ? message : "";
  const size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Logs a failed result and tells whether it succeeded.
bool resultOk(PGresult* result, const std::string& sql) {
  // libpq returns no result at all when it runs out of memory or cannot send, so null counts as a
  // fatal error.
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
  // Errors raised by libpq itself, such as a lost connection, have no SQLSTATE and are logged with
  // "?".
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  logLine("database error %s (%s) in: %s", state ? state : "?",
          firstLine(result ? PQresultErrorMessage(result) : "no result").c_str(), sql.c_str());
  return false;
}

class PostgresQuery final : public SqlQuery {
 public:
  // A statement prepared under `name`, or with an empty name a script of constant text run as
  // it stands.
  PostgresQuery(PostgresConnection& db, std::string name, std::string script, std::string sql,
                int parameters)
      : db_(db),
        name_(std::move(name)),
        script_(std::move(script)),
        sql_(std::move(sql)),
        values_(static_cast<size_t>(parameters)),
        bound_(static_cast<size_t>(parameters), false),
        formats_(static_cast<size_t>(parameters), 0) {}
  // PQclear accepts null, so a query that never ran needs no special case.
  ~PostgresQuery() override { PQclear(result_); }
  PostgresQuery(const PostgresQuery&) = delete;
  PostgresQuery& operator=(const PostgresQuery&) = delete;

  // Format 0 is text: the number travels as decimal digits and the server parses them as the
  // parameter's type.
  bool bind(int index, std::int64_t value) override { return set(index, std::to_string(value), 0); }
  bool bind(int index, std::string_view text) override {
    // A text parameter ends at its first zero byte; PostgreSQL's text cannot hold one.
    if (text.find('\0') != std::string_view::npos) {
      logLine("database refused a text with a zero byte in: %s", sql_.c_str());
      return false;
    }
    return set(index, std::string(text), 0);
  }
  // Format 1 is binary: the bytes go unescaped with an explicit length, so zero bytes survive.
  bool bind(int index, std::span<const std::uint8_t> bytes) override {
    return set(index, std::string(bytes.begin(), bytes.end()), 1);
  }
  // Sends the statement on the first call after construction or reset(), then walks the stored
  // rows. With two rows, row_ goes from -1 to 0 to 1, and the third call answers kDone.
  Step step() override {
    if (!ran_) {
      ran_ = true;
      if (!run()) return Step::kFailed;
      // A script never yields rows: the SELECT that takes the lock in kBeginWrite returns one that
      // callers must not see.
      if (name_.empty()) return Step::kDone;
    }
    if (row_ + 1 < PQntuples(result_)) {
      ++row_;
      return Step::kRow;
    }
    return Step::kDone;
  }
  std::int64_t integer(int column) const override {
    if (isNull(column)) return 0;
    return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
  }
  std::string text(int column) const override {
    if (isNull(column)) return {};
    return std::string(PQgetvalue(result_, row_, column),
                       static_cast<size_t>(PQgetlength(result_, row_, column)));
  }
  // Decodes by hand because run() asks for text results. For \x4a0f the pairs give 4*16+10 = 74
  // and 0*16+15 = 15. NULL or a missing prefix gives an empty vector, and so does one bad digit,
  // rather than a partial value.
  std::vector<std::uint8_t> blob(int column) const override {
    // bytea in text form: \x and two hex digits a byte.
    const std::string hex = text(column);
    std::vector<std::uint8_t> bytes;
    if (hex.size() < 2 || hex[0] != '\\' || hex[1] != 'x') return bytes;
    bytes.reserve((hex.size() - 2) / 2);
    for (size_t i = 2; i + 1 < hex.size(); i += 2) {
      const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
      if (high < 0 || low < 0) return {};
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
  }
  // Guards the column readers: before the first row, after reset() or past the last column,
  // everything reads as null, hence as 0 or empty.
  bool isNull(int column) const override {
    return result_ == nullptr || row_ < 0 || row_ >= PQntuples(result_) ||
           column >= PQnfields(result_) || PQgetisnull(result_, row_, column) != 0;
  }
  void reset() override {
    PQclear(result_);
    // Without this, the next run() or the destructor would free the same result twice.
    result_ = nullptr;
    ran_ = false;
    row_ = -1;
    for (size_t i = 0; i < values_.size(); ++i) {
      values_[i].clear();
      // Bindings do not carry over: a parameter left unbound in the next run is sent as NULL.
      bound_[i] = false;
      formats_[i] = 0;
    }
  }
  const std::string& sql() const override { return sql_; }

 private:
  // Stores a value under SQL's 1-based index, so parameter 1 lands in slot 0; an index outside the
  // statement's parameters is logged and refused.
  bool set(int index, std::string value, int format) {
    if (index < 1 || index > static_cast<int>(values_.size())) {
      logLine("database parameter %d out of range in: %s", index, sql_.c_str());
      return false;
    }
    const auto i = static_cast<size_t>(index - 1);
    values_[i] = std::move(value);
    bound_[i] = true;
    formats_[i] = format;
    return true;
  }

  bool run() {
    PQclear(result_);
    if (name_.empty()) {
      result_ = PQexec(db_.raw(), script_.c_str());
    } else {
      std::vector<const char*> values(values_.size());
      std::vector<int> lengths(values_.size());
      for (size_t i = 0; i < values_.size(); ++i) {
        // A null pointer means SQL NULL to libpq, while a bound empty string has a non-null
        // pointer and stays an empty value. The pointers borrow from values_, which must not
        // change during the call.
        values[i] = bound_[i] ? values_[i].data() : nullptr;
        // libpq reads the lengths only for binary parameters; text ones end at their zero byte.
        lengths[i] = static_cast<int>(values_[i].size());
      }
      result_ = PQexecPrepared(db_.raw(), name_.c_str(), static_cast<int>(values.size()),
                               values.data(), lengths.data(), formats_.data(), 0);
    }
    if (!resultOk(result_, sql_)) return false;
    // A commit of a transaction a failed statement aborted answers ROLLBACK, not an error.
    if (sql_ == "COMMIT" && std::string_view(PQcmdStatus(result_)) == "ROLLBACK") {
      logLine("database rolled back a transaction on commit");
      return false;
    }
    // The count arrives as text, "3" after an update of three rows, and is empty for commands
    // without one, such as BEGIN, which record 0.
    const char* changed = PQcmdTuples(result_);
    db_.setChangedRows(changed && *changed ? std::strtoll(changed, nullptr, 10) : 0);
    return true;
  }

  PostgresConnection& db_;
  std::string name_;
  std::string script_;
  std::string sql_;
  std::vector<std::string> values_;
  std::vector<bool> bound_;
  std::vector<int> formats_;
  PGresult* result_ = nullptr;
  bool ran_ = false;
  int row_ = -1;
};

struct ConninfoFree {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using ParsedConninfo = std::unique_ptr<PQconninfoOption, ConninfoFree>;

// Returns null for a malformed string. On success error stays null, which PQfreemem accepts.
ParsedConninfo parseConninfo(const std::string& conninfo) {
  char* error = nullptr;
  ParsedConninfo options(PQconninfoParse(conninfo.c_str(), &error));
  PQfreemem(error);
  return options;
}

// Replaces libpq's default processor, which prints server notices to stderr.
void ignoreNotice(void*, const char*) {}

}  // namespace

// Numbers a bare ? one above the highest index so far, as SQLite does: "a = ? AND b = ?3 AND c =
// ?" becomes $1, $3 and $4, and the count is 4. Question marks inside quoted literals are copied
// as they are.
std::string postgresStatement(std::string_view sql, int* parameters) {
  std::string out;
  out.reserve(sql.size() + 8);
  int highest = 0;
  bool quoted = false;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // A doubled quote inside a literal flips the flag twice, so the literal stays open.
    if (c == '\'') quoted = !quoted;
    if (quoted || c != '?') {
      out += c;
      continue;
    }
    size_t end = i + 1;
    while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
    const int index =
        end > i + 1 ? std::atoi(std::string(sql.substr(i + 1, end - i - 1)).c_str()) : highest + 1;
    highest = std::max(highest, index);
    out += '$';
    out += std::to_string(index);
    // The loop's own increment then moves on to the first character after the digits.
    i = end - 1;
  }
  if (parameters) *parameters = highest;
  return out;
}

// Order matters: the key pattern must run before the general INTEGER one, which would otherwise
// leave a plain BIGINT key that generates no ids. The lookahead demands a comma, parenthesis or
// newline after the key, so a key followed by a REFERENCES clause only becomes BIGINT.
std::string postgresSchema(std::string_view sql) {
  static const std::regex ownKey(R"(\bINTEGER PRIMARY KEY( AUTOINCREMENT)?(?=\s*[,)\n]))");
  static const std::regex integer(R"(\bINTEGER\b)");
  static const std::regex blob(R"(\bBLOB\b)");
  static const std::regex withoutRowid(R"(\)\s*WITHOUT ROWID)");
  std::string out(sql);
  out = std::regex_replace(out, ownKey, "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
  out = std::regex_replace(out, integer, "BIGINT");
  out = std::regex_replace(out, blob, "BYTEA");
  out = std::regex_replace(out, withoutRowid, ")");
  return out;
}

// Looks only at what the string itself sets, so PGPASSWORD does not count, and neither does an
// empty password. The option array ends at a null keyword.
bool conninfoHasPassword(const std::string& conninfo) {
  const ParsedConninfo options = parseConninfo(conninfo);
  if (!options) return true;
  for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
    if (std::string_view(option->keyword) == "password" && option->val && *option->val) {
      return true;
    }
  }
  return false;
}

// Copies only the four listed keys, so any other option, the password among them, stays out of the
// log.
std::string describeConninfo(const std::string& conninfo) {
  const ParsedConninfo options = parseConninfo(conninfo);
  if (!options) return "(a malformed connection string)";
  std::string out;
  for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
    const std::string_view key = option->keyword;
    if ((key == "host" || key == "port" || key == "dbname" || key == "user") && option->val &&
        *option->val) {
      if (!out.empty()) out += ' ';
      out += std::string(key) + "=" + option->val;
    }
  }
  return out.empty() ? "(libpq defaults)" : out;
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const std::string& conninfo) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  // Ownership is taken before the status check because a failed connect still returns an object
  // that PQfinish must free.
  std::unique_ptr<PostgresConnection> connection(new PostgresConnection(conn));
  if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
    logLine("database %s cannot be opened: %s", describeConninfo(conninfo).c_str(),
            firstLine(conn ? PQerrorMessage(conn) : "out of memory").c_str());
    return nullptr;
  }
  PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
  if (PQsetClientEncoding(conn, "UTF8") != 0) {
    logLine("database %s cannot speak UTF-8", describeConninfo(conninfo).c_str());
    return nullptr;
  }
  return connection;
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

std::unique_ptr<SqlQuery> PostgresConnection::prepare(const char* sql) {
  int parameters = 0;
  std::string text = postgresStatement(sql, &parameters);
  // A prepared statement can hold only one command, so a parameterless text with a semicolon goes
  // to PQexec as a script instead.
  if (parameters == 0 && text.find(';') != std::string::npos) {
    return std::make_unique<PostgresQuery>(*this, std::string(), std::move(text), sql, 0);
  }
  auto known = prepared_.find(std::string_view(sql));
  if (known == prepared_.end()) {
    // Entries are never removed, so the map's size gives a fresh name each time: korvel1, korvel2
    // and so on. A failed prepare adds no entry and is tried again on the next call.
    std::string name = "korvel" + std::to_string(prepared_.size() + 1);
    PGresult* result = PQprepare(conn_, name.c_str(), text.c_str(), parameters, nullptr);
    const bool ok = resultOk(result, sql);
    PQclear(result);
    if (!ok) return nullptr;
    known = prepared_.emplace(sql, std::move(name)).first;
  }
  return std::make_unique<PostgresQuery>(*this, known->second, std::string(), sql, parameters);
}

// Applies the type rewriting but not the placeholder one, so the script must hold constant text.
// PQexec stops at the first failing statement and returns its error.
bool PostgresConnection::execScript(const char* sql) {
  PGresult* result = PQexec(conn_, postgresSchema(sql).c_str());
  const bool ok = resultOk(result, sql);
  PQclear(result);
  return ok;
}

// lastval() is the value this session last drew from any sequence, so call it right after the
// insert on the same connection. Failure gives 0.
std::int64_t PostgresConnection::lastInsertId() {
  PGresult* result = PQexec(conn_, "SELECT lastval()");
  std::int64_t id = 0;
  if (resultOk(result, "SELECT lastval()") && PQntuples(result) == 1) {
    id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
  }
  PQclear(result);
  return id;
}

// Anything but idle counts, including a transaction that failed and awaits rollback, and the
// unknown state of a broken connection.
bool PostgresConnection::inTransaction() const {
  return PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

// Reports the state libpq last saw without asking the server, so a drop shows only after a call
// has run into it.
bool PostgresConnection::alive() const { return PQstatus(conn_) == CONNECTION_OK; }

const char* PostgresConnection::beginWrite() const { return kBeginWrite; }

// Repeatable read gives all queries of the transaction one snapshot. Having no semicolon, this
// text is prepared by name, unlike kBeginWrite.
const char* PostgresConnection::beginRead() const {
  return "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY";
}

const char* PostgresConnection::tableExists() const {
  return "SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?";
}

}  // namespace server
