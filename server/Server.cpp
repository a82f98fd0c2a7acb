/*
 * Accepts TCP connections, limits how many each address may hold before login, and drives timeouts
 * and battle clocks. After listen has opened the port, serve starts two chains on io_: accepting,
 * which onAccepted continues, and a timer that runs sweep and rearms itself. connections_ holds
 * the connections, while addresses_ and guestAddress_ track the guests, those not yet logged in. A
 * closed connection leaves the guests at once but stays in connections_ until reap. Handlers hold
 * a weak_ptr to alive_, so one that runs after the server is gone does nothing.
 */
#include "Server.h"

#include <algorithm>
#include <asio/ip/address.hpp>
#include <asio/post.hpp>
#include <tuple>

#include "Connection.h"
#include "Log.h"

namespace server {
namespace {

using ull = unsigned long long;
using std::chrono::milliseconds;

// How often connections are checked for timeouts and pings, and the battles' clocks: often
// enough for the shortest limit, at most once a second.
milliseconds sweepInterval(const ServerLimits& limits, const BattleTimings& battle) {
  // A quarter of the shortest limit keeps timeouts from being noticed much too late. 2000 ms gives
  // a sweep every 500 ms; 30 s gives 7500 and is cut to 1000; 20 ms gives 5 and is raised to 10.
  milliseconds shortest = std::min({limits.pingInterval, limits.loginTimeout, limits.idleTimeout,
                                    battle.botWait, battle.turnLimit, battle.reconnectWindow});
  return std::clamp(shortest / 4, milliseconds(10), milliseconds(1000));
}

}  // namespace

Server::Server(asio::io_context& io, const ServerLimits& limits)
    : io_(io), limits_(limits), acceptor_(io), sweepTimer_(io), acceptRetry_(io) {}

Server::~Server() { stop(); }

bool Server::listen(const std::string& address, std::uint16_t port) {
  asio::error_code error;
  const asio::ip::address ip = asio::ip::make_address(address, error);
  if (error) {
    logLine("cannot listen: %s is not an IP address", address.c_str());
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(ip, port);
  acceptor_.open(endpoint.protocol(), error);
  if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    logLine("cannot listen on %s:%u: %s", address.c_str(), unsigned(port), error.message().c_str());
    acceptor_.close(error);
    return false;
  }
  // Asked of the socket, because with port 0 the system chooses the number.
  port_ = acceptor_.local_endpoint(error).port();
  return true;
}

void Server::serve(ServerContext& context) {
  context_ = &context;
  stopped_ = false;
  accept();
  scheduleSweep();
}

void Server::stop() {
  if (stopped_) return;
  stopped_ = true;
  asio::error_code ignored;
  acceptor_.close(ignored);
  sweepTimer_.cancel();
  acceptRetry_.cancel();
  // close leads to forget, which only queues the id, so the map does not change under this loop.
  for (auto& [id, connection] : connections_) connection->close("server stopping");
}

void Server::accept() {
  acceptor_.async_accept([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& error,
                                                                     asio::ip::tcp::socket socket) {
    if (alive.lock()) onAccepted(error, std::move(socket));
  });
}

// Stopping or an aborted accept ends the chain, another error retries after 100 ms, and a refused
// or started connection is followed by the next accept. The rate is checked first, so a connection
// refused by a later check has still used up budget.
void Server::onAccepted(const asio::error_code& error, asio::ip::tcp::socket socket) {
  if (stopped_) return;
  if (error) {
    if (error == asio::error::operation_aborted) return;
    // Out of descriptors and the like: give closing connections a moment.
    logLine("accepting failed: %s", error.message().c_str());
    acceptRetry_.expires_after(milliseconds(100));
    acceptRetry_.async_wait(
        [this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& waitError) {
          if (alive.lock() && !waitError && !stopped_) accept();
        });
    return;
  }
  asio::error_code peerError;
  const asio::ip::tcp::endpoint peer = socket.remote_endpoint(peerError);
  const std::string from = peerError ? std::string("?") : peer.address().to_string();
  const Clock::time_point now = Clock::now();
  Address& address = addresses_[from];
  std::size_t* refused = nullptr;
  if (!withinRate(address, now)) {
    refused = &tally_.overRate;
  } else if (address.guests.size() >= limits_.guestsPerAddress) {
    refused = &tally_.overGuests;
  } else if (connections_.size() - closing_.size() >= limits_.maxConnections) {
    if (const std::uint64_t victim = roomFor(from, now)) {
      // Closing it forgets it, which takes it off the guests.
      connections_.at(victim)->close("made room for a connection from " + from);
      ++tally_.madeRoom;
    } else {
      refused = &tally_.atCap;
    }
  }
  if (refused != nullptr) {
    ++*refused;
    asio::error_code ignored;
    socket.close(ignored);
  } else {
    const std::uint64_t id = nextId_++;
    auto connection = std::make_shared<Connection>(*this, std::move(socket), id);
    connections_.emplace(id, connection);
    address.guests.insert(id);
    guestAddress_.emplace(id, from);
    ++tally_.accepted;
    SERVER_LOG_DEBUG("connection %llu from %s:%u", ull(id), from.c_str(), unsigned(peer.port()));
    connection->start();
  }
  accept();
}

// The budget refills at acceptsPerSecond and holds two seconds' worth. At a rate of 5 a new
// address starts with 10 and, once empty, earns one accept every 0.2 s. Fractions are kept, so
// trying too early does not lose the time already waited.
bool Server::withinRate(Address& address, Clock::time_point now) {
  const double rate = limits_.acceptsPerSecond, burst = 2.0 * limits_.acceptsPerSecond;
  if (address.refilled == Clock::time_point{}) {
    address.budget = burst;
  } else {
    const double seconds = std::chrono::duration<double>(now - address.refilled).count();
    address.budget = std::min(burst, address.budget + seconds * rate);
  }
  address.refilled = now;
  if (address.budget < 1) return false;
  address.budget -= 1;
  return true;
}

// Returns the id of the connection to close, or 0 when the newcomer has to be refused. Only guests
// are considered, so a logged-in connection never gives way.
std::uint64_t Server::roomFor(const std::string& from, Clock::time_point now) const {
  // The address to give way: one with a guest past the grace, then the most guests, then the
  // oldest guest.
  const std::string* chosen = nullptr;
  std::tuple<bool, std::size_t, std::uint64_t> best{};
  for (const auto& [name, address] : addresses_) {
    if (address.guests.empty()) continue;
    const std::uint64_t oldest = *address.guests.begin();
    const bool past = now - connections_.at(oldest)->openedAt() >= limits_.evictionGrace;
    // Ids are handed out in rising order, so flipping the bits makes the oldest compare greatest:
    // ~4 is greater than ~9. The return flips it back.
    const std::tuple<bool, std::size_t, std::uint64_t> key{past, address.guests.size(), ~oldest};
    if (chosen == nullptr || key > best) {
      chosen = &name;
      best = key;
    }
  }
  if (chosen == nullptr) return 0;
  const auto [past, guests, flipped] = best;
  if (past || *chosen == from) return ~flipped;
  // Nobody is past the grace: only an address crowding the newcomer's gives way, one that would
  // still hold more guests than it afterwards; a lone young connection never goes.
  auto own = addresses_.find(from);
  // The newcomer is not yet counted in mine. With mine at 1, an address with 3 guests gives one up
  // (3 > 2), leaving 2 each; one with 2 guests keeps both.
  const std::size_t mine = own == addresses_.end() ? 0 : own->second.guests.size();
  return guests > mine + 1 ? ~flipped : 0;
}

void Server::loggedIn(std::uint64_t id) { leaveGuests(id); }

// Does nothing for an id already taken off, as when a logged-in connection closes later.
void Server::leaveGuests(std::uint64_t id) {
  auto found = guestAddress_.find(id);
  if (found == guestAddress_.end()) return;
  auto address = addresses_.find(found->second);
  if (address != addresses_.end()) address->second.guests.erase(id);
  guestAddress_.erase(found);
}

// Erasing waits for a posted reap because a connection can be closed during a loop over
// connections_, as in stop. Only the first id of a batch posts; later ones are picked up by the
// same reap.
void Server::forget(std::uint64_t id) {
  leaveGuests(id);
  closing_.push_back(id);
  if (closing_.size() > 1) return;
  asio::post(io_, [this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.lock()) reap();
  });
}

