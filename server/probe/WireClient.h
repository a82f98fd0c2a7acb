// A blocking loopback client that speaks the wire framing with raw sockets: what a test or
// a benchmark uses to play a game client against the real server.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "ClientMessages.h"
#include "wire/FrameAssembler.h"
#include "wire/Writer.h"

namespace probe {

class WireClient {
 public:
  using Packet = probe::Packet;

  WireClient() = default;
  ~WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;

  // Connects to 127.0.0.1:port; false when refused.
  bool connect(std::uint16_t port);
  void close();
  // Closes with a reset instead of an orderly close, so a benchmark that opens thousands of
  // connections leaves no port waiting out TIME_WAIT.
  void reset();
  bool connected() const { return fd_ >= 0; }

  // Writes the bytes as they are (a test may send broken framing).
  bool sendBytes(std::span<const std::uint8_t> bytes);
  // Finishes the packet and writes it.
  bool send(wire::Writer& packet);

  // The next packet within timeout, keep-alives skipped; nothing on timeout or when the
  // connection ends.
  std::optional<Packet> receive(std::chrono::milliseconds timeout);
  // Skips packets until one with that number arrives within timeout.
  std::optional<Packet> receiveNumber(std::int32_t number, std::chrono::milliseconds timeout);
  // Whether the server ends the connection within timeout (packets before that are dropped).
  bool waitClosed(std::chrono::milliseconds timeout);
  bool peerClosed() const { return peerClosed_; }
  std::uint64_t pings() const { return frames_.pings(); }

 private:
  // Reads what arrives within timeout into the inbox; false when the connection ended.
  bool pump(std::chrono::milliseconds timeout);

  int fd_ = -1;
  bool peerClosed_ = false;
  wire::FrameAssembler frames_;
  std::deque<Packet> inbox_;
};

}  // namespace probe
