/*
 * Bytes come in through onReadable, are cut into packets by takeIn, then counted and passed to the
 * session by handlePacket; answers come back through send, which queues them, and flush, which
 * writes one batch at a time. Pending waits, posts and writes hold a shared pointer, so the
 * connection outlives them. A packet handler or a send can close the connection in the middle of
 * this path, so closed_ is checked again after control returns.
 */
#include "Connection.h"

#include <asio/post.hpp>
#include <asio/write.hpp>

#include "Log.h"
#include "Server.h"
#include "wire/Limits.h"

namespace server {
namespace {

using ull = unsigned long long;

// Reads per readiness before other connections get their turn.
constexpr int kReadsPerTurn = 8;

}  // namespace

// The other clocks copy opened_, which works because it is declared before them. The first ping is
// thus due one pingInterval after opening.
Connection::Connection(Server& server, asio::ip::tcp::socket socket, std::uint64_t id)
    : server_(server),
      socket_(std::move(socket)),
      session_(server.context(), *this),
      id_(id),
      opened_(Clock::now()),
      lastHeard_(opened_),
      lastPing_(opened_),
      windowStart_(opened_) {}

Connection::~Connection() = default;

// The connection must already be held by a shared_ptr, since shared_from_this throws otherwise.
// Non-blocking mode comes first because a blocking read_some would stall the event loop.
void Connection::start() {
  asio::error_code error;
  socket_.non_blocking(true, error);
  if (!error) socket_.set_option(asio::ip::tcp::no_delay(true), error);
  if (error) {
    close("cannot set up the socket: " + error.message());
    return;
  }
  // Bytes may already be waiting; the reactor only reports new arrivals, so read first.
  onReadable({});
}

// Waits once and reads nothing, so no buffer is tied up meanwhile; it has to be armed again after
// each drain.
void Connection::waitReadable() {
  socket_.async_wait(
      asio::ip::tcp::socket::wait_read,
      [self = shared_from_this()](const asio::error_code& error) { self->onReadable(error); });
}

// Each call ends in one way only: waiting again, closing, or posting itself after kReadsPerTurn
// reads. That keeps a single read chain per connection.
void Connection::onReadable(const asio::error_code& waitError) {
  if (closed_) return;
  if (waitError) {
    close("wait failed: " + waitError.message());
    return;
  }
  // The next read, here or on another connection, overwrites these bytes, so takeIn has to finish
  // with them before it returns.
  std::span<std::uint8_t> buffer = server_.readBuffer();
  for (int round = 0; round < kReadsPerTurn; ++round) {
    asio::error_code error;
    const size_t got = socket_.read_some(asio::buffer(buffer.data(), buffer.size()), error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
      waitReadable();
      return;
    }
    if (error == asio::error::eof) {
      close("peer left");
      return;
    }
    if (error) {
      close("read failed: " + error.message());
      return;
    }
    const Clock::time_point now = Clock::now();
    lastHeard_ = now;
    if (!takeIn(buffer.first(got), now)) return;
  }
  // More is waiting: come back after the others had their turn.
  asio::post(server_.io(), [self = shared_from_this()] { self->onReadable({}); });
}

bool Connection::takeIn(std::span<const std::uint8_t> chunk, Clock::time_point now) {
  if (!frames_) frames_ = std::make_unique<wire::FrameAssembler>();
  // One chunk may hold several packets; once a handler closes the connection, the rest are
  // dropped.
  const bool framed = frames_->feed(chunk, [&](std::span<const std::uint8_t> packet) {
    if (!closed_) handlePacket(packet, now);
  });
  if (closed_) return false;
  if (!framed) {
    close("bad length word " + std::to_string(frames_->badLength()));
    return false;
  }
  // An idle connection keeps no framing buffer.
  if (frames_->pending() == 0) frames_.reset();
  return true;
}

// The count restarts with the first packet that comes a second or more after windowStart_. With a
// limit of 50, the 50th packet in a window passes and the 51st closes the connection.
void Connection::handlePacket(std::span<const std::uint8_t> packet, Clock::time_point now) {
  if (now - windowStart_ >= std::chrono::seconds(1)) {
    windowStart_ = now;
    windowPackets_ = 0;
  }
  if (++windowPackets_ > server_.limits().maxPacketsPerSecond) {
    close("more than " + std::to_string(server_.limits().maxPacketsPerSecond) +
          " packets in a second");
    return;
  }
  const bool wasLoggedIn = session_.playerId() != 0;
  if (!session_.onPacket(packet)) {
    close("malformed packet");
    return;
  }
  // Only the packet that takes playerId from 0 to a real id announces the login, and not if that
  // same packet also closed the connection.
  if (!wasLoggedIn && session_.playerId() != 0 && !closed_) {
    loggedIn_ = true;
    server_.loggedIn(id_);
  }
}

// Before login the deadline runs from opened_, so traffic does not extend it; afterwards it runs
// from lastHeard_, which any received bytes renew.
void Connection::tick(Clock::time_point now) {
  if (closed_) return;
  const ServerLimits& limits = server_.limits();
  if (session_.playerId() == 0) {
    if (now - opened_ >= limits.loginTimeout) {
      close("not logged in in time");
      return;
    }
  } else if (now - lastHeard_ >= limits.idleTimeout) {
    close("idle");
    return;
  }
  if (now - lastPing_ >= limits.pingInterval) {
    lastPing_ = now;
    send(wire::kPingBytes);
  }
}

// The packet is copied, so the caller's bytes need not outlive the call. It is queued whole or the
// connection closes; bytes already in writing_ do not count towards the backlog.
void Connection::send(std::span<const std::uint8_t> packet) {
  if (closed_) return;
  if (outbox_.size() + packet.size() > server_.limits().maxSendBacklog) {
    close("the peer does not read its answers");
    return;
  }
  outbox_.insert(outbox_.end(), packet.begin(), packet.end());
  flush();
}

// asio reads writing_ until the write completes, so it must not change; packets sent meanwhile
// gather in outbox_. One write at a time also keeps packets from interleaving.
void Connection::flush() {
  if (writeInFlight_ || closed_ || outbox_.empty()) return;
  writing_.clear();
  writing_.swap(outbox_);
  writeInFlight_ = true;
  asio::async_write(socket_, asio::buffer(writing_),
                    [self = shared_from_this()](const asio::error_code& error, size_t) {
                      self->onWritten(error);
                    });
}

void Connection::onWritten(const asio::error_code& error) {
  writeInFlight_ = false;
  if (closed_) return;
  if (error) {
    close("write failed: " + error.message());
    return;
  }
  // Swapping with an empty temporary gives the memory back, where clear would keep the capacity.
  if (outbox_.empty()) {
    // An idle connection keeps no write buffer either.
    std::vector<std::uint8_t>().swap(writing_);
    std::vector<std::uint8_t>().swap(outbox_);
    return;
  }
  flush();
}

// closed_ is set first so that a nested close returns at once. Closing the socket cancels pending
// operations, whose handlers then see closed_ and stop. writing_ is left alone because a write may
// still refer to it.
void Connection::close(std::string_view reason) {
  if (closed_) return;
  closed_ = true;
  if (loggedIn_) {
    logLine("connection %llu closed: %.*s", ull(id_), static_cast<int>(reason.size()),
            reason.data());
  } else {
    SERVER_LOG_DEBUG("connection %llu closed: %.*s", ull(id_), static_cast<int>(reason.size()),
                     reason.data());
  }
  session_.detach();
  asio::error_code ignored;
  socket_.close(ignored);
  // The framing buffer may be in use right now (a packet handler closed its own connection);
  // it goes with the connection.
  outbox_.clear();
  server_.forget(id_);
}

}  // namespace server
