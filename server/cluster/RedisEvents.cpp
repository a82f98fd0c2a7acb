#include "cluster/RedisEvents.h"

#include <hiredis/async.h>

#include <asio/posix/stream_descriptor.hpp>
#include <memory>

namespace server::cluster {
namespace {

// One direction of the socket: whether hiredis wants it, and whether asio waits on it now.
struct Direction {
  bool wanted = false;
  bool waiting = false;
};

struct SocketWatch {
  SocketWatch(asio::io_context& io, int fd) : socket(io, fd) {}

  asio::posix::stream_descriptor socket;
  // Null once hiredis has cleaned the context up: a wait that ends later does nothing.
  redisAsyncContext* context = nullptr;
  Direction read, write;
};

using Watch = std::shared_ptr<SocketWatch>;

// Waits until the socket is ready in one direction, hands that to hiredis, and waits again
// while hiredis still wants it.
void waitFor(const Watch& watch, bool writing) {
  Direction& direction = writing ? watch->write : watch->read;
  if (direction.waiting || !direction.wanted || !watch->context) return;
  direction.waiting = true;
  watch->socket.async_wait(writing ? asio::posix::stream_descriptor::wait_write
                                   : asio::posix::stream_descriptor::wait_read,
                           [watch, writing](const asio::error_code& error) {
                             Direction& ready = writing ? watch->write : watch->read;
                             ready.waiting = false;
                             if (error || !watch->context || !ready.wanted) return;
                             if (writing) {
                               redisAsyncHandleWrite(watch->context);
                             } else {
                               redisAsyncHandleRead(watch->context);
                             }
                             waitFor(watch, writing);
                           });
}

Watch& watchOf(void* data) { return *static_cast<Watch*>(data); }

void addRead(void* data) {
  watchOf(data)->read.wanted = true;
  waitFor(watchOf(data), false);
}

void delRead(void* data) { watchOf(data)->read.wanted = false; }

void addWrite(void* data) {
  watchOf(data)->write.wanted = true;
  waitFor(watchOf(data), true);
}

void delWrite(void* data) { watchOf(data)->write.wanted = false; }

void cleanup(void* data) {
  Watch* holder = static_cast<Watch*>(data);
  Watch watch = *holder;
  delete holder;
  watch->context = nullptr;
  watch->read.wanted = watch->write.wanted = false;
  // hiredis closes the socket itself: asio lets go of it without closing, and a wait still
  // pending ends as aborted.
  asio::error_code ignored;
  watch->socket.cancel(ignored);
  watch->socket.release();
}

}  // namespace

void attachRedisEvents(redisAsyncContext* context, asio::io_context& io) {
  auto* holder = new Watch(std::make_shared<SocketWatch>(io, context->c.fd));
  (*holder)->context = context;
  context->ev.data = holder;
  context->ev.addRead = addRead;
  context->ev.delRead = delRead;
  context->ev.addWrite = addWrite;
  context->ev.delWrite = delWrite;
  context->ev.cleanup = cleanup;
}

}  // namespace server::cluster
