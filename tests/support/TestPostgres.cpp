// korvel-test-postgres start FILE | stop FILE: the throwaway PostgreSQL cluster of one ctest
// run. The run's fixture starts it before the tests that use PostgreSQL and stops it after
// them; FILE says where it is (KORVEL_TEST_POSTGRES). Without the server programs it starts
// nothing and says why once; each PostgreSQL test then skips with that line.
#include <cstdio>
#include <string>

#include "PostgresCluster.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvel-test-postgres start|stop FILE\n");
    return 2;
  }
  const std::string command = argv[1], file = argv[2];
  if (command == "stop") {
    testsupport::PostgresCluster::stop(file);
    return 0;
  }
  if (command != "start") return 2;
  testsupport::PostgresCluster::stop(file);  // one a killed run left behind
  testsupport::PostgresCluster cluster;
  if (!cluster.unavailable().empty()) {
    std::printf("%s\n", cluster.unavailable().c_str());
    return 0;
  }
  if (!cluster.keepRunning(file)) {
    std::fprintf(stderr, "korvel-test-postgres: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("PostgreSQL for the tests on 127.0.0.1:%u\n", unsigned(cluster.port()));
  return 0;
}
