/*
 * Accepts TCP connections, keeps them in a map by id, and drives their timeouts and the battles'
 * clocks from one repeating timer. listen has to succeed before serve, which starts the accept
 * loop and the sweep. A connection leaves in two steps: forget queues its id in closing_, and reap
 * erases it later from the loop, so the number open is connections_.size() minus closing_.size().
 * Handlers waiting on the loop hold a weak pointer to alive_ and do nothing once the server is
 * gone.
 */
#include "Server.h"

#include <algorithm>
#include <asio/ip/address.hpp>
#include <asio/post.hpp>

#include "Connection.h"
#include "Log.h"

namespace server {
namespace {

using ull = unsigned long long;
using std::chrono::milliseconds;

// How often connections are checked for timeouts and pings, and the battles' clocks: often
// enough for the shortest limit, at most once a second.
milliseconds sweepInterval(const ServerLimits& limits, const BattleTimings& battle) {
  milliseconds shortest = std::min({limits.pingInterval, limits.loginTimeout, limits.idleTimeout,
                                    battle.botWait, battle.turnLimit, battle.reconnectWindow});
  // A shortest limit of 200 ms gives a sweep every 50 ms; one of 20 s would give 5 s and is cut to
  // 1 s.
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
  // Each step runs only while error is clear, so the first failure is the one logged.
  // reuse_address lets a restarted server bind while old connections still linger in TIME_WAIT.
  if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    logLine("cannot listen on %s:%u: %s", address.c_str(), unsigned(port), error.message().c_str());
    acceptor_.close(error);
    return false;
  }
  // Read back from the socket because port 0 asks the system to choose one.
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
  // Set before anything is cancelled: a handler already queued with success still sees it and does
  // not start again.
  stopped_ = true;
  asio::error_code ignored;
  acceptor_.close(ignored);
  sweepTimer_.cancel();
  acceptRetry_.cancel();
  // Closing only queues ids in closing_, so the map does not change under this loop.
  for (auto& [id, connection] : connections_) connection->close("server stopping");
}

void Server::accept() {
  acceptor_.async_accept([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& error,
                                                                     asio::ip::tcp::socket socket) {
    if (alive.lock()) onAccepted(error, std::move(socket));
  });
}

void Server::onAccepted(const asio::error_code& error, asio::ip::tcp::socket socket) {
  if (stopped_) return;
  if (error) {
    if (error == asio::error::operation_aborted) return;
    // Out of descriptors and the like: give closing connections a moment.
    logLine("accepting failed: %s", error.message().c_str());
    // Accepting again at once would most likely fail the same way and spin the loop.
    acceptRetry_.expires_after(milliseconds(100));
    acceptRetry_.async_wait(
        [this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& waitError) {
          if (alive.lock() && !waitError && !stopped_) accept();
        });
    return;
  }
  asio::error_code peerError;
  // The peer may already have hung up, in which case its address can no longer be read.
  const asio::ip::tcp::endpoint peer = socket.remote_endpoint(peerError);
  const std::string from =
      peerError ? std::string("?") : peer.address().to_string() + ":" + std::to_string(peer.port());
  if (connections_.size() - closing_.size() >= limits_.maxConnections && !notLoggedIn_.empty()) {
    // Closing it forgets it, which takes it off the list.
    const std::uint64_t oldest = *notLoggedIn_.begin();
    connections_.at(oldest)->close("made room for a connection from " + from + " (cap of " +
                                   std::to_string(limits_.maxConnections) + " reached)");
  }
  // With a cap of 3 and 3 open, closing one above leaves 3 - 1 = 2 and the newcomer fits; with
  // nobody to close, it is still 3 and he is refused.
  if (connections_.size() - closing_.size() >= limits_.maxConnections) {
    logLine("refused connection from %s: %zu connections open, all logged in", from.c_str(),
            connections_.size() - closing_.size());
    asio::error_code ignored;
    socket.close(ignored);
  } else {
    const std::uint64_t id = nextId_++;
    auto connection = std::make_shared<Connection>(*this, std::move(socket), id);
    connections_.emplace(id, connection);
    // Registered in both places before start, so that a close during start finds the entries it
    // has to undo.
    notLoggedIn_.insert(id);
    logLine("connection %llu from %s", ull(id), from.c_str());
    connection->start();
  }
  accept();
}

void Server::loggedIn(std::uint64_t id) { notLoggedIn_.erase(id); }

// Does not erase at once, because the caller may be the connection itself or a loop over
// connections_ (stop, sweep). Call it once per connection, as a queued id counts as one fewer
// open.
void Server::forget(std::uint64_t id) {
  notLoggedIn_.erase(id);
  closing_.push_back(id);
  // The first id queued posts the reap and later ones ride along: three closes in one sweep cost
  // one reap.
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
        if (!alive.lock() || error || stopped_) return;
        sweep();
        scheduleSweep();
      });
}

void Server::sweep() {
  const auto now = std::chrono::steady_clock::now();
  for (auto& [id, connection] : connections_) connection->tick(now);
  context_->battles.tick(*context_, now);
}

}  // namespace server
