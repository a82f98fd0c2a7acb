// The listening side of korvel-server: accepts connections up to the cap, keeps them, sends
// the keep-alive and closes the idle ones. Each source address may open only so many
// connections a second and hold only so many that have not logged in (guests); at the cap a
// guest past its grace makes room, from the address holding the most, so one address (or a
// few) cannot keep a player from another out. Runs on the thread that runs its io_context;
// that one thread is the only one that touches it, its connections, their sessions and the
// store.
#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ServerContext.h"
#include "ServerLimits.h"

namespace server {

class Connection;

class Server {
 public:
  Server(asio::io_context& io, const ServerLimits& limits);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; false with a log line when the address cannot be used. Port 0 picks
  // a free port (see port()). Connections wait in the system's queue until serve(), so the
  // store need not be opened before the port is known to be ours.
  bool listen(const std::string& address, std::uint16_t port);
  std::uint16_t port() const { return port_; }
  // Starts accepting, every connection served with the context (which outlives the server).
  void serve(ServerContext& context);
  // Stops accepting and closes every connection.
  void stop();

  std::size_t connectionCount() const { return connections_.size(); }

  // For connections.
  ServerContext& context() { return *context_; }
  const ServerLimits& limits() const { return limits_; }
  asio::io_context& io() { return io_; }
  // The one read buffer all connections share: a read handler fills it and frames it before
  // the next handler runs.
  std::span<std::uint8_t> readBuffer() { return readBuffer_; }
  // A connection that has closed asks to be forgotten (later, outside its own handlers).
  void forget(std::uint64_t id);
  // A connection has logged in: it no longer makes room for new ones at the cap.
  void loggedIn(std::uint64_t id);

 private:
  using Clock = std::chrono::steady_clock;
  // One source address: its guests, oldest (lowest id) first, and its accept budget.
  struct Address {
    std::set<std::uint64_t> guests;
    double budget = 0;
    Clock::time_point refilled{};
  };
  // What the limits did since the last summary line.
  struct Tally {
    std::size_t accepted = 0, madeRoom = 0, overGuests = 0, overRate = 0, atCap = 0;
    bool any() const { return accepted + madeRoom + overGuests + overRate + atCap > 0; }
  };

  void accept();
  void onAccepted(const asio::error_code& error, asio::ip::tcp::socket socket);
  // Whether the address may open one more connection now (which spends its budget).
  bool withinRate(Address& address, Clock::time_point now);
  // The guest to close for a newcomer from `from` at the cap; 0 when none may go.
  std::uint64_t roomFor(const std::string& from, Clock::time_point now) const;
  void leaveGuests(std::uint64_t id);
  void summarise(Clock::time_point now);
  void scheduleSweep();
  void sweep();
  void reap();

  asio::io_context& io_;
  ServerContext* context_ = nullptr;
  ServerLimits limits_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer sweepTimer_;
  asio::steady_timer acceptRetry_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Connection>> connections_;
  // Closed connections not yet forgotten.
  std::vector<std::uint64_t> closing_;
  // Every address with guests or a spent budget, and the address of every guest.
  std::unordered_map<std::string, Address> addresses_;
  std::unordered_map<std::uint64_t, std::string> guestAddress_;
  Tally tally_;
  Clock::time_point summarised_ = Clock::now();
  // Handlers still queued when the server is gone find this expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::array<std::uint8_t, 16 * 1024> readBuffer_{};
  std::uint64_t nextId_ = 1;
  std::uint16_t port_ = 0;
  bool stopped_ = false;
};

}  // namespace server
