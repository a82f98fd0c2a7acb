/*
 * Runs redis-server as a child on a port that start() picks and restart() reuses, both through
 * launch(), which returns true only once the port accepts connections.
 */
#include "RedisProcess.h"

#include <thread>

namespace testsupport {

std::string RedisProcess::binary() { return findProgram("redis-server"); }

bool RedisProcess::start() {
  // Another test may take the port between the look and the bind: a few tries.
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = freeLoopbackPort();
    if (port_ != 0 && launch()) return true;
  }
  return false;
}

void RedisProcess::stop() { process_.terminate(); }

bool RedisProcess::restart() { return launch(); }

bool RedisProcess::launch() {
  const std::string program = binary();
  if (program.empty() || dir_.path().empty()) return false;
  // Without daemonizing, the server stays our direct child, so alive() and terminate() act on the
  // server itself.
  const std::vector<std::string> args = {"--port",       std::to_string(port_),
                                         "--bind",       "127.0.0.1",
                                         "--dir",        dir_.path(),
                                         "--save",       "",
                                         "--appendonly", "no",
                                         "--daemonize",  "no",
                                         "--logfile",    "",
                                         "--databases",  "1"};
  if (!process_.start(program, args, dir_.file("redis.log"))) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // A server that could not bind its port exits early; noticing it lets start() try another port
    // without waiting out the ten seconds.
    if (!process_.alive()) return false;
    if (acceptsConnections(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Alive but not accepting connections: it must not linger into the next attempt.
  process_.kill();
  return false;
}

}  // namespace testsupport
