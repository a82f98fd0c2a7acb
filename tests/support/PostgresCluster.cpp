/*
 * Drives initdb and pg_ctl as child processes and libpq for the databases. The constructor leaves
 * the reason for a failure in unavailable_, which createDatabase() and keepRunning() check first.
 * Cleanup hangs on owned_: the destructor stops the server and deletes the folder only for an
 * owner, so keepRunning() gives ownership up, and stop() attaches and takes it back to let the
 * destructor do the work.
 */
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "ChildProcess.h"

namespace testsupport {
namespace {

constexpr const char* kBinDir = "/usr/lib/postgresql/15/bin";
constexpr const char* kSuperuser = "korvel";
constexpr int kStartAttempts = 3;

}  // namespace

// The static is built once, on the first call. A file that names no usable cluster falls back to
// starting one here; an attached cluster is not owned, so program exit leaves it running.
PostgresCluster& PostgresCluster::shared() {
  static const std::unique_ptr<PostgresCluster> cluster = [] {
    const char* file = std::getenv("KORVEL_TEST_POSTGRES");
    std::unique_ptr<PostgresCluster> attached = file ? attach(file) : nullptr;
    return attached ? std::move(attached) : std::make_unique<PostgresCluster>();
  }();
  return *cluster;
}

bool PostgresCluster::keepRunning(const std::string& file) {
  if (!unavailable_.empty()) return false;
  std::ofstream out(file, std::ios::trunc);
  out << port_ << ' ' << folder_ << ' ' << (asPostgresUser_ ? 1 : 0) << '\n';
  // Ownership goes only once the line is written out; after a failed write the destructor still
  // stops the server.
  if (!out.flush()) return false;
  owned_ = false;
  return true;
}

std::unique_ptr<PostgresCluster> PostgresCluster::attach(const std::string& file) {
  std::ifstream in(file);
  // make_unique cannot reach the private constructor. That constructor starts nothing.
  std::unique_ptr<PostgresCluster> cluster(new PostgresCluster(Attached{}));
  int asPostgres = 0;
  // Reads the fields in the order keepRunning() writes them: "40123 /tmp/korvel-pg-Ab12Cd 0" is
  // port, folder and user flag.
  if (!(in >> cluster->port_ >> cluster->folder_ >> asPostgres) || cluster->port_ == 0 ||
      !std::filesystem::exists(cluster->folder_)) {
    return nullptr;
  }
  cluster->asPostgresUser_ = asPostgres != 0;
  cluster->owned_ = false;
  return cluster;
}

void PostgresCluster::stop(const std::string& file) {
  std::unique_ptr<PostgresCluster> cluster = attach(file);
  std::error_code ignored;
  // The file goes even when it names no cluster, so a stale one is not attached to later.
  std::filesystem::remove(file, ignored);
  if (!cluster) return;
  cluster->owned_ = true;
}

PostgresCluster::PostgresCluster() {
  if (!std::filesystem::exists(std::string(kBinDir) + "/initdb") ||
      !std::filesystem::exists(std::string(kBinDir) + "/pg_ctl")) {
    unavailable_ = std::string("PostgreSQL server programs not found in ") + kBinDir +
                   " (scripts/setup installs them): PostgreSQL tests skipped";
    return;
  }
  asPostgresUser_ = geteuid() == 0;
  if (!start()) {
    if (unavailable_.empty()) unavailable_ = "the test PostgreSQL cluster would not start";
    unavailable_ += " (logs in " + folder_ + ")";
  }
}

PostgresCluster::~PostgresCluster() {
  if (folder_.empty() || !owned_) return;
  // port_ stays 0 until a start succeeded, so there is a server to stop only when it is set. An
  // immediate stop skips the shutdown checkpoint, and -w waits for the exit before the folder is
  // deleted.
  if (port_ != 0) run("pg_ctl", {"-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
  if (!unavailable_.empty()) return;  // its log stays for whoever reads the skip line
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// As root the command becomes "runuser -u postgres -- /usr/lib/postgresql/15/bin/initdb ...".
// Needs folder_ set, as the output goes to its commands.log; -1 means the program could not be
// launched.
int PostgresCluster::run(const std::string& program, const std::vector<std::string>& args) const {
  std::vector<std::string> argv;
  if (asPostgresUser_) argv = {"runuser", "-u", "postgres", "--"};
  argv.push_back(std::string(kBinDir) + "/" + program);
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess child;
  const std::vector<std::string> rest(argv.begin() + 1, argv.end());
  if (!child.start(findProgram(argv[0]), rest, folder_ + "/commands.log")) return -1;
  return child.wait();
}

bool PostgresCluster::start() {
  std::string pattern = "/tmp/korvel-pg-XXXXXX";
  if (!mkdtemp(pattern.data())) return false;
  folder_ = pattern;
  if (asPostgresUser_) {
    const passwd* user = getpwnam("postgres");
    // mkdtemp makes the folder for its creator alone, so `postgres` could not enter it while root
    // owns it.
    if (user == nullptr || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      unavailable_ = "no `postgres` user to run the test PostgreSQL cluster as";
      return false;
    }
  }
  if (run("initdb", {"-D", folder_ + "/data", "-U", kSuperuser, "-A", "trust", "-E", "UTF8",
                     "--locale=C", "--no-sync"}) != 0) {
    return false;
  }
  // Another process may take the port before the server binds it, so each attempt asks for a new
  // one; finding none uses up an attempt too.
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    const std::uint16_t port = freeLoopbackPort();
    if (port == 0) continue;
    // Turning fsync and full_page_writes off gives up crash recovery for speed, which data thrown
    // away after the run can afford.
    const std::string options = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port) +
                                " -c unix_socket_directories=" + folder_ +
                                " -c fsync=off -c full_page_writes=off -c max_connections=200";
    if (run("pg_ctl", {"-D", folder_ + "/data", "-l", folder_ + "/postgres.log", "-o", options,
                       "-w", "-t", "60", "start"}) == 0) {
      port_ = port;
      return true;
    }
  }
  return false;
}

std::string PostgresCluster::createDatabase() {
  if (!unavailable_.empty()) return {};
  const std::string base =
      "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(port_) + "/";
  PGconn* admin = PQconnectdb((base + "postgres").c_str());
  // The process id keeps programs sharing one cluster apart, the counter the calls within one: the
  // second call in process 4242 names korvel_4242_2.
  std::string name = "korvel_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  bool created = false;
  if (PQstatus(admin) == CONNECTION_OK) {
    PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    created = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  // libpq needs this even when the connection failed.
  PQfinish(admin);
  return created ? base + name : std::string();
}

}  // namespace testsupport
