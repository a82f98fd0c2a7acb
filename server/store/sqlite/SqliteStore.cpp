#include "SqliteStore.h"

#include <thread>

#include "Log.h"
#include "SqliteConnection.h"

namespace server {
namespace {

// How often the log is copied back into the file, off the writing thread.
constexpr std::chrono::milliseconds kCheckpointInterval{250};

// Runs a pragma (or other statement whose answer, if any, is one text) and returns that text.
std::optional<std::string> pragma(SqlConnection& db, const char* sql) {
  SqlStatement statement;
  if (!statement.prepare(&db, sql)) return std::nullopt;
  SqlStatement::Run run = statement.run();
  if (run.next()) return run.text(0);
  if (run.failed()) return std::nullopt;
  return std::string();
}

}  // namespace

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, Checkpoints checkpoints,
                                               Patience patience) {
  std::unique_ptr<SqliteConnection> db = SqliteConnection::open(path, patience);
  if (!db) return nullptr;
  // Switching a new file to the log needs the file to itself for a moment: when another store
  // opens it at the same time the switch is busy, and is tried again as a busy write waits.
  std::optional<std::string> mode = pragma(*db, "PRAGMA journal_mode = WAL");
  for (auto deadline = std::chrono::steady_clock::now() + patience.limit;
       !mode && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mode = pragma(*db, "PRAGMA journal_mode = WAL");
  }
  if (!mode || (*mode != "wal" && path != ":memory:")) {
    logLine("database %s cannot use write-ahead logging", path.c_str());
    return nullptr;
  }
  if (!pragma(*db, "PRAGMA synchronous = FULL") || !pragma(*db, "PRAGMA foreign_keys = ON")) {
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(db)));
  if (!store->start()) return nullptr;
  if (path != ":memory:") {
    // The log is copied back on the checkpointer's thread instead of inside a commit here.
    if (checkpoints == Checkpoints::kOwnThread) {
      store->checkpointer_ = SqliteCheckpointer::start(path, kCheckpointInterval);
    }
    if ((checkpoints == Checkpoints::kElsewhere || store->checkpointer_) &&
        !pragma(store->connection(), "PRAGMA wal_autocheckpoint = 0")) {
      return nullptr;
    }
  }
  return store;
}

}  // namespace server
