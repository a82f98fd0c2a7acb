#include "LoopbackCrowd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

int connectFrom(int host, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(0x7f000000u | static_cast<std::uint32_t>(host));
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool raiseDescriptorLimit(std::size_t needed) {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return false;
  files.rlim_cur = files.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &files) != 0) return false;
  return files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= needed;
}

LoopbackCrowd::LoopbackCrowd(std::uint16_t port, int connections, int hosts,
                             std::chrono::milliseconds round)
    : port_(port), hosts_(hosts), round_(round) {
  for (int i = 0; i < connections; ++i) {
    slots_.push_back(connectFrom(hostOf(slots_.size()), port_));
    open_ += slots_.back() >= 0;
  }
  thread_ = std::thread([this] { run(); });
}

LoopbackCrowd::~LoopbackCrowd() {
  stop_ = true;
  thread_.join();
  for (int fd : slots_) {
    if (fd >= 0) ::close(fd);
  }
}

void LoopbackCrowd::run() {
  static constexpr char kHead[] = "POST /pay/notify HTTP/1.1\r\nHost: x\r\n";
  for (std::size_t round = 0; !stop_; ++round) {
    int open = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      char probe = 0;
      const bool gone = slots_[i] >= 0 && ::recv(slots_[i], &probe, 1, MSG_DONTWAIT) == 0;
      if (gone || slots_[i] < 0) {
        if (slots_[i] >= 0) ::close(slots_[i]);
        slots_[i] = connectFrom(hostOf(i), port_);
        reopened_ += slots_[i] >= 0;
      }
      if (slots_[i] >= 0 && i % 2 == 0) {
        ::send(slots_[i], kHead + round % (sizeof kHead - 1), 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      }
      open += slots_[i] >= 0;
    }
    open_ = open;
    const auto next = std::chrono::steady_clock::now() + round_;
    while (!stop_ && std::chrono::steady_clock::now() < next) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

}  // namespace testsupport
