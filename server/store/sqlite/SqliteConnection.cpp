/*
 * Implements the store's connection and query interfaces on SQLite. open() creates the handle,
 * attaches the write gate shared by connections to the same file, and picks how to wait on a
 * locked database; prepare() then hands out queries that own their statements. Column readers look
 * at the row of the latest step, and errors are logged along with the SQL text.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "Log.h"

namespace server {
namespace {

// One gate per database file in this process, found by the file's path; an in-memory
// database is a database of its own.
std::shared_ptr<std::mutex> writeGateOf(const std::string& path) {
  if (path == ":memory:") return std::make_shared<std::mutex>();
  std::error_code error;
  // Resolves links and dot segments so that different spellings of a path share one gate; parts
  // that do not exist yet are accepted.
  std::string key = std::filesystem::weakly_canonical(path, error).string();
  if (error) key = path;
  static std::mutex registryMutex;
  // Weak pointers let a gate die with its last connection; the entry stays and gets a new mutex on
  // the next open.
  static std::map<std::string, std::weak_ptr<std::mutex>> gates;
  const std::lock_guard lock(registryMutex);
  // A new key creates an empty weak pointer, whose lock() gives null just like an expired one.
  std::weak_ptr<std::mutex>& entry = gates[key];
  std::shared_ptr<std::mutex> gate = entry.lock();
  if (!gate) {
    gate = std::make_shared<std::mutex>();
    entry = gate;
  }
  return gate;
}

class SqliteQuery final : public SqlQuery {
 public:
  SqliteQuery(sqlite3_stmt* statement, std::string sql)
      : statement_(statement), sql_(std::move(sql)) {}
  ~SqliteQuery() override { sqlite3_finalize(statement_); }
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  bool bind(int index, std::int64_t value) override {
    return check(sqlite3_bind_int64(statement_, index, value));
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
  // away before step().
  bool bind(int index, std::string_view text) override {
    return check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT));
  }
  bool bind(int index, std::span<const std::uint8_t> bytes) override {
    return check(sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT));
  }
  Step step() override {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return Step::kRow;
    if (rc == SQLITE_DONE) return Step::kDone;
    check(rc);
    return Step::kFailed;
  }
  std::int64_t integer(int column) const override {
    return sqlite3_column_int64(statement_, column);
  }
  std::string text(int column) const override {
    // The text must be fetched before its size: the fetch may convert the value, and the size then
    // refers to the converted form.
    const unsigned char* bytes = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (!bytes || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  }
  std::vector<std::uint8_t> blob(int column) const override {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so only isNull()
    // tells them apart.
    if (!bytes || size <= 0) return {};
    return std::vector<std::uint8_t>(bytes, bytes + size);
  }
  bool isNull(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  void reset() override {
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bound values; clearing them makes unbound parameters NULL in the
    // next run.
    sqlite3_clear_bindings(statement_);
  }
  const std::string& sql() const override { return sql_; }

 private:
  // Takes only SQLITE_OK as success, so step() must sort out the row and done codes before calling
  // it.
  bool check(int rc) const {
    if (rc == SQLITE_OK) return true;
    logLine("database error %d (%s) in: %s", rc, sqlite3_errmsg(sqlite3_db_handle(statement_)),
            sql_.c_str());
    return false;
  }

  sqlite3_stmt* statement_;
  std::string sql_;
};

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path,
                                                         SqlitePatience patience) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a handle even when opening fails, so it gets an owner first and the
  // early return closes it.
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(raw, patience));
  connection->gate_ = writeGateOf(path);
  if (rc != SQLITE_OK) {
    logLine("database %s cannot be opened: %s", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  if (patience.told != nullptr) {
    // SQLite keeps this raw pointer. It stays valid when the unique_ptr is moved, because the
    // connection itself does not move on the heap. A busy timeout would replace the handler, so
    // only one of the two is set.
    sqlite3_busy_handler(raw, &SqliteConnection::waitWhileBusy, connection.get());
  } else {
    sqlite3_busy_timeout(raw, static_cast<int>(patience.limit.count()));
  }
  return connection;
}

// Called by SQLite each time a lock is taken, with the number of earlier calls for the same wait.
// Returning 1 retries, and returning 0 makes the blocked call fail as busy.
int SqliteConnection::waitWhileBusy(void* data, int attempt) {
  auto* connection = static_cast<SqliteConnection*>(data);
  const SqlitePatience& patience = connection->patience_;
  const auto now = std::chrono::steady_clock::now();
  const auto seconds = [](std::chrono::milliseconds span) {
    // Rounds up, so a limit of 1500 ms is reported as 2 s.
    return static_cast<long long>(std::chrono::ceil<std::chrono::seconds>(span).count());
  };
  if (attempt == 0) {
    // The first attempt starts the clock that later attempts measure the limit against.
    connection->busySince_ = now;
    std::fprintf(patience.told,
                 "the database is busy (a running server is writing): trying again for up to "
                 "%lld s\n",
                 seconds(patience.limit));
    // Flushed so that the message shows before the wait begins.
    std::fflush(patience.told);
  } else if (now - connection->busySince_ >= patience.limit) {
    std::fprintf(patience.told, "the database stayed busy for %lld s: giving up\n",
                 seconds(patience.limit));
    return 0;
  }
  // 1, 2, 4 … ms, then every 50 ms: the writer's gaps between commits are short.
  const std::chrono::milliseconds pause =
      std::min(std::chrono::milliseconds(1 << std::min(attempt, 6)), std::chrono::milliseconds(50));
  // Attempt 3 sleeps 8 ms and attempt 5 sleeps 32; attempt 6 gives 64, cut to 50. Capping the
  // shift at 6 keeps it from overflowing on long waits.
  std::this_thread::sleep_for(pause);
  return 1;
}

// sqlite3_close_v2 puts off the real close until the remaining statements are finalized, so a
// query may be destroyed after its connection.
SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

std::unique_ptr<SqlQuery> SqliteConnection::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  // The persistent flag tells SQLite that the statement will be kept and reused; -1 reads the text
  // up to its terminating zero.
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) {
    logLine("database refused statement (%s): %s", sqlite3_errmsg(db_), sql);
    sqlite3_finalize(statement);
    return nullptr;
  }
  return std::make_unique<SqliteQuery>(statement, sql);
}

bool SqliteConnection::execScript(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  logLine("database refused script: %s", message ? message : sqlite3_errmsg(db_));
  // The message is allocated by SQLite, so it must go back through sqlite3_free, which accepts
  // null.
  sqlite3_free(message);
  return false;
}

// Counts the rows of the latest INSERT, UPDATE or DELETE on this connection, so read it before
// running another.
std::int64_t SqliteConnection::changedRows() const { return sqlite3_changes(db_); }

std::int64_t SqliteConnection::lastInsertId() { return sqlite3_last_insert_rowid(db_); }

// SQLite leaves autocommit mode at BEGIN and returns to it on commit or rollback, including a
// rollback it makes itself after some errors.
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

}  // namespace server
