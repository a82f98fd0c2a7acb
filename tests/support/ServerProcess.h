// Starts the real korvel-server program and stops it, for tests and benchmarks that talk to
// it over loopback. The server picks a free port and says which in its log.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace testsupport {

class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Runs binary with args and "--port 0" (and "--pay-port 0" unless args name one), standard output
  // and error appended to logPath, and waits until it listens. False when it exits or stays silent
  // for timeout.
  bool start(const std::string& binary, const std::vector<std::string>& args,
             const std::string& logPath,
             std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // SIGKILL, then reaps it: nothing gets a chance to flush.
  void kill() { process_.kill(); }
  // SIGTERM and waits for the exit; the exit status, or -1 when it did not exit normally in
  // time (it is killed then).
  int terminate(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return process_.terminate(timeout);
  }

  bool running() const { return process_.running(); }
  pid_t pid() const { return process_.pid(); }
  std::uint16_t port() const { return port_; }
  // The payment endpoint's port, 0 when the server named none.
  std::uint16_t payPort() const { return payPort_; }
  // Everything the process has logged (all runs into this log file).
  std::string log() const;

 private:
  ChildProcess process_;
  std::uint16_t port_ = 0;
  std::uint16_t payPort_ = 0;
  std::string logPath_;
};

}  // namespace testsupport
