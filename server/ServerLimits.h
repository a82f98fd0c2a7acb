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
  // At this many connections, a new one closes one that has not logged in (a guest): the
  // oldest past evictionGrace of the address holding the most guests. When no guest may go,
  // or all have logged in, it is accepted and closed at once.
  std::size_t maxConnections = 20'000;
  // A guest this young is not closed to make room, unless nobody is past it and its address
  // is the newcomer's own or holds at least two more guests than the newcomer's.
  std::chrono::milliseconds evictionGrace{5'000};
  // Guests one address may hold; a connection past it is closed at once.
  std::size_t guestsPerAddress = 64;
  // New connections one address may open a second, with a burst of twice as many; a
  // connection past it is closed at once.
  int acceptsPerSecond = 50;
  // At most this often a log line sums up the connections accepted and closed by these
  // limits (one connection's own comings and goings are debug lines before it logs in).
  std::chrono::milliseconds summaryInterval{10'000};
  // A connection that sends more packets than this within one second is closed.
  int maxPacketsPerSecond = 60;
  // A connection whose unsent answers pile up beyond this many bytes (a peer that does not
  // read) is closed.
  std::size_t maxSendBacklog = 64 * 1024;
};

}  // namespace server
