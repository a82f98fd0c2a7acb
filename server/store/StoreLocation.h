// Where the server keeps its store: a SQLite file (--db FILE, the embedded default of a server
// on one machine) or a PostgreSQL database (--store, a libpq connection string or URI, shared
// by servers on several machines). The PostgreSQL password comes from PGPASSWORD or a pgpass
// file, never from the command line.
#pragma once

#include <memory>
#include <string>

#include "SqlStore.h"
#include "SqliteConnection.h"

namespace server {

struct StoreLocation {
  enum class Kind { kSqlite, kPostgres };
  Kind kind = Kind::kSqlite;
  // The SQLite file's path, or the PostgreSQL connection string.
  std::string target = "korvel.db";

  static StoreLocation sqlite(std::string path) { return {Kind::kSqlite, std::move(path)}; }
  static StoreLocation postgres(std::string conninfo) {
    return {Kind::kPostgres, std::move(conninfo)};
  }
  // For log lines: the file, or the database's host, port, name and user (never a password).
  std::string describe() const;
};

// Takes the value of --db or --store into location. False, with the reason in error, for an
// empty value, a --store that carries a password, or both options at once (given: the options
// taken before).
bool takeStoreOption(const std::string& option, const std::string& value, StoreLocation& location,
                     bool& given, std::string& error);

// The usage lines of --db and --store.
inline constexpr const char* kStoreUsage =
    "  --db FILE        SQLite database file (default korvel.db)\n"
    "  --store URI      PostgreSQL database instead, as a libpq connection string or URI\n"
    "                   (postgresql://USER@HOST:PORT/DB); its password comes from\n"
    "                   PGPASSWORD or a pgpass file, never from the command line\n";

// The store there, migrated; null with a log line. A second SQLite store on a file whose
// first one copies its log back passes sqliteCheckpoints false; an admin command a patience
// that waits for a busy server (PostgreSQL's writers wait for the lock as long as it takes).
std::unique_ptr<SqlStore> openStore(const StoreLocation& location, bool sqliteCheckpoints = true,
                                    SqlitePatience sqlitePatience = {});

}  // namespace server
