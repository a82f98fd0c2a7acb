/*
 * Opens the PostgreSQL store in stages: it refuses a connection string that carries a password,
 * connects, then starts the store; a failure at any stage returns null and releases what was
 * built.
 */
#include "PostgresStore.h"

#include "Log.h"
#include "PostgresConnection.h"

namespace server {

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& conninfo) {
  if (conninfoHasPassword(conninfo)) {
    logLine(
        "database %s refused: a connection string carries no password (use PGPASSWORD or a "
        "pgpass file)",
        describeConninfo(conninfo).c_str());
    return nullptr;
  }
  std::unique_ptr<PostgresConnection> db = PostgresConnection::open(conninfo);
  if (!db) return nullptr;
  std::unique_ptr<PostgresStore> store(new PostgresStore(std::move(db)));
  if (!store->start()) return nullptr;
  return store;
}

}  // namespace server
