/*
 * Turns the command line's store options into a location and opens the back end its kind selects.
 */
#include "StoreLocation.h"

#include "PostgresConnection.h"
#include "PostgresStore.h"
#include "SqliteStore.h"

namespace server {

std::string StoreLocation::describe() const {
  return kind == Kind::kSqlite ? target : "postgresql " + describeConninfo(target);
}

bool takeStoreOption(const std::string& option, const std::string& value, StoreLocation& location,
                     bool& given, std::string& error) {
  // Both options share this flag, so --db after --store is refused, and so is the same option
  // twice.
  if (given) {
    error = "give one of --db and --store, once";
    return false;
  }
  if (value.empty()) {
    error = option + " must not be empty";
    return false;
  }
  if (option == "--store" && conninfoHasPassword(value)) {
    // The message leaves the value out, so a password in it is not printed.
    error =
        "--store must not carry a password (nor be malformed): give the password in "
        "PGPASSWORD or a pgpass file";
    return false;
  }
  // location and given change only once the checks have passed; a refused option leaves both as
  // they were.
  location = option == "--store" ? StoreLocation::postgres(value) : StoreLocation::sqlite(value);
  given = true;
  return true;
}

std::unique_ptr<SqlStore> openStore(const StoreLocation& location, bool sqliteCheckpoints,
                                    SqlitePatience sqlitePatience) {
  // The checkpoint and patience arguments apply to SQLite alone.
  if (location.kind == StoreLocation::Kind::kPostgres) return PostgresStore::open(location.target);
  return SqliteStore::open(location.target,
                           sqliteCheckpoints ? SqliteStore::Checkpoints::kOwnThread
                                             : SqliteStore::Checkpoints::kElsewhere,
                           sqlitePatience);
}

}  // namespace server
