// The server's connection to the cluster's Redis, on the event thread's own asio loop: a
// command never blocks the loop, its answer comes back to a callback on that loop.
//
// Redis going away is not an error of the caller's: the connection says so once in the log,
// tries again (100 ms, doubling up to 2 s) and says when Redis is back. While it is down,
// every command is answered Unavailable at once (posted, never inside the call), as are the
// commands whose answers were still owed. An answer that does not come within the command
// timeout counts as Redis gone: the connection is dropped and made again.
//
// A connection used for SUBSCRIBE carries nothing else (Redis allows only subscriptions on
// it); its subscriptions are made again on every reconnect.
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cluster/RedisAddress.h"
#include "cluster/RedisReply.h"

struct redisAsyncContext;
struct redisReply;

namespace server::cluster {

class RedisConnection {
 public:
  using Callback = std::function<void(const RedisReply&)>;
  using MessageHandler = std::function<void(std::string_view payload)>;

  // name tells the log lines of two connections apart ("cluster", "cluster channel").
  RedisConnection(asio::io_context& io, RedisAddress address, std::string name,
                  std::chrono::milliseconds commandTimeout = std::chrono::seconds(3));
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Starts connecting; commands before the first connection are answered Unavailable.
  void start();
  bool available() const { return state_ == State::Up; }

  // Sends one command, each argument one binary-safe word. done may be empty.
  void command(std::vector<std::string> args, Callback done = {});

  // Every payload published on channel from now on goes to handler, across reconnects.
  void subscribe(const std::string& channel, MessageHandler handler);

  // Called on the loop each time the connection is made (again), before any other command
  // may find it available: what must be in Redis is put there again.
  void onConnected(std::function<void()> handler) { connected_.push_back(std::move(handler)); }

  const RedisAddress& address() const { return address_; }

 private:
  enum class State { Idle, Connecting, Up, Waiting };

  void connect();
  void connectTo(const std::string& ip);
  void connectDone();
  void lost(const char* reason);
  void drop(const char* reason);
  void retryLater();
  void checkDeadlines();
  void answer(std::uint64_t id, const RedisReply& reply);
  void sendSubscription(const std::string& channel);
  void message(redisReply* reply);

  static void onConnect(const redisAsyncContext* context, int status);
  static void onDisconnect(const redisAsyncContext* context, int status);
  static void onHello(redisAsyncContext* context, void* reply, void* privdata);
  static void onReply(redisAsyncContext* context, void* reply, void* privdata);
  static void onMessage(redisAsyncContext* context, void* reply, void* privdata);

  struct Pending {
    Callback done;
    std::chrono::steady_clock::time_point deadline;
  };

  asio::io_context& io_;
  RedisAddress address_;
  std::string name_;
  std::chrono::milliseconds commandTimeout_;
  redisAsyncContext* context_ = nullptr;
  State state_ = State::Idle;
  // Said once per outage: "lost"/"cannot reach" when it starts, "back" when it ends.
  bool outageLogged_ = false;
  bool closing_ = false;
  std::chrono::milliseconds retryDelay_;
  std::chrono::steady_clock::time_point connectDeadline_;
  asio::ip::tcp::resolver resolver_;
  asio::steady_timer retryTimer_;
  asio::steady_timer deadlineTimer_;
  std::uint64_t nextId_ = 1;
  // Answers owed, oldest first (Redis answers in order).
  std::map<std::uint64_t, Pending> pending_;
  std::unordered_map<std::string, MessageHandler> subscriptions_;
  std::vector<std::function<void()>> connected_;
  // Expires with the connection: a timer's wait that ends afterwards does nothing.
  std::shared_ptr<bool> alive_;
};

}  // namespace server::cluster
