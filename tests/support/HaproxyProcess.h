// A throwaway HAProxy for a test: one front address on a free loopback port, in TCP mode,
// spreading connections round robin over the given loopback backends, each health-checked
// (a backend that stops accepting is taken out within about half a second, and put back
// once it accepts again). Its configuration is written into its own temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

namespace testsupport {

class HaproxyProcess {
 public:
  // The haproxy program; empty when it is not installed.
  static std::string binary();

  // False when it would not start (the log says why).
  bool start(const std::vector<std::uint16_t>& backends);
  void stop() { process_.terminate(); }

  std::uint16_t port() const { return port_; }
  std::string log() const { return readFile(dir_.file("haproxy.log")); }

 private:
  bool writeConfig(const std::vector<std::uint16_t>& backends) const;

  TempDir dir_;
  ChildProcess process_;
  std::uint16_t port_ = 0;
};

}  // namespace testsupport
