// Runs a hiredis asynchronous context on an asio loop: hiredis says when it wants to read
// or write its socket, and asio waits for the socket to be ready without ever blocking the
// loop's thread.
#pragma once

#include <asio/io_context.hpp>

struct redisAsyncContext;

namespace server::cluster {

// Hands the context's socket events to io. The adapter lives until hiredis cleans the
// context up (hiredis closes the socket; asio only watches it).
void attachRedisEvents(redisAsyncContext* context, asio::io_context& io);

}  // namespace server::cluster
