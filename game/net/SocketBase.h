// The small socket operations under SocketClient, and the lock that guards closing and
// replacing its socket.
#pragma once

#include <mutex>

class SocketBase {
 public:
  // Closes a descriptor (0 and below are left alone).
  void closeConnect(int fd);
  // True when a socket call's result reports an error.
  bool error(int value) const { return value < 0; }

 protected:
  SocketBase() = default;
  ~SocketBase() = default;

  std::mutex mutex;
};
