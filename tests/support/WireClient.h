// A blocking loopback client that speaks the wire framing with raw sockets: what a test or
// a benchmark uses to play a game client against the real server. Messages go and come as the
// structs of wire/messages/.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "wire/FrameAssembler.h"
#include "wire/Message.h"
#include "wire/Writer.h"

namespace testsupport {

// A received packet: the message number first, then the body.
using Packet = std::vector<std::uint8_t>;

// The message number of a packet (0 when it is too short to have one).
std::int32_t numberOf(std::span<const std::uint8_t> packet);

class WireClient {
 public:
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
  // A request from playerId (which the test may choose to be someone else's).
  template <wire::msg::Message M>
  requires(M::kRequest) bool send(const M& message, std::int32_t playerId) {
    wire::Writer packet = wire::msg::encodeRequest(message, playerId);
    return send(packet);
  }
  // A message without a player id (the token login).
  template <wire::msg::Message M>
  requires(!M::kRequest) bool send(const M& message) {
    wire::Writer packet = wire::msg::encodeAnswer(message);
    return send(packet);
  }

  // The next packet within timeout, keep-alives skipped; nothing on timeout or when the
  // connection ends.
  std::optional<Packet> receive(std::chrono::milliseconds timeout);
  // Skips packets until one with that number arrives within timeout.
  std::optional<Packet> receiveNumber(std::int32_t number, std::chrono::milliseconds timeout);
  // Skips packets until one of M's number arrives within timeout; nothing also when its body
  // does not read as M.
  template <wire::msg::Message M>
  std::optional<M> receive(std::chrono::milliseconds timeout) {
    std::optional<Packet> packet = receiveNumber(M::kNumber, timeout);
    if (!packet) return std::nullopt;
    return wire::msg::decode<M>(*packet);
  }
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

}  // namespace testsupport
