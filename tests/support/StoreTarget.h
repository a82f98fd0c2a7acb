// The database one test keeps its store in, on either back end: a SQLite file in the test's
// own folder, or a fresh database of the test program's PostgreSQL cluster. Store suites run
// once per back end (a parameterised fixture over Backend, named by backendName).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "SqlStore.h"
#include "StoreLocation.h"
#include "TempDir.h"

namespace testsupport {

enum class Backend { kSqlite, kPostgres };

// "Sqlite" or "Postgres", for test names; works as gtest's parameter name generator.
template <typename Info>
std::string backendName(const Info& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}
// How gtest prints a parameter of this type.
inline void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::kSqlite ? "Sqlite" : "Postgres");
}

// A plain connection to a database named as location() names it (for looking under a store);
// null when it cannot be opened. A SQLite file is made when there is none.
std::unique_ptr<server::SqlConnection> connectTo(const std::string& location);

class StoreTarget {
 public:
  explicit StoreTarget(Backend backend);

  Backend backend() const { return backend_; }
  // Why this back end cannot run here (a skip line's text); empty when it can.
  const std::string& unavailable() const { return unavailable_; }
  // The SQLite file's path or the PostgreSQL URI: what --db or --store is given.
  const std::string& location() const { return location_; }
  // The command-line option that names this database to korvel-server: --db or --store.
  std::string option() const { return backend_ == Backend::kSqlite ? "--db" : "--store"; }
  server::StoreLocation storeLocation() const {
    return backend_ == Backend::kSqlite ? server::StoreLocation::sqlite(location_)
                                        : server::StoreLocation::postgres(location_);
  }
  // A store on the database (another one on each call, as another worker or process has).
  std::unique_ptr<server::SqlStore> open() const;
  std::unique_ptr<server::SqlConnection> connect() const { return connectTo(location_); }
  const TempDir& dir() const { return dir_; }

 private:
  Backend backend_;
  TempDir dir_;
  std::string location_;
  std::string unavailable_;
};

}  // namespace testsupport

// Runs a store fixture's parameterised tests (TEST_P) once on each back end.
#define KORVEL_ON_EVERY_BACKEND(Fixture)                                               \
  INSTANTIATE_TEST_SUITE_P(                                                            \
      Backends, Fixture,                                                               \
      testing::Values(testsupport::Backend::kSqlite, testsupport::Backend::kPostgres), \
      testsupport::backendName<testing::TestParamInfo<testsupport::Backend>>)
