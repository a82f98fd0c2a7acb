// A relay on 127.0.0.1 between a client and a server that a test can cut: each connection
// accepted on its port is joined to a new connection to the target port, and bytes flow both
// ways until either end closes (then both close). cut() closes every joined connection and
// stops listening, as a server gone away looks to the client; restore() listens on the same
// port again, and the target can change meanwhile (a new server process). While it swallows,
// what clients send is read and dropped: a request lost on its way.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackProxy {
 public:
  LoopbackProxy() = default;
  ~LoopbackProxy();
  LoopbackProxy(const LoopbackProxy&) = delete;
  LoopbackProxy& operator=(const LoopbackProxy&) = delete;

  // Listens on a free loopback port and relays to `target`; false when it cannot listen.
  bool start(std::uint16_t target);
  std::uint16_t port() const { return port_; }
  // Where connections accepted from now on are relayed to.
  void setTarget(std::uint16_t target);
  // Closes every joined connection and the listening socket.
  void cut();
  // Listens on the same port again; false when the port cannot be had.
  bool restore();
  // Drops what clients send from now on (true) or relays it again (false).
  void swallow(bool on) { swallowing_ = on; }
  // How many client connections are joined to the server now.
  int links();

 private:
  struct Link {
    int client = -1;
    int server = -1;
  };

  bool listenOn(std::uint16_t port);
  void run();
  void acceptOne();
  // Moves what is waiting on `from` to `to`; false when `from` ended or `to` failed.
  static bool pass(int from, int to);
  // Reads what is waiting on `from` and drops it; false when `from` ended.
  static bool drop(int from);
  void closeLinks();
  void wake();

  std::mutex mutex_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t target_ = 0;
  std::vector<Link> links_;
  // Bumped whenever descriptors are closed from outside the relay thread, so it drops what it
  // polled before.
  std::uint64_t generation_ = 0;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> swallowing_{false};
  std::thread thread_;
};

}  // namespace testsupport
