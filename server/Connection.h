// One client's TCP connection on the server's event loop: reads whenever the socket is
// readable into the server's one shared buffer, frames packets, hands them to its session,
// and writes answers in order. An idle connection holds no buffer of its own.
#pragma once

#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Session.h"
#include "SessionLink.h"
#include "wire/FrameAssembler.h"

namespace server {

class Server;

class Connection final : public SessionLink, public std::enable_shared_from_this<Connection> {
 public:
  using Clock = std::chrono::steady_clock;

  Connection(Server& server, asio::ip::tcp::socket socket, std::uint64_t id);
  ~Connection() override;

  // Starts reading.
  void start();
  // Closes when the connection has been silent (or not logged in) for too long, and
  // otherwise sends the keep-alive when it is due.
  void tick(Clock::time_point now);

  void send(std::span<const std::uint8_t> packet) override;
  void close(std::string_view reason) override;
  std::uint64_t linkId() const override { return id_; }

  bool closed() const { return closed_; }
  Clock::time_point openedAt() const { return opened_; }

 private:
  void waitReadable();
  void onReadable(const asio::error_code& error);
  // Frames one chunk and hands out its packets; false once the connection closed.
  bool takeIn(std::span<const std::uint8_t> chunk, Clock::time_point now);
  void handlePacket(std::span<const std::uint8_t> packet, Clock::time_point now);
  void flush();
  void onWritten(const asio::error_code& error);

  Server& server_;
  asio::ip::tcp::socket socket_;
  Session session_;
  std::uint64_t id_;
  // Only while a packet is half received.
  std::unique_ptr<wire::FrameAssembler> frames_;
  // Packets waiting to be written, and the bytes being written now.
  std::vector<std::uint8_t> outbox_;
  std::vector<std::uint8_t> writing_;
  Clock::time_point opened_;
  Clock::time_point lastHeard_;
  Clock::time_point lastPing_;
  Clock::time_point windowStart_;
  int windowPackets_ = 0;
  bool writeInFlight_ = false;
  // Its comings and goings are worth a log line only once it has logged in.
  bool loggedIn_ = false;
  bool closed_ = false;
};

}  // namespace server
