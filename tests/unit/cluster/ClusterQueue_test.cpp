// The one matchmaking queue of all instances, against a real Redis.
#include <latch>
#include <map>
#include <set>

#include "ClusterTestSupport.h"

namespace clustertest {
namespace {

using Outcome = ClusterQueue::Outcome;
using Type = Outcome::Type;

class ClusterQueueTest : public RedisTest {
 protected:
  static Outcome join(ClusterNode& node, std::int32_t player) {
    return node.ask<Outcome>([&node, player](auto done) { node.queue->join(player, done); });
  }
  static Outcome leave(ClusterNode& node, std::int32_t player) {
    return node.ask<Outcome>([&node, player](auto done) { node.queue->leave(player, done); });
  }
};

TEST_F(ClusterQueueTest, TwoHundredSearchersOverThreeInstancesAreEachMatchedOnce) {
  std::vector<std::unique_ptr<ClusterNode>> nodes;
  for (int i = 0; i < 3; ++i) nodes.push_back(std::make_unique<ClusterNode>(address()));
  for (auto& node : nodes) ASSERT_TRUE(eventually([&] { return node->registered(); }));

  constexpr int kSearchers = 200;
  std::mutex mutex;
  std::map<std::int32_t, Outcome> joined;
  // The three loops start joining at the same moment.
  std::latch go(3);
  for (int n = 0; n < 3; ++n) {
    ClusterNode& node = *nodes[static_cast<std::size_t>(n)];
    node.post([&node, n, &mutex, &joined, &go] {
      go.arrive_and_wait();
      for (std::int32_t player = 1 + n; player <= kSearchers; player += 3) {
        node.queue->join(player, [&mutex, &joined, player](const Outcome& outcome) {
          std::lock_guard lock(mutex);
          joined[player] = outcome;
        });
      }
    });
  }
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(mutex);
    return joined.size() == kSearchers;
  }));

  // Those still queued when their bot wait ends ask the queue: left (they play the bot) or
  // taken, and by whom.
  std::map<std::int32_t, std::int32_t> opponentOf;
  std::set<std::int32_t> bots;
  for (const auto& [player, outcome] : joined) {
    ASSERT_NE(outcome.type, Type::Unavailable) << player;
    Outcome final = outcome;
    if (outcome.type == Type::Queued) {
      final = leave(*nodes[static_cast<std::size_t>((player - 1) % 3)], player);
    }
    if (final.type == Type::Left) {
      bots.insert(player);
      continue;
    }
    ASSERT_EQ(final.type, Type::Matched) << player;
    EXPECT_NE(final.opponent, player);
    EXPECT_EQ(final.instance, nodes[static_cast<std::size_t>((final.opponent - 1) % 3)]->id());
    opponentOf[player] = final.opponent;
  }
  // Every pair is seen from both sides, so nobody is in two.
  for (const auto& [player, opponent] : opponentOf) {
    ASSERT_TRUE(opponentOf.count(opponent)) << player << " met " << opponent;
    EXPECT_EQ(opponentOf[opponent], player);
  }
  EXPECT_EQ(opponentOf.size() + bots.size(), static_cast<std::size_t>(kSearchers));
  // A searcher is only left alone while nobody else waits: at most one at a time.
  EXPECT_LE(bots.size(), 1u);
  // Each taken searcher's instance was told, through its channel.
  std::size_t told = 0;
  for (auto& node : nodes) {
    for (const ClusterMessage& m : node->received()) {
      EXPECT_EQ(m.kind, server::cluster::ClusterMessageKind::Matched);
      EXPECT_EQ(opponentOf[m.player], m.opponent);
      ++told;
    }
  }
  EXPECT_EQ(told, opponentOf.size() / 2);
}

TEST_F(ClusterQueueTest, NobodyMeetsHimselfAndLeavingSaysWhatBecameOfHim) {
  ClusterNode a(address()), b(address());
  ASSERT_TRUE(eventually([&] { return a.registered() && b.registered(); }));
  EXPECT_EQ(join(a, 7).type, Type::Queued);
  // Searching again, here or through another instance, is still one searcher.
  EXPECT_EQ(join(a, 7).type, Type::Queued);
  EXPECT_EQ(join(b, 7).type, Type::Queued);
  EXPECT_EQ(leave(a, 7).type, Type::Left);
  EXPECT_EQ(leave(a, 7).type, Type::Absent);

  EXPECT_EQ(join(a, 7).type, Type::Queued);
  const Outcome taken = join(b, 8);
  ASSERT_EQ(taken.type, Type::Matched);
  EXPECT_EQ(taken.opponent, 7);
  EXPECT_EQ(taken.instance, a.id());
  // 7's bot wait ends: he was taken by 8 on b, once.
  const Outcome left = leave(a, 7);
  ASSERT_EQ(left.type, Type::Matched);
  EXPECT_EQ(left.opponent, 8);
  EXPECT_EQ(left.instance, b.id());
  EXPECT_EQ(leave(a, 7).type, Type::Absent);
  EXPECT_EQ(leave(b, 8).type, Type::Absent);
}

TEST_F(ClusterQueueTest, ASearcherOfADeadInstanceIsPassedOver) {
  ClusterNode a(address());
  auto dead = std::make_unique<ClusterNode>(address(), 1000ms);
  ASSERT_TRUE(eventually([&] { return a.registered() && dead->registered(); }));
  EXPECT_EQ(join(*dead, 1).type, Type::Queued);
  dead->freeze();
  const std::string key = "korvel:instance:" + dead->id();
  ASSERT_TRUE(eventually([&] { return ask(redis_.port(), {"EXISTS", key}) == "0"; }, 3s));
  EXPECT_EQ(join(a, 2).type, Type::Queued);
  EXPECT_EQ(ask(redis_.port(), {"LLEN", "korvel:queue"}), "1");
  EXPECT_EQ(ask(redis_.port(), {"HGET", "korvel:queue:instances", "2"}), a.id());
}

TEST_F(ClusterQueueTest, UnavailableWhileRedisIsAwayAndMatchingAgainAfter) {
  ClusterNode a(address()), b(address());
  ASSERT_TRUE(eventually([&] { return a.registered() && b.registered(); }));
  redis_.stop();
  EXPECT_EQ(join(a, 1).type, Type::Unavailable);
  EXPECT_EQ(leave(a, 1).type, Type::Unavailable);
  ASSERT_TRUE(redis_.restart()) << redis_.log();
  // The restarted Redis knows neither the scripts nor the instances until their heartbeats.
  ASSERT_TRUE(eventually([&] { return a.registered() && b.registered(); }));
  EXPECT_EQ(join(a, 1).type, Type::Queued);
  const Outcome matched = join(b, 2);
  EXPECT_EQ(matched.type, Type::Matched);
  EXPECT_EQ(matched.opponent, 1);
}

}  // namespace
}  // namespace clustertest
