// What a session needs of the connection that carries it. The server's connections implement
// it over a socket; tests implement it with a recorder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace server {

class SessionLink {
 public:
  virtual ~SessionLink() = default;
  // Queues one whole packet (length word included) for the peer, or several back to back to
  // go out in one write.
  virtual void send(std::span<const std::uint8_t> packet) = 0;
  // Ends the connection; the reason goes to the log. Safe to call from inside a session's
  // packet handling, also for another session's link.
  virtual void close(std::string_view reason) = 0;
  // The connection's number in log lines.
  virtual std::uint64_t linkId() const = 0;
  // The session has bound an account: the connection is a player's from now on.
  virtual void bound() {}
};

}  // namespace server
