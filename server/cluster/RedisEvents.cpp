#include "cluster/RedisEvents.h"

#include <hiredis/async.h>

#include <asio/posix/stream_descriptor.hpp>
#include <memory>

namespace server::cluster {
namespace {

struct SocketWatch {
  SocketWatch(asio::io_context& io, int fd) : socket(io, fd) {}

  asio::posix::stream_descriptor socket;
  // Null once hiredis has cleaned the context up: a wait that ends later does nothing.
  redisAsyncContext* context = nullptr;
  bool wantRead = false, wantWrite = false;
  bool readWaiting = false, writeWaiting = false;
};

using Watch = std::shared_ptr<SocketWatch>;

void waitRead(const Watch& watch) {
  if (watch->readWaiting || !watch->wantRead || !watch->context) return;
  watch->readWaiting = true;
  watch->socket.async_wait(asio::posix::stream_descriptor::wait_read,
                           [watch](const asio::error_code& error) {
                             watch->readWaiting = false;
                             if (error || !watch->context || !watch->wantRead) return;
                             redisAsyncHandleRead(watch->context);
                             waitRead(watch);
                           });
}

void waitWrite(const Watch& watch) {
  if (watch->writeWaiting || !watch->wantWrite || !watch->context) return;
  watch->writeWaiting = true;
  watch->socket.async_wait(asio::posix::stream_descriptor::wait_write,
                           [watch](const asio::error_code& error) {
                             watch->writeWaiting = false;
                             if (error || !watch->context || !watch->wantWrite) return;
                             redisAsyncHandleWrite(watch->context);
                             waitWrite(watch);
                           });
}

Watch& watchOf(void* data) { return *static_cast<Watch*>(data); }

void addRead(void* data) {
  watchOf(data)->wantRead = true;
  waitRead(watchOf(data));
}

void delRead(void* data) { watchOf(data)->wantRead = false; }

void addWrite(void* data) {
  watchOf(data)->wantWrite = true;
  waitWrite(watchOf(data));
}

void delWrite(void* data) { watchOf(data)->wantWrite = false; }

void cleanup(void* data) {
  Watch* holder = static_cast<Watch*>(data);
  Watch watch = *holder;
  delete holder;
  watch->context = nullptr;
  watch->wantRead = watch->wantWrite = false;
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
