#include "SchemaMigrator.h"

#include <sqlite3.h>

#include "Log.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"

namespace server {

int schemaVersion(sqlite3* db) {
  SqliteStatement exists;
  if (!exists.prepare(db,
                      "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                      "name = 'schema_version'")) {
    return -1;
  }
  {
    SqliteStatement::Run run = exists.run();
    bool found = run.next();
    if (run.failed()) return -1;
    if (!found) return 0;
  }
  SqliteStatement read;
  if (!read.prepare(db, "SELECT version FROM schema_version")) return -1;
  SqliteStatement::Run run = read.run();
  if (!run.next()) return run.failed() ? -1 : 0;
  return static_cast<int>(run.integer(0));
}

bool migrateSchema(sqlite3* db, std::span<const Migration> migrations) {
  for (size_t i = 0; i < migrations.size(); ++i) {
    if (migrations[i].version != static_cast<int>(i) + 1) {
      logLine("schema migrations are not numbered 1, 2, 3 ...");
      return false;
    }
  }
  const int found = schemaVersion(db);
  if (found < 0) return false;
  if (found > static_cast<int>(migrations.size())) {
    logLine("database schema version %d is newer than this server knows (%zu)", found,
            migrations.size());
    return false;
  }
  SqliteStatement begin, commit, rollback;
  if (!begin.prepare(db, "BEGIN IMMEDIATE") || !commit.prepare(db, "COMMIT") ||
      !rollback.prepare(db, "ROLLBACK")) {
    return false;
  }
  for (const Migration& migration : migrations) {
    SqliteTransaction transaction(begin, commit, rollback);
    if (!transaction.active()) return false;
    // Read inside the write transaction, so two servers starting on one file cannot both run
    // the same migration.
    const int current = schemaVersion(db);
    if (current < 0) return false;
    if (current > static_cast<int>(migrations.size())) {
      logLine("database schema version %d is newer than this server knows (%zu)", current,
              migrations.size());
      return false;
    }
    if (current >= migration.version) continue;
    char* message = nullptr;
    int rc =
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);",
                     nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, migration.sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      logLine("schema migration %d failed: %s", migration.version, message ? message : "?");
      sqlite3_free(message);
      return false;
    }
    SqliteStatement clear, record;
    if (!clear.prepare(db, "DELETE FROM schema_version") ||
        !record.prepare(db, "INSERT INTO schema_version (version) VALUES (?)")) {
      return false;
    }
    if (!clear.run().exec() || !record.run().bind(1, migration.version).exec()) return false;
    if (!transaction.commit()) return false;
    logLine("database schema migrated to version %d", migration.version);
  }
  return true;
}

}  // namespace server
