// A throwaway redis-server for a test: its own temporary folder, a free loopback port, no
// persistence to disk, stopped when the object goes away. It can be stopped and started
// again on the same port, as a Redis that went away and came back.
#pragma once

#include <cstdint>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"

namespace testsupport {

class RedisProcess {
 public:
  // The redis-server program; empty when it is not installed.
  static std::string binary();

  // False when it would not start (the log says why).
  bool start();
  // SIGTERM and wait: clients see their connections closed.
  void stop();
  // After stop(): the same port again (an empty Redis, as it keeps nothing on disk).
  bool restart();

  std::uint16_t port() const { return port_; }
  // For a test that freezes it (SIGSTOP) as a Redis that hangs.
  pid_t pid() const { return process_.pid(); }
  // What --cluster takes.
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  std::string log() const { return readFile(dir_.file("redis.log")); }

 private:
  bool launch();

  TempDir dir_;
  ChildProcess process_;
  std::uint16_t port_ = 0;
};

}  // namespace testsupport
