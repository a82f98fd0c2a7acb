// A throwaway PostgreSQL cluster for tests: initdb and pg_ctl of the distribution's server
// package in a temporary folder, listening on a free loopback port with its socket in that
// folder, stopped and removed with the object. PostgreSQL refuses to run as root, so as root
// its programs run as the package's `postgres` user in a folder that user owns. One cluster
// serves a whole test program (shared()); each test takes a fresh database of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class PostgresCluster {
 public:
  // The program's cluster, started on first use and stopped when the program exits.
  static PostgresCluster& shared();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // Why there is no cluster (the server programs are missing, or it would not start); empty
  // when it runs.
  const std::string& unavailable() const { return unavailable_; }
  // A new empty database; its libpq URI (over loopback TCP, no password), or empty on failure.
  std::string createDatabase();
  std::uint16_t port() const { return port_; }

 private:
  PostgresCluster();
  bool start();
  // Runs one of the server package's programs (as `postgres` when we are root); its exit code.
  int run(const std::string& program, const std::vector<std::string>& args) const;

  std::string unavailable_;
  std::string folder_;
  std::uint16_t port_ = 0;
  bool asPostgresUser_ = false;
  int databases_ = 0;
};

}  // namespace testsupport