void Server::reap() {
  // Swapped out first: destroying a connection may close (and so queue) nothing else, but
  // the list stays consistent either way.
  std::vector<std::uint64_t> ids;
  ids.swap(closing_);
  for (std::uint64_t id : ids) connections_.erase(id);
}

void Server::scheduleSweep() {
  sweepTimer_.expires_after(sweepInterval(limits_, context_->timings));
  sweepTimer_.async_wait(
      [this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& error) {
        // stopped_ is checked besides error, since cancelling the timer cannot recall a handler
        // already queued with success.
        if (!alive.lock() || error || stopped_) return;
        sweep();
        scheduleSweep();
      });
}

void Server::sweep() {
  const auto now = std::chrono::steady_clock::now();
  for (auto& [id, connection] : connections_) connection->tick(now);
  context_->battles.tick(*context_, now);
  summarise(now);
}

void Server::summarise(Clock::time_point now) {
  if (now - summarised_ < limits_.summaryInterval) return;
  if (tally_.any()) {
    const Tally& t = tally_;
    logLine(
        "connections in the last %lld s: %zu accepted, %zu closed to make room, %zu refused (%zu "
        "over an address's %zu guests, %zu over its %d a second, %zu at the cap of %zu); %zu "
        "open, %zu not logged in",
        static_cast<long long>(std::chrono::ceil<std::chrono::seconds>(now - summarised_).count()),
        t.accepted, t.madeRoom, t.overGuests + t.overRate + t.atCap, t.overGuests,
        limits_.guestsPerAddress, t.overRate, limits_.acceptsPerSecond, t.atCap,
        limits_.maxConnections, connections_.size() - closing_.size(), guestAddress_.size());
  }
  tally_ = {};
  summarised_ = now;
  // An address without guests whose budget has filled up again is forgotten.
  std::erase_if(addresses_, [&](const auto& entry) {
    const Address& address = entry.second;
    const double seconds = std::chrono::duration<double>(now - address.refilled).count();
    // A new entry starts with a full budget, so dropping a full one changes nothing, while
    // dropping it earlier would hand the address its burst back. At a rate of 5, a budget of 0 is
    // full after 2 s.
    return address.guests.empty() &&
           address.budget + seconds * limits_.acceptsPerSecond >= 2.0 * limits_.acceptsPerSecond;
  });
}

}  // namespace server
