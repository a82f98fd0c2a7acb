/*
 * Sets up one test's database and opens connections from its location alone, taking whatever lacks
 * a PostgreSQL URI scheme as a SQLite path.
 */
#include "StoreTarget.h"

#include "PostgresCluster.h"
#include "PostgresConnection.h"
#include "SqliteConnection.h"

namespace testsupport {

std::unique_ptr<server::SqlConnection> connectTo(const std::string& location) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    return server::PostgresConnection::open(location);
  }
  return server::SqliteConnection::open(location);
}

StoreTarget::StoreTarget(Backend backend) : backend_(backend) {
  if (backend_ == Backend::kSqlite) {
    location_ = dir_.file("korvel.db");
    return;
  }
  // Reached only for PostgreSQL, so SQLite tests never start a cluster.
  PostgresCluster& cluster = PostgresCluster::shared();
  unavailable_ = cluster.unavailable();
  // location_ stays empty from here, so a test checks unavailable() before it opens anything.
  if (!unavailable_.empty()) return;
  location_ = cluster.createDatabase();
  if (location_.empty()) unavailable_ = "no database could be made in the test PostgreSQL cluster";
}

std::unique_ptr<server::SqlStore> StoreTarget::open() const {
  return server::openStore(storeLocation());
}

}  // namespace testsupport
