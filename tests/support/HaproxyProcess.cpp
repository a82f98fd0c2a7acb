#include "HaproxyProcess.h"

#include <fstream>
#include <thread>

namespace testsupport {

std::string HaproxyProcess::binary() { return findProgram("haproxy"); }

bool HaproxyProcess::writeConfig(const std::vector<std::uint16_t>& backends) const {
  std::ofstream out(dir_.file("haproxy.cfg"));
  out << "global\n"
         "  maxconn 4096\n"
         "  log stdout format raw local0\n"
         "defaults\n"
         "  mode tcp\n"
         "  log global\n"
         "  option tcplog\n"
         "  timeout connect 2s\n"
         "  timeout client 120s\n"
         "  timeout server 120s\n"
         "frontend front\n"
         "  bind 127.0.0.1:"
      << port_
      << "\n"
         "  default_backend instances\n"
         "backend instances\n"
         "  balance roundrobin\n";
  for (std::size_t i = 0; i < backends.size(); ++i) {
    out << "  server instance" << i << " 127.0.0.1:" << backends[i]
        << " check inter 200ms fall 2 rise 2\n";
  }
  return static_cast<bool>(out.flush());
}

bool HaproxyProcess::start(const std::vector<std::uint16_t>& backends) {
  const std::string program = binary();
  if (program.empty() || dir_.path().empty() || backends.empty()) return false;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = freeLoopbackPort();
    if (port_ == 0 || !writeConfig(backends)) continue;
    if (!process_.start(program, {"-db", "-f", dir_.file("haproxy.cfg")},
                        dir_.file("haproxy.log"))) {
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && process_.alive()) {
      if (acceptsConnections(port_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    process_.kill();
  }
  return false;
}

}  // namespace testsupport
