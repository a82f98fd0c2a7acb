// The store on a PostgreSQL database, for servers on several machines sharing one database:
// the same schema, statements and rules as on SQLite (SqlStore), over one libpq connection.
// Commits are synchronous on the database server, so an answered change survives the game
// server being killed.
#pragma once

#include <memory>
#include <string>

#include "SqlStore.h"

namespace server {

class PostgresStore final : public SqlStore {
 public:
  // Connects (a libpq connection string or URI; the password comes from PGPASSWORD or a
  // pgpass file, and a conninfo carrying one is refused) and migrates the database; null with
  // a log line on failure, including a database newer than this server.
  static std::unique_ptr<PostgresStore> open(const std::string& conninfo);

 private:
  using SqlStore::SqlStore;
};

}  // namespace server
