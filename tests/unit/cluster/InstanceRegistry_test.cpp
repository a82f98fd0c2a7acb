// An instance's expiring entry in Redis, against a real Redis.
#include "ClusterTestSupport.h"

namespace clustertest {
namespace {

class InstanceRegistryTest : public RedisTest {
 protected:
  std::string entry(const std::string& id) {
    return ask(redis_.port(), {"GET", "korvel:instance:" + id});
  }
};

TEST_F(InstanceRegistryTest, TheHeartbeatKeepsTheEntryAndADeadInstanceDropsOut) {
  testing::internal::CaptureStderr();
  ClusterNode node(address(), 1500ms);
  ASSERT_TRUE(eventually([&] { return entry(node.id()) == "test instance"; }));
  // Well past the time to live, the heartbeat has kept it.
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(entry(node.id()), "test instance");
  const long long ttl = std::stoll(ask(redis_.port(), {"PTTL", "korvel:instance:" + node.id()}));
  EXPECT_GT(ttl, 0);
  EXPECT_LE(ttl, 1500);
  const std::optional<bool> alive =
      node.ask<std::optional<bool>>([&node](auto done) { node.registry->alive(node.id(), done); });
  EXPECT_EQ(alive, std::optional<bool>(true));
  const std::optional<bool> other =
      node.ask<std::optional<bool>>([&node](auto done) { node.registry->alive("feed", done); });
  EXPECT_EQ(other, std::optional<bool>(false));

  // Killed: no heartbeat, nothing cleaned up; the entry is gone within its time to live.
  const auto killed = std::chrono::steady_clock::now();
  node.freeze();
  ASSERT_TRUE(eventually([&] { return entry(node.id()) == "(nil)"; }, 3s));
  EXPECT_LT(std::chrono::steady_clock::now() - killed, 2s);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("registered in Redis"), log.rfind("registered in Redis")) << log;
  EXPECT_NE(
      log.find("cluster: instance " + node.id() + " registered in Redis at " + address().text()),
      std::string::npos)
      << log;
}

TEST_F(InstanceRegistryTest, ACleanStopLeavesAtOnce) {
  ClusterNode node(address(), 60s);
  ASSERT_TRUE(eventually([&] { return entry(node.id()) == "test instance"; }));
  node.run([&] { node.registry.reset(); });
  EXPECT_TRUE(eventually([&] { return entry(node.id()) == "(nil)"; }, 1s));
}

TEST_F(InstanceRegistryTest, ARestartedRedisHasTheEntryAgain) {
  ClusterNode node(address(), 60s);
  ASSERT_TRUE(eventually([&] { return entry(node.id()) == "test instance"; }));
  redis_.stop();
  ASSERT_TRUE(redis_.restart()) << redis_.log();
  // Registered on reconnection, not only at the next heartbeat twenty seconds away.
  EXPECT_TRUE(eventually([&] { return entry(node.id()) == "test instance"; }, 5s));
  const std::optional<bool> unknown = [&] {
    redis_.stop();
    return node.ask<std::optional<bool>>(
        [&node](auto done) { node.registry->alive(node.id(), done); });
  }();
  EXPECT_EQ(unknown, std::nullopt);
}

}  // namespace
}  // namespace clustertest
