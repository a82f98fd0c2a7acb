// What the cluster's tests share: a fixture with a throwaway redis-server (skipped, saying
// so, where none is installed), one instance's cluster parts on a loop thread of their own,
// a plain blocking question to Redis for checking what it holds, and waiting for a
// condition.
#pragma once

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RedisProcess.h"
#include "cluster/ClusterQueue.h"
#include "cluster/InstanceChannel.h"
#include "cluster/InstanceRegistry.h"
#include "cluster/Presence.h"
#include "cluster/RedisConnection.h"

namespace clustertest {

using namespace std::chrono_literals;
using server::cluster::ClusterMessage;
using server::cluster::ClusterQueue;
using server::cluster::InstanceChannel;
using server::cluster::InstanceRegistry;
using server::cluster::Presence;
using server::cluster::RedisAddress;
using server::cluster::RedisConnection;
using server::cluster::RedisReply;

class RedisTest : public testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::RedisProcess::binary().empty()) {
      GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it): skipped";
    }
    ASSERT_TRUE(redis_.start()) << redis_.log();
  }

  RedisAddress address() const { return RedisAddress{"127.0.0.1", redis_.port()}; }

  testsupport::RedisProcess redis_;
};

// Polls until condition holds or timeout passes; whether it held.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// One blocking command on a connection of its own: the reply's text, its number as text,
// "(nil)", "(error) ..." or "(unavailable)".
inline std::string ask(std::uint16_t port, const std::vector<std::string>& words) {
  redisContext* context = redisConnect("127.0.0.1", port);
  if (!context || context->err) {
    if (context) redisFree(context);
    return "(unavailable)";
  }
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const std::string& word : words) {
    argv.push_back(word.data());
    lengths.push_back(word.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
  std::string text = "(unavailable)";
  if (reply) {
    if (reply->type == REDIS_REPLY_INTEGER) text = std::to_string(reply->integer);
    if (reply->type == REDIS_REPLY_NIL) text = "(nil)";
    if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS) {
      text.assign(reply->str, reply->len);
    }
    if (reply->type == REDIS_REPLY_ERROR) text = "(error) " + std::string(reply->str, reply->len);
    freeReplyObject(reply);
  }
  redisFree(context);
  return text;
}

// The cluster parts of one instance, living on their own loop thread as on a server's event
// thread. Messages to it are kept in received().
class ClusterNode {
 public:
  explicit ClusterNode(const RedisAddress& address, std::chrono::milliseconds timeToLive = 1500ms,
                       std::string id = server::cluster::makeInstanceId())
      : work_(asio::make_work_guard(io_)) {
    thread_ = std::thread([this] { io_.run(); });
    run([&] {
      redis = std::make_unique<RedisConnection>(io_, address, "cluster");
      channel = std::make_unique<InstanceChannel>(io_, *redis, id, [this](const ClusterMessage& m) {
        std::lock_guard lock(mutex_);
        received_.push_back(m);
      });
      registry = std::make_unique<InstanceRegistry>(io_, *redis, id, "test instance", timeToLive);
      presence = std::make_unique<Presence>(*redis, *channel);
      queue = std::make_unique<ClusterQueue>(*redis, *channel);
      redis->start();
      channel->start();
      registry->start();
    });
  }

  ~ClusterNode() {
    if (thread_.joinable()) run([this] { destroyParts(); });
    freeze();
    destroyParts();
  }

  // Runs f on the loop thread later.
  template <typename F>
  void post(F f) {
    asio::post(io_, std::move(f));
  }

  // Runs f on the loop thread and waits for it.
  template <typename F>
  void run(F f) {
    std::promise<void> done;
    asio::post(io_, [&] {
      f();
      done.set_value();
    });
    done.get_future().wait();
  }

  // Runs an asynchronous call of the parts on the loop thread and waits (up to 10 s) for the
  // answer it hands its callback.
  template <typename Answer, typename F>
  Answer ask(F call) {
    auto answer = std::make_shared<std::promise<Answer>>();
    std::future<Answer> future = answer->get_future();
    asio::post(io_, [call, answer] { call([answer](const Answer& a) { answer->set_value(a); }); });
    if (future.wait_for(10s) != std::future_status::ready) {
      ADD_FAILURE() << "no answer within 10 s";
      return Answer{};
    }
    return future.get();
  }

  bool ready() {
    bool up = false;
    run([&] { up = redis->available() && channel->listening(); });
    return up;
  }

  // Ready, and its entry is in Redis (asked on a connection of the test's own).
  bool registered() {
    return ready() &&
           clustertest::ask(redis->address().port, {"EXISTS", "korvel:instance:" + id()}) == "1";
  }

  // The loop stops dead, as in a killed instance: no heartbeat, nothing cleaned up.
  void freeze() {
    if (!thread_.joinable()) return;
    io_.stop();
    thread_.join();
  }

  std::vector<ClusterMessage> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  const std::string& id() const { return channel->id(); }

  std::unique_ptr<RedisConnection> redis;
  std::unique_ptr<InstanceChannel> channel;
  std::unique_ptr<InstanceRegistry> registry;
  std::unique_ptr<Presence> presence;
  std::unique_ptr<ClusterQueue> queue;

 private:
  void destroyParts() {
    queue.reset();
    presence.reset();
    registry.reset();
    channel.reset();
    redis.reset();
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<ClusterMessage> received_;
};

}  // namespace clustertest
