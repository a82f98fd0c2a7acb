// How a running server learns of mail that the admin command (korvel-server send-mail)
// wrote into its database from another process: it looks for new mail every two seconds
// and sends each online owner the mail dot (2011). Looking is one indexed query; it needs no
// port, no secret and no running server for the command, and mail sent while the server was
// down shows as the dot at the player's next login instead. The look runs on the store
// workers; the dots go out on the event thread.
#pragma once

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "StoreSocial.h"

namespace server {

struct ServerContext;

class MailWatch {
 public:
  static constexpr std::chrono::milliseconds kInterval{2000};

  MailWatch(asio::io_context& io, ServerContext& context,
            std::chrono::milliseconds interval = kInterval);
  ~MailWatch();
  MailWatch(const MailWatch&) = delete;
  MailWatch& operator=(const MailWatch&) = delete;

  // Mail already in the database is not news; looks from then on.
  void start();
  void stop();
  // One look: the mail dot to each online owner of mail sent since the last look. The query
  // is store work (at once without a pool); a look still out skips the next.
  void poll();

 private:
  // The store work of the watch runs in an order of its own, beside the players'.
  static constexpr std::uint64_t kWatchKey = ~std::uint64_t{0};

  void schedule();
  void tellOwners(const std::optional<std::vector<MailArrival>>& arrived);

  ServerContext& context_;
  asio::steady_timer timer_;
  std::chrono::milliseconds interval_;
  std::int64_t seen_ = 0;
  bool stopped_ = true;
  bool looking_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace server
