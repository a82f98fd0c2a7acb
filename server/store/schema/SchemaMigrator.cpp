/*
 * Reads the schema version a database records and runs the migrations it lacks. migrateSchema
 * first reads the version without a write transaction, to refuse newer databases and skip finished
 * migrations, then reads it again inside each migration's transaction before acting on it. The
 * script and the new version commit together, so the recorded version matches the schema.
 */
#include "SchemaMigrator.h"

#include "Log.h"
#include "SqlStatement.h"
#include "SqlTransaction.h"

namespace server {

int schemaVersion(SqlConnection& db) {
  SqlStatement exists;
  if (!exists.prepare(&db, db.tableExists())) return -1;
  {
    SqlStatement::Run run = exists.run();
    bool found = run.bind(1, "schema_version").next();
    // next() is false both for no row and for an error, so the error must be ruled out before
    // reporting version 0.
    if (run.failed()) return -1;
    if (!found) return 0;
  }
  SqlStatement read;
  if (!read.prepare(&db, "SELECT version FROM schema_version")) return -1;
  SqlStatement::Run run = read.run();
  // A schema_version table without a row also counts as version 0.
  if (!run.next()) return run.failed() ? -1 : 0;
  return static_cast<int>(run.integer(0));
}

bool migrateSchema(SqlConnection& db, std::span<const Migration> migrations) {
  for (size_t i = 0; i < migrations.size(); ++i) {
    // Gapless numbering from 1 lets the list's size stand for the newest known version below.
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
  SqlStatement begin, commit, rollback;
  if (!begin.prepare(&db, db.beginWrite()) || !commit.prepare(&db, "COMMIT") ||
      !rollback.prepare(&db, "ROLLBACK")) {
    return false;
  }
  for (const Migration& migration : migrations) {
    // A database already at this version needs no write transaction (every store connection
    // of every server comes through here when it opens).
    if (migration.version <= found) continue;
    SqlTransaction transaction(begin, commit, rollback, db.writeGate());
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
    // Another server ran this migration while this one waited for the write lock.
    if (current >= migration.version) continue;
    if (!db.execScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);") ||
        !db.execScript(migration.sql)) {
      logLine("schema migration %d failed", migration.version);
      return false;
    }
    // Prepared only now because the table may not have existed before the script above.
    SqlStatement clear, record;
    if (!clear.prepare(&db, "DELETE FROM schema_version") ||
        !record.prepare(&db, "INSERT INTO schema_version (version) VALUES (?)")) {
      return false;
    }
    // Deleting first keeps a single row, the one schemaVersion() reads.
    if (!clear.run().exec() || !record.run().bind(1, migration.version).exec()) return false;
    if (!transaction.commit()) return false;
    logLine("database schema migrated to version %d", migration.version);
  }
  return true;
}

}  // namespace server
