/*
 * Relays TCP bytes on one background thread, which polls a wake pipe, the listening socket and
 * both ends of each link. The test's thread changes the same descriptors and link list under
 * mutex_, then writes to the pipe so that the poll returns early. The poll runs without the lock,
 * so a generation counter tells the relay thread when what it polled has been closed meanwhile.
 * start() must come before cut() and restore().
 */
#include "LoopbackProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The longest the relay thread sleeps before it looks at stopping_ and the descriptors again, even
// without a wake byte.
constexpr int kPollMilliseconds = 50;

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

// Leaves -1 behind, so a second call does nothing and poll() skips the entry.
void closeFd(int& fd) {
  if (fd < 0) return;
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  fd = -1;
}

}  // namespace

// The thread is joined before any descriptor is closed; otherwise it could still poll or read one
// of them.
LoopbackProxy::~LoopbackProxy() {
  stopping_ = true;
  wake();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  closeLinks();
  closeFd(listenFd_);
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

bool LoopbackProxy::start(std::uint16_t target) {
  int pipeFds[2];
  // Non-blocking matters at both ends: run() reads the pipe until it is empty, and wake() must not
  // hang on a full one.
  if (thread_.joinable() || ::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  target_ = target;
  if (!listenOn(0)) return false;
  thread_ = std::thread([this] { run(); });
  return true;
}

bool LoopbackProxy::listenOn(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Lets restore() bind the old port while connections from before the cut still linger in
  // TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr = loopback(port);
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  listenFd_ = fd;
  // For port 0 the system chose the number; keeping it here is what lets restore() ask for the
  // same one.
  port_ = ntohs(addr.sin_port);
  return true;
}

void LoopbackProxy::setTarget(std::uint16_t target) {
  std::lock_guard<std::mutex> lock(mutex_);
  target_ = target;
}

void LoopbackProxy::cut() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLinks();
    closeFd(listenFd_);
    // A closed descriptor's number may soon belong to a new socket, so old poll results must not
    // be applied to it.
    ++generation_;
  }
  wake();
}

bool LoopbackProxy::restore() {
  if (!listenOn(port_)) return false;
  wake();
  return true;
}

int LoopbackProxy::links() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(links_.size());
}

// The caller holds mutex_.
void LoopbackProxy::closeLinks() {
  for (Link& link : links_) {
    closeFd(link.client);
    closeFd(link.server);
  }
  links_.clear();
}

void LoopbackProxy::wake() {
  if (wakeWrite_ < 0) return;
  const char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
}

void LoopbackProxy::run() {
  while (!stopping_) {
    std::vector<pollfd> polled;
    std::uint64_t generation = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      generation = generation_;
      polled.push_back({wakeRead_, POLLIN, 0});
      polled.push_back({listenFd_, POLLIN, 0});  // a negative descriptor is skipped
      for (const Link& link : links_) {
        polled.push_back({link.client, POLLIN, 0});
        polled.push_back({link.server, POLLIN, 0});
      }
    }
    if (::poll(polled.data(), polled.size(), kPollMilliseconds) <= 0) continue;
    if (polled[0].revents != 0) {
      char drain[64];
      while (::read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation != generation_) continue;  // cut meanwhile: those descriptors are gone
    if (polled[1].revents != 0) acceptOne();
    // Links accepted just now were not polled; the ones polled come first, in order.
    std::vector<Link> kept;
    for (std::size_t i = 0; i < links_.size(); ++i) {
      Link& link = links_[i];
      // Entries 0 and 1 are the pipe and the listener, so link 1 has entries 4 and 5. With two
      // links polled there are 6 entries; a link accepted just now has i = 2, at = 6, and waits
      // for the next round.
      const std::size_t at = 2 + 2 * i;
      bool alive = true;
      if (at + 1 < polled.size()) {
        if (polled[at].revents != 0) {
          // Swallowing affects this direction only: the server's bytes still reach the client.
          alive = swallowing_ ? drop(link.client) : pass(link.client, link.server);
        }
        if (alive && polled[at + 1].revents != 0) alive = pass(link.server, link.client);
      }
      if (alive) {
        kept.push_back(link);
      } else {
        closeFd(link.client);
        closeFd(link.server);
      }
    }
    links_.swap(kept);
  }
}

// Runs with mutex_ held and appends at the end, which keeps the polled links at their indexes.
void LoopbackProxy::acceptOne() {
  int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = loopback(target_);
  if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // Nobody serves behind the relay: the client is closed, as a refused connection would be.
    closeFd(server);
    closeFd(client);
    return;
  }
  links_.push_back({client, server});
}

bool LoopbackProxy::drop(int from) {
  char chunk[4096];
  return ::recv(from, chunk, sizeof chunk, 0) > 0;
}

bool LoopbackProxy::pass(int from, int to) {
  char chunk[4096];
  const ssize_t n = ::recv(from, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  for (ssize_t sent = 0; sent < n;) {
    // May take only part of the chunk, hence the loop. MSG_NOSIGNAL turns a closed peer into an
    // error instead of a SIGPIPE that would end the test process.
    const ssize_t m = ::send(to, chunk + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
    if (m <= 0) return false;
    sent += m;
  }
  return true;
}

}  // namespace testsupport
