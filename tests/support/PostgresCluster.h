// A throwaway PostgreSQL cluster for tests: initdb and pg_ctl of the distribution's server
// package in a temporary folder, listening on a free loopback port with its socket in that
// folder, stopped and removed with the object. PostgreSQL refuses to run as root, so as root
// its programs run as the package's `postgres` user in a folder that user owns. One cluster
// serves a whole test program (shared()), or the whole ctest run, whose fixture starts one
// (korvel-test-postgres) and names it in KORVEL_TEST_POSTGRES; each test takes a fresh
// database of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class PostgresCluster {
 public:
  // The run's cluster when KORVEL_TEST_POSTGRES names one, else the program's own, started on
  // first use and stopped when the program exits.
  static PostgresCluster& shared();
  // A cluster of its own, stopped with the object unless kept.
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // Why there is no cluster (the server programs are missing, or it would not start); empty
  // when it runs.
  const std::string& unavailable() const { return unavailable_; }
  // A new empty database; its libpq URI (over loopback TCP, no password), or empty on failure.
  std::string createDatabase();
  std::uint16_t port() const { return port_; }

  // Leaves the cluster running past the object and writes where it is into `file`, for
  // attach() and stop(); false when it does not run or the file cannot be written.
  bool keepRunning(const std::string& file);
  // The cluster another process kept running, as that file names it; nothing without one.
  static std::unique_ptr<PostgresCluster> attach(const std::string& file);
  // Stops and removes the cluster that file names, and the file.
  static void stop(const std::string& file);

 private:
  struct Attached {};
  explicit PostgresCluster(Attached) {}
  bool start();
  // Runs one of the server package's programs (as `postgres` when we are root); its exit code.
  int run(const std::string& program, const std::vector<std::string>& args) const;

  std::string unavailable_;
  std::string folder_;
  std::uint16_t port_ = 0;
  bool asPostgresUser_ = false;
  // Stopped and removed by the object (not one kept running, nor one attached to).
  bool owned_ = true;
  int databases_ = 0;
};

}  // namespace testsupport
