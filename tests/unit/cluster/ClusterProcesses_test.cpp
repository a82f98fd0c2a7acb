// The test support's throwaway redis-server and HAProxy, against the real programs.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <set>
#include <thread>

#include "ClusterTestSupport.h"
#include "HaproxyProcess.h"
#include "RedisProcess.h"

namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;
using clustertest::ask;
using clustertest::eventually;

TEST(RedisProcess, ServesOnLoopbackKeepsNothingAndStartsAgainOnItsPort) {
  testsupport::RedisProcess redis;
  if (redis.binary().empty()) GTEST_SKIP() << "redis-server is not installed: skipped";
  ASSERT_TRUE(redis.start()) << redis.log();
  EXPECT_EQ(redis.url(), "redis://127.0.0.1:" + std::to_string(redis.port()));
  EXPECT_EQ(ask(redis.port(), {"SET", "k", "v"}), "OK");
  EXPECT_EQ(ask(redis.port(), {"CONFIG", "GET", "bind"}), "(unavailable)");  // an array
  EXPECT_EQ(ask(redis.port(), {"DBSIZE"}), "1");
  redis.stop();
  EXPECT_EQ(ask(redis.port(), {"PING"}), "(unavailable)");
  ASSERT_TRUE(redis.restart()) << redis.log();
  EXPECT_EQ(ask(redis.port(), {"PING"}), "PONG");
  // No snapshot, no append-only file: the restarted Redis is empty.
  EXPECT_EQ(ask(redis.port(), {"GET", "k"}), "(nil)");
}

// A backend that answers every connection with its name and closes it.
class NamedBackend {
 public:
  explicit NamedBackend(std::string name)
      : name_(std::move(name)),
        acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~NamedBackend() { stop(); }

  std::uint16_t port() const { return port_; }
  // Stops accepting: connections are refused from now on.
  void stop() {
    asio::post(io_, [this] { acceptor_.close(); });
    if (thread_.joinable()) thread_.join();
  }

 private:
  void accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
      if (error) return;
      asio::error_code ignored;
      asio::write(socket, asio::buffer(name_), ignored);
      accept();
    });
  }

  std::string name_;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::uint16_t port_ = acceptor_.local_endpoint().port();
  std::thread thread_;
};

// What the backend behind port said, read to the end of the connection.
std::string answerThrough(std::uint16_t port) {
  asio::io_context io;
  tcp::socket socket(io);
  asio::error_code error;
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
  if (error) return "(refused)";
  // A connection left hanging fails the test rather than stopping it.
  const timeval wait{5, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string text;
  asio::read(socket, asio::dynamic_buffer(text), error);
  return text;
}

TEST(HaproxyProcess, SpreadsConnectionsOverHealthyBackendsOnly) {
  testsupport::HaproxyProcess haproxy;
  if (haproxy.binary().empty()) GTEST_SKIP() << "haproxy is not installed: skipped";
  NamedBackend first("first"), second("second");
  ASSERT_TRUE(haproxy.start({first.port(), second.port()})) << haproxy.log();
  // Both backends pass their health checks and take turns.
  ASSERT_TRUE(eventually([&] {
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) seen.insert(answerThrough(haproxy.port()));
    return seen == std::set<std::string>{"first", "second"};
  })) << haproxy.log();
  second.stop();
  // The failed checks take the second out: every connection lands on the first.
  ASSERT_TRUE(eventually([&] {
    for (int i = 0; i < 6; ++i) {
      if (answerThrough(haproxy.port()) != "first") return false;
    }
    return true;
  })) << haproxy.log();
  EXPECT_NE(haproxy.log().find("instance1 is DOWN"), std::string::npos) << haproxy.log();
}

}  // namespace
