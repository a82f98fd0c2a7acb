/*
 * Closes sockets, keeping 0 (standard input) and -1 away from close().
 */
#include "net/SocketBase.h"

#include <unistd.h>

void SocketBase::closeConnect(int fd) {
  if (fd > 0) ::close(fd);
}
