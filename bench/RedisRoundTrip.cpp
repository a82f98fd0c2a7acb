// One Redis round trip through the server's connection (hiredis's asynchronous API on the
// asio loop) against the same PING through hiredis's blocking API on the same Redis, which
// is as fast as a client can ask; and many commands in flight at once against that same
// blocking one-at-a-time figure. Run with a Release build:
//   build/release/bench/korvel_bench_redis [round trips]
#include <hiredis/hiredis.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "RedisProcess.h"
#include "cluster/RedisConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
using server::cluster::RedisConnection;
using server::cluster::RedisReply;

double microsecondsEach(Clock::duration total, int count) {
  return std::chrono::duration<double, std::micro>(total).count() / count;
}

double blockingRoundTrip(std::uint16_t port, int count) {
  redisContext* context = redisConnect("127.0.0.1", port);
  if (!context || context->err) return 0;
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) freeReplyObject(redisCommand(context, "PING"));
  const auto took = Clock::now() - start;
  redisFree(context);
  return microsecondsEach(took, count);
}

// One command at a time (the next sent from the answer of the last), or all at once.
double loopRoundTrip(std::uint16_t port, int count, bool allAtOnce) {
  asio::io_context io;
  RedisConnection redis(io, {"127.0.0.1", port}, "bench");
  redis.start();
  while (!redis.available()) io.run_one_for(std::chrono::milliseconds(10));
  int answered = 0;
  Clock::time_point start = Clock::now(), end{};
  std::function<void(const RedisReply&)> next = [&](const RedisReply& reply) {
    if (reply.text != "PONG") std::abort();
    if (++answered == count) {
      end = Clock::now();
    } else if (!allAtOnce) {
      redis.command({"PING"}, next);
    }
  };
  for (int i = 0; i < (allAtOnce ? count : 1); ++i) redis.command({"PING"}, next);
  while (answered < count) io.run_one();
  return microsecondsEach(end - start, count);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
  testsupport::RedisProcess redis;
  if (count <= 0 || !redis.start()) {
    std::fprintf(stderr, "no redis-server could be started (scripts/setup installs it)\n");
    return 1;
  }
  const double blocking = blockingRoundTrip(redis.port(), count);
  const double loop = loopRoundTrip(redis.port(), count, false);
  const double inFlight = loopRoundTrip(redis.port(), count, true);
  std::printf("PING round trip, %d each, one Redis on loopback\n", count);
  std::printf("  hiredis blocking (baseline)     %8.2f us\n", blocking);
  std::printf("  server connection, one by one   %8.2f us   %.2fx the baseline\n", loop,
              loop / blocking);
  std::printf("  server connection, all at once  %8.2f us   %.2fx the baseline\n", inFlight,
              inFlight / blocking);
  return 0;
}
