/*
 * Acts as the server end of a TCP connection on the loopback address, holding one client at a
 * time. Listening comes first, then accept, after which bytes or whole packets are exchanged.
 * Waits go through poll with a time limit, so a silent client makes a call fail rather than hang.
 * Numbers are written and read low byte first.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {
namespace {

// Never below 0, because poll takes a negative timeout as no limit.
int remainingMs(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::chrono::steady_clock::time_point after(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::duration<double>(seconds));
}

}  // namespace

LoopbackPeer::LoopbackPeer(bool listen) {
  if (listen) startListening();
}

LoopbackPeer::~LoopbackPeer() {
  closeClient();
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool LoopbackPeer::startListening(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Set before bind, so a port with connections still winding down can be taken again.
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 4) != 0) {
    return false;
  }
  // With port 0 the kernel picks a free port, and the real number is read back here.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

bool LoopbackPeer::accept(double seconds) {
  pollfd p{listenFd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(seconds * 1000)) != 1) return false;
  // The former client is dropped only once a new one is waiting; a timeout leaves it connected.
  closeClient();
  clientFd_ = ::accept(listenFd_, nullptr, nullptr);
  return clientFd_ >= 0;
}

void LoopbackPeer::closeClient() {
  if (clientFd_ >= 0) ::close(clientFd_);
  clientFd_ = -1;
}

// Gives exactly size bytes or nothing. One deadline covers all the pieces, and bytes taken before
// a failure are lost to later reads.
std::optional<std::vector<uint8_t>> LoopbackPeer::read(std::size_t size, double seconds) {
  std::vector<uint8_t> out(size);
  std::size_t got = 0;
  auto deadline = after(seconds);
  while (got < size) {
    pollfd p{clientFd_, POLLIN, 0};
    if (::poll(&p, 1, remainingMs(deadline)) != 1) return std::nullopt;
    ssize_t n = ::recv(clientFd_, out.data() + got, size - got, 0);
    // 0 means the client closed its end, a negative value an error.
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return out;
}

std::optional<std::vector<uint8_t>> LoopbackPeer::readPacket(double seconds) {
  auto head = read(4, seconds);
  if (!head) return std::nullopt;
  int32_t length = intAt(*head, 0);
  // The length counts itself and the number, so 8 is a packet with an empty body. For a length of
  // 20, 16 bytes follow the 4 already read.
  if (length < 8 || length > 2048) return std::nullopt;
  // This read gets the full time again, so the call can last nearly twice seconds.
  auto rest = read(static_cast<std::size_t>(length) - 4, seconds);
  if (!rest) return std::nullopt;
  head->insert(head->end(), rest->begin(), rest->end());
  return head;
}

bool LoopbackPeer::write(const std::vector<uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error return instead of a SIGPIPE that would end the process.
    ssize_t n = ::send(clientFd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool LoopbackPeer::quietFor(double seconds) {
  pollfd p{clientFd_, POLLIN, 0};
  // Poll returns 0 only when the time runs out. A closing client makes the socket readable too, so
  // it does not count as quiet.
  return ::poll(&p, 1, static_cast<int>(seconds * 1000)) == 0;
}

bool LoopbackPeer::clientClosed(double seconds) {
  auto deadline = after(seconds);
  for (;;) {
    pollfd p{clientFd_, POLLIN, 0};
    if (::poll(&p, 1, remainingMs(deadline)) != 1) return false;
    char skipped[512];
    // Data sent before the close is read and thrown away, since the end shows only after it.
    if (::recv(clientFd_, skipped, sizeof skipped, 0) <= 0) return true;  // end or reset
  }
}

std::vector<uint8_t> LoopbackPeer::packet(int32_t number, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  // A body of 3 bytes gives a length of 11, the form readPacket expects.
  putInt(out, static_cast<int32_t>(8 + body.size()));
  putInt(out, number);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void LoopbackPeer::putInt(std::vector<uint8_t>& out, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  // 258 becomes the bytes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void LoopbackPeer::putShort(std::vector<uint8_t>& out, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

// The 16-bit prefix counts bytes, not characters, and no terminator follows.
void LoopbackPeer::putString(std::vector<uint8_t>& out, const std::string& s) {
  putShort(out, static_cast<int16_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// The caller must make sure that four bytes exist from o on. They are widened to unsigned before
// shifting, so a high top byte does not overflow a signed int.
int32_t LoopbackPeer::intAt(const std::vector<uint8_t>& b, std::size_t o) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[o]) | (static_cast<uint32_t>(b[o + 1]) << 8) |
                              (static_cast<uint32_t>(b[o + 2]) << 16) |
                              (static_cast<uint32_t>(b[o + 3]) << 24));
}

int16_t LoopbackPeer::shortAt(const std::vector<uint8_t>& b, std::size_t o) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[o] | (b[o + 1] << 8)));
}

}  // namespace testsupport
