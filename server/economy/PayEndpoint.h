// The game server's payment endpoint: the HTTP address the payment platform posts its
// notifications to (form-encoded fields and their signature). It runs on a thread of its own
// with a store of its own (a second connection to the same database), so a slow platform
// never holds up the event loop; the game confirms the order later with 14005.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "Payments.h"
#include "Store.h"

namespace httplib {
class Server;
}

namespace server {

class PayEndpoint {
 public:
  explicit PayEndpoint(const Payments& payments);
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
  const Payments& payments_;
  Store* store_ = nullptr;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::uint16_t port_ = 0;
};

}  // namespace server
