// Connections that hold a server's port without ever finishing a request, from many loopback
// addresses (127.0.0.2, 127.0.0.3 …): the attacks of the endpoint and connection-cap tests.
// Every other one sends a byte of a request head each round, the rest nothing; a connection
// the server closes is opened again the next round, so the crowd presses on while it lives.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace testsupport {

// A connection from the loopback address 127.0.0.`host` to port on 127.0.0.1; -1 when it
// cannot be made.
int connectFrom(int host, std::uint16_t port);
// Lifts this process's descriptor limit to the hard one; whether it then holds `needed`.
bool raiseDescriptorLimit(std::size_t needed);

class LoopbackCrowd {
 public:
  // `connections` slots spread over `hosts` addresses from 127.0.0.2 on, one round each
  // `round`.
  LoopbackCrowd(std::uint16_t port, int connections, int hosts, std::chrono::milliseconds round);
  ~LoopbackCrowd();
  LoopbackCrowd(const LoopbackCrowd&) = delete;
  LoopbackCrowd& operator=(const LoopbackCrowd&) = delete;

  // Slots with a connection open, as the last round left them.
  int open() const { return open_; }
  // Connections opened again after the server closed them.
  long reopened() const { return reopened_; }

 private:
  int hostOf(std::size_t slot) const { return 2 + static_cast<int>(slot) % hosts_; }
  void run();

  std::uint16_t port_;
  int hosts_;
  std::chrono::milliseconds round_;
  std::vector<int> slots_;
  std::atomic<int> open_{0};
  std::atomic<long> reopened_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testsupport
