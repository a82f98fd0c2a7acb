/*
 * Sends raw bytes or finished packets over a blocking socket and collects whole incoming packets
 * in an inbox. All reading goes through pump(), which waits for data, feeds one chunk to the frame
 * assembler and records in peerClosed_ that the stream has ended. The receiving methods call it in
 * a loop against a fixed deadline, so a trickle of data cannot stretch the timeout.
 */
#include "WireClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "wire/Reader.h"

namespace testsupport {

std::int32_t numberOf(std::span<const std::uint8_t> packet) {
  wire::Reader reader(packet);
  std::int32_t number = 0;
  reader.readInt(number);
  return number;
}

WireClient::~WireClient() { close(); }

bool WireClient::connect(std::uint16_t port) {
  close();
  peerClosed_ = false;
  // Half a frame or an unread packet from the earlier connection must not mix with the new stream.
  frames_ = wire::FrameAssembler();
  inbox_.clear();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close();
    return false;
  }
  // Small packets go out at once instead of waiting for earlier ones to be acknowledged.
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

void WireClient::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void WireClient::reset() {
  if (fd_ < 0) return;
  // Lingering switched on with zero seconds makes close() drop unsent data and send a reset.
  linger abort{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close();
}

bool WireClient::sendBytes(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool WireClient::send(wire::Writer& packet) {
  std::span<const std::uint8_t> bytes = packet.finish();
  return !bytes.empty() && sendBytes(bytes);
}

// True means the connection is still usable, not that a packet came: a timeout or half a frame
// also gives true.
bool WireClient::pump(std::chrono::milliseconds timeout) {
  if (fd_ < 0 || peerClosed_) return false;
  pollfd waiting{fd_, POLLIN, 0};
  const int ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return true;
  std::uint8_t buffer[4096];
  const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    peerClosed_ = true;
    return false;
  }
  const bool framed =
      frames_.feed({buffer, static_cast<size_t>(n)}, [this](std::span<const std::uint8_t> packet) {
        inbox_.emplace_back(packet.begin(), packet.end());
      });
  // After broken framing the stream cannot be followed further, so it counts as ended although the
  // socket is still open.
  if (!framed) peerClosed_ = true;
  return framed;
}

std::optional<Packet> WireClient::receive(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (inbox_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !pump(left)) break;
  }
  // Packets that arrived before the connection ended are still handed out.
  if (inbox_.empty()) return std::nullopt;
  Packet packet = std::move(inbox_.front());
  inbox_.pop_front();
  return packet;
}

// Skipped packets are lost: with 5, 7 and 9 waiting, asking for 9 drops 5 and 7. A zero timeout
// gives nothing, even with a match in the inbox.
std::optional<Packet> WireClient::receiveNumber(std::int32_t number,
                                                std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    std::optional<Packet> packet = receive(left);
    if (!packet) return std::nullopt;
    if (numberOf(*packet) == number) return packet;
  }
}

bool WireClient::waitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!peerClosed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pump(left);
    // Emptied each round, so a server that keeps sending does not pile up packets here.
    inbox_.clear();
  }
  return true;
}

}  // namespace testsupport
