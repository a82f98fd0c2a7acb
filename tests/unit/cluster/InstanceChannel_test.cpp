// Messages between instances over their channels, against a real Redis.
#include "ClusterTestSupport.h"

namespace clustertest {
namespace {

using server::cluster::ClusterMessageKind;

class InstanceChannelTest : public RedisTest {
 protected:
  // Blocks until the channel reports whether the message was delivered. With no report within 10
  // s, ask() records a test failure and returns false. The message and the target id are captured
  // by copy, so a call that runs after that wait still has them.
  static bool send(ClusterNode& from, const std::string& to, ClusterMessage message) {
    return from.ask<bool>(
        [&from, to, message](auto done) { from.channel->send(to, message, done); });
  }
};

TEST_F(InstanceChannelTest, ABattlesMessagesReachTheRoomInOrderAndItsAnswersComeBackInOrder) {
  // b holds the room; a forwards its player's messages and relays each answer back.
  ClusterNode a(address()), b(address());
  ASSERT_TRUE(eventually([&] { return a.ready() && b.ready(); }));
  constexpr std::uint32_t kMessages = 1000;
  // All sends are queued from one handler on a's loop, so their order is fixed before any answer
  // can come back.
  a.run([&] {
    for (std::uint32_t i = 1; i <= kMessages; ++i) {
      ClusterMessage move;
      move.kind = ClusterMessageKind::ToRoom;
      move.player = 3;
      move.room = 77;
      move.sequence = i;
      // Length and fill both vary with i: 299 gives 299 bytes, 300 gives an empty packet, and 256
      // gives 256 zero bytes because the char wraps.
      move.packet = std::string(i % 300, static_cast<char>(i));
      a.channel->send(b.id(), move);
    }
  });
  ASSERT_TRUE(eventually([&] { return b.received().size() == kMessages; }));
  // The room answers each message in the order received.
  const std::vector<ClusterMessage> atRoom = b.received();
  b.run([&] {
    // Reading atRoom by reference is fine here because run() waits for the handler to finish.
    for (const ClusterMessage& move : atRoom) {
      ClusterMessage answer = move;
      answer.kind = ClusterMessageKind::FromRoom;
      answer.packet = "answer to " + std::to_string(move.sequence);
      // The move never had from set by this test; the address to answer comes from what arrived
      // with it.
      b.channel->send(move.from, answer);
    }
  });
  ASSERT_TRUE(eventually([&] { return a.received().size() == kMessages; }));
  const std::vector<ClusterMessage> back = a.received();
  for (std::uint32_t i = 0; i < kMessages; ++i) {
    // Index i must hold sequence i + 1. The assertion stops at the first gap or swap instead of
    // reporting every later message as well.
    ASSERT_EQ(atRoom[i].sequence, i + 1);
    EXPECT_EQ(atRoom[i].from, a.id());
    EXPECT_EQ(atRoom[i].room, 77);
    EXPECT_EQ(atRoom[i].packet, std::string((i + 1) % 300, static_cast<char>(i + 1)));
    ASSERT_EQ(back[i].sequence, i + 1);
    EXPECT_EQ(back[i].kind, ClusterMessageKind::FromRoom);
    EXPECT_EQ(back[i].player, 3);
    EXPECT_EQ(back[i].packet, "answer to " + std::to_string(i + 1));
  }
}

TEST_F(InstanceChannelTest, APushToAnInstanceThatIsGoneIsNotDelivered) {
  ClusterNode a(address());
  ClusterNode b(address());
  // Redis keeps no published message for later subscribers, so b must be listening before anything
  // is sent to it.
  ASSERT_TRUE(eventually([&] { return a.ready() && b.ready(); }));
  ClusterMessage push;
  push.kind = ClusterMessageKind::Push;
  push.player = 11;
  push.packet = std::string("\x10\x00\x00\x00mail dot", 12);
  EXPECT_TRUE(send(a, b.id(), push));
  ASSERT_TRUE(eventually([&] { return b.received().size() == 1; }));
  EXPECT_EQ(b.received()[0].packet, push.packet);
  // No node in this test has this id, so the send has no listener to reach.
  EXPECT_FALSE(send(a, "0000000000000000", push));
}

TEST_F(InstanceChannelTest, MalformedBytesOnTheChannelAreRefusedAndTheChannelGoesOn) {
  // Capturing starts before the node exists and ends only after the good message has arrived, so
  // the refusal falls in between.
  testing::internal::CaptureStderr();
  ClusterNode b(address());
  ASSERT_TRUE(eventually([&] { return b.ready(); }));
  const std::string channel = "korvel:to:" + b.id();
  // The "1" is the number of subscribers PUBLISH reached: the bad bytes did get to b.
  EXPECT_EQ(ask(redis_.port(), {"PUBLISH", channel, "not a message"}), "1");
  ClusterMessage good;
  good.kind = ClusterMessageKind::Push;
  good.player = 1;
  good.from = "someone";
  EXPECT_EQ(ask(redis_.port(), {"PUBLISH", channel, server::cluster::encodeClusterMessage(good)}),
            "1");
  // The good message was published second on the same channel, so its arrival means the 13 bytes
  // of "not a message" were already dealt with. A count of 1 shows they were not passed on.
  ASSERT_TRUE(eventually([&] { return b.received().size() == 1; }));
  EXPECT_EQ(b.received()[0], good);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("refused a malformed message of 13 bytes"), std::string::npos) << log;
}

TEST_F(InstanceChannelTest, TheChannelListensAgainAfterRedisComesBack) {
  ClusterNode a(address());
  ClusterNode b(address());
  ASSERT_TRUE(eventually([&] { return a.ready() && b.ready(); }));
  redis_.stop();
  ClusterMessage push;
  push.kind = ClusterMessageKind::Push;
  push.player = 2;
  // With Redis stopped the send must still answer, and answer false, rather than leave the caller
  // waiting.
  EXPECT_FALSE(send(a, b.id(), push));
  ASSERT_TRUE(redis_.restart()) << redis_.log();
  // Both sides have to recover: a needs its connection to publish, b its subscription to receive.
  ASSERT_TRUE(eventually([&] { return a.ready() && b.ready(); }));
  EXPECT_TRUE(send(a, b.id(), push));
  ASSERT_TRUE(eventually([&] { return b.received().size() == 1; }));
}

}  // namespace
}  // namespace clustertest
