// How much the server lets one connection, and all of them together, take.
#pragma once

#include <chrono>
#include <cstddef>

namespace server {

struct ServerLimits {
  // The four bytes "ping" go to every connection this often.
  std::chrono::milliseconds pingInterval{20'000};
  // A connection that has not logged in by then is closed. The game connects while it loads
  // and the player may sit on the login screen a while, so this is generous too.
  std::chrono::milliseconds loginTimeout{10 * 60'000};
  // A logged-in connection from which nothing has arrived for this long is closed. Clients
  // send nothing while a player sits on a menu, so this is generous.
  std::chrono::milliseconds idleTimeout{60 * 60'000};
  // At this many connections, a new one closes the oldest that has not logged in; when all
  // have logged in, it is accepted and closed at once.
  std::size_t maxConnections = 20'000;
  // A connection that sends more packets than this within one second is closed.
  int maxPacketsPerSecond = 60;
  // A connection whose unsent answers pile up beyond this many bytes (a peer that does not
  // read) is closed.
  std::size_t maxSendBacklog = 64 * 1024;
};

}  // namespace server
