// Which instance holds which player, against a real Redis.
#include "ClusterTestSupport.h"

namespace clustertest {
namespace {

using server::cluster::ClusterMessageKind;
using Where = Presence::Where;

class PresenceTest : public RedisTest {
 protected:
  static Where claim(ClusterNode& node, std::int32_t player) {
    return node.ask<Where>([&node, player](auto done) { node.presence->claim(player, done); });
  }
  static Where lookup(ClusterNode& node, std::int32_t player) {
    return node.ask<Where>([&node, player](auto done) { node.presence->lookup(player, done); });
  }
  static bool release(ClusterNode& node, std::int32_t player) {
    return node.ask<bool>([&node, player](auto done) { node.presence->release(player, done); });
  }
};

TEST_F(PresenceTest, ALoginElsewhereMovesThePlayerAndClosesHisOlderConnection) {
  ClusterNode a(address()), b(address());
  ASSERT_TRUE(eventually([&] { return a.registered() && b.registered(); }));
  Where where = claim(a, 42);
  EXPECT_TRUE(where.known);
  EXPECT_EQ(where.instance, "");
  EXPECT_EQ(lookup(b, 42).instance, a.id());
  // Logging in again on the same instance is handled there: nobody else is told.
  EXPECT_EQ(claim(a, 42).instance, "");

  where = claim(b, 42);
  EXPECT_EQ(where.instance, a.id());
  ASSERT_TRUE(eventually([&] { return a.received().size() == 1; }));
  const ClusterMessage close = a.received()[0];
  EXPECT_EQ(close.kind, ClusterMessageKind::CloseOlder);
  EXPECT_EQ(close.player, 42);
  EXPECT_EQ(close.from, b.id());
  EXPECT_EQ(lookup(a, 42).instance, b.id());

  // The older connection closing on a leaves b's entry alone; b's own close clears it.
  EXPECT_FALSE(release(a, 42));
  EXPECT_EQ(lookup(a, 42).instance, b.id());
  EXPECT_TRUE(release(b, 42));
  where = lookup(a, 42);
  EXPECT_TRUE(where.known);
  EXPECT_EQ(where.instance, "");
  EXPECT_TRUE(b.received().empty());
}

TEST_F(PresenceTest, ThePlayersOfADeadInstanceAreNowhereOnceItExpires) {
  ClusterNode a(address());
  ClusterNode dead(address(), 1000ms);
  ASSERT_TRUE(eventually([&] { return a.registered() && dead.registered(); }));
  claim(dead, 5);
  EXPECT_EQ(lookup(a, 5).instance, dead.id());
  dead.freeze();
  EXPECT_TRUE(eventually([&] { return lookup(a, 5).instance.empty(); }, 3s));
  // Logging in on a after that needs no one closed.
  EXPECT_EQ(claim(a, 5).instance, "");
  EXPECT_EQ(lookup(a, 5).instance, a.id());
}

TEST_F(PresenceTest, UnknownWhileRedisIsAway) {
  ClusterNode a(address());
  ASSERT_TRUE(eventually([&] { return a.registered(); }));
  claim(a, 9);
  redis_.stop();
  EXPECT_FALSE(lookup(a, 9).known);
  EXPECT_FALSE(claim(a, 9).known);
  ASSERT_TRUE(redis_.restart()) << redis_.log();
  ASSERT_TRUE(eventually([&] { return a.registered(); }));
  EXPECT_TRUE(claim(a, 9).known);
  EXPECT_EQ(lookup(a, 9).instance, a.id());
}

}  // namespace
}  // namespace clustertest
