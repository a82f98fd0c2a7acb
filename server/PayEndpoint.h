// The game server's payment endpoint: the HTTP address the payment platform posts its
// notifications to (form-encoded fields and their signature). It runs an event loop on a
// thread of its own with a store of its own (a second connection to the same database), so a
// slow platform never holds up the game's event loop; the game confirms the order later with
// 14005. A connection costs no thread while it waits: a peer that sends slowly or not at all
// holds nothing but its descriptor, for at most the request's time, and each address may hold
// only so many connections, so a well-behaved platform's notification goes through beside
// them.
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>

#include "Payments.h"
#include "Store.h"

namespace server {

struct PayLimits {
  // A whole request, from the connect to its last byte; then the connection is closed.
  std::chrono::milliseconds requestTime{5000};
  // Connections open at once from one address; more are closed at once.
  std::size_t perPeer = 32;
  // Connections open at once in all.
  std::size_t open = 2048;
};

class PayEndpoint {
 public:
  explicit PayEndpoint(const Payments& payments, PayLimits limits = {});
  ~PayEndpoint();
  PayEndpoint(const PayEndpoint&) = delete;
  PayEndpoint& operator=(const PayEndpoint&) = delete;

  // Binds (port 0 picks a free one); false with a log line when the address cannot be used.
  // Notifications wait in the system's queue until serve().
  bool listen(const std::string& address, std::uint16_t port);
  // Starts taking notifications into store, which outlives the endpoint's serving; only
  // this endpoint's thread uses it from now on.
  void serve(Store& store);
  std::uint16_t port() const { return port_; }
  void stop();

 private:
  class Exchange;

  void accept();
  void admit(asio::ip::tcp::socket socket);
  // An exchange with that peer has ended.
  void finished(const std::string& peer);
  // One log line a second at most for the connections closed at the caps.
  void countRefused();

  const Payments& payments_;
  const PayLimits limits_;
  Store* store_ = nullptr;
  // Declared before the event loop: exchanges it still holds end when it goes, and tell these.
  std::unordered_map<std::string, std::size_t> perPeer_;
  std::size_t open_ = 0;
  std::size_t refused_ = 0;
  std::chrono::steady_clock::time_point refusedLogged_{};
  asio::io_context io_{1};
  asio::ip::tcp::acceptor acceptor_{io_};
  std::thread thread_;
  std::uint16_t port_ = 0;
};

}  // namespace server
