// The connection to Redis: answers on the loop, Unavailable at once while Redis is away,
// one log line when it goes and one when it is back, and subscriptions that survive.
#include <signal.h>

#include "ClusterTestSupport.h"

namespace clustertest {
namespace {

using Clock = std::chrono::steady_clock;

class RedisConnectionTest : public RedisTest {
 protected:
  RedisReply send(ClusterNode& node, std::vector<std::string> words) {
    return node.ask<RedisReply>([&node, words](auto done) { node.redis->command(words, done); });
  }
};

TEST_F(RedisConnectionTest, AnswersBinaryWordsInOrderOnTheLoop) {
  ClusterNode node(address());
  ASSERT_TRUE(eventually([&] { return node.ready(); }));
  const std::string bytes("a\0b\r\n c", 7);
  EXPECT_EQ(send(node, {"SET", "k", bytes}).type, RedisReply::Type::Status);
  const RedisReply got = send(node, {"GET", "k"});
  EXPECT_EQ(got.type, RedisReply::Type::String);
  EXPECT_EQ(got.text, bytes);
  EXPECT_EQ(send(node, {"GET", "missing"}).type, RedisReply::Type::Nil);
  EXPECT_TRUE(send(node, {"NOSUCHCOMMAND"}).error());

  // A hundred increments sent at once are answered one by one, in the order sent.
  const std::vector<std::int64_t> seen = node.ask<std::vector<std::int64_t>>([&node](auto done) {
    auto values = std::make_shared<std::vector<std::int64_t>>();
    for (int i = 0; i < 100; ++i) {
      node.redis->command({"INCR", "n"}, [values, done](const RedisReply& reply) {
        values->push_back(reply.integer);
        if (values->size() == 100) done(*values);
      });
    }
  });
  ASSERT_EQ(seen.size(), 100u);
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], static_cast<std::int64_t>(i + 1));
}

TEST_F(RedisConnectionTest, RedisStoppedAndStartedAgainIsSaidOnceEachWay) {
  testing::internal::CaptureStderr();
  {
    ClusterNode node(address());
    ASSERT_TRUE(eventually([&] { return node.ready(); }));
    redis_.stop();
    ASSERT_TRUE(eventually([&] { return !node.ready(); }));
    // While Redis is away every command is refused at once, not after a timeout.
    for (int i = 0; i < 20; ++i) {
      const auto start = Clock::now();
      EXPECT_TRUE(send(node, {"PING"}).unavailable());
      EXPECT_LT(Clock::now() - start, 200ms);
    }
    // Several retries go by before it returns.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(redis_.restart()) << redis_.log();
    ASSERT_TRUE(eventually([&] { return node.ready(); }));
    EXPECT_EQ(send(node, {"PING"}).text, "PONG");
  }
  const std::string log = testing::internal::GetCapturedStderr();
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  const std::string where = "Redis at " + address().text();
  EXPECT_EQ(count("cluster: " + where + " unavailable"), 1u) << log;
  EXPECT_EQ(count("cluster: " + where + " is back"), 1u) << log;
  EXPECT_EQ(count("cluster channel: " + where + " unavailable"), 1u) << log;
  EXPECT_EQ(count("cluster channel: " + where + " is back"), 1u) << log;
}

TEST_F(RedisConnectionTest, ARedisThatStopsAnsweringIsDroppedAndMadeAgain) {
  ClusterNode node(address());
  ASSERT_TRUE(eventually([&] { return node.ready(); }));
  ASSERT_EQ(::kill(redis_.pid(), SIGSTOP), 0);
  // The command timeout is three seconds: the owed answer is given up, not waited for forever.
  const auto start = Clock::now();
  EXPECT_TRUE(send(node, {"PING"}).unavailable());
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_TRUE(send(node, {"PING"}).unavailable());
  ASSERT_EQ(::kill(redis_.pid(), SIGCONT), 0);
  ASSERT_TRUE(eventually([&] { return node.ready(); }));
  EXPECT_EQ(send(node, {"PING"}).text, "PONG");
}

TEST_F(RedisConnectionTest, AHostNameIsLookedUpOffTheLoop) {
  ClusterNode byName(RedisAddress{"localhost", redis_.port()});
  ASSERT_TRUE(eventually([&] { return byName.ready(); }));
  EXPECT_EQ(send(byName, {"PING"}).text, "PONG");
}

TEST_F(RedisConnectionTest, ConnectingToNothingIsUnavailableUntilRedisComes) {
  const RedisAddress where = address();
  redis_.stop();
  ClusterNode node(where);
  EXPECT_TRUE(send(node, {"PING"}).unavailable());
  ASSERT_TRUE(redis_.restart()) << redis_.log();
  ASSERT_TRUE(eventually([&] { return node.ready(); }));
  EXPECT_EQ(send(node, {"PING"}).text, "PONG");
}

}  // namespace
}  // namespace clustertest
