// The bytes one instance sends another.
#include "cluster/ClusterMessage.h"

#include <gtest/gtest.h>

namespace {

using server::cluster::ClusterMessage;
using server::cluster::ClusterMessageKind;
using server::cluster::decodeClusterMessage;
using server::cluster::encodeClusterMessage;

// Values sit where a careless encoding would lose them: a negative player, a sequence above the
// signed 32-bit range, and a packet that begins with a zero byte. The explicit length 10 keeps
// that packet whole, since a plain C string would end at its first byte.
ClusterMessage sample() {
  ClusterMessage message;
  message.kind = ClusterMessageKind::FromRoom;
  message.from = "0123456789abcdef";
  message.player = -5;
  message.opponent = 2'000'000'000;
  message.room = 31;
  message.sequence = 4'000'000'000u;
  message.packet = std::string("\x00\x01\xff packet", 10);
  return message;
}

TEST(ClusterMessage, ReadsBackWhatWasWrittenOfEveryKind) {
  for (auto kind :
       {ClusterMessageKind::Push, ClusterMessageKind::CloseOlder, ClusterMessageKind::ToRoom,
        ClusterMessageKind::FromRoom, ClusterMessageKind::Matched}) {
    ClusterMessage message = sample();
    message.kind = kind;
    EXPECT_EQ(decodeClusterMessage(encodeClusterMessage(message)), message);
  }
  // The largest packet the protocol allows, and then some.
  ClusterMessage big = sample();
  big.packet.assign(32767, 'x');
  EXPECT_EQ(decodeClusterMessage(encodeClusterMessage(big)), big);
}

TEST(ClusterMessage, RefusesAnythingButOneWholeMessage) {
  const std::string bytes = encodeClusterMessage(sample());
  // Runs from the empty string up to one byte short, so a cut inside any field is tried.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(decodeClusterMessage(bytes.substr(0, size))) << "cut at " << size;
  }
  EXPECT_FALSE(decodeClusterMessage(bytes + "x"));
  std::string otherVersion = bytes;
  otherVersion[0] = 2;
  EXPECT_FALSE(decodeClusterMessage(otherVersion));
  // '\xff' also tries a kind byte that is negative where char is signed.
  for (char kind : {'\0', '\x06', '\xff'}) {
    std::string unknown = bytes;
    unknown[1] = kind;
    EXPECT_FALSE(decodeClusterMessage(unknown));
  }
  // A packet count that runs past the end, and a negative one.
  std::string longer = bytes;
  // The sample's packet is the last 10 bytes, so size() - 11 is the byte just before it, in the
  // count. Changing the packet's length in sample() moves these offsets.
  longer[longer.size() - 11] = '\x7f';
  EXPECT_FALSE(decodeClusterMessage(longer));
  std::string negative = bytes;
  negative[negative.size() - 11] = '\xff';
  negative[negative.size() - 12] = '\xff';
  EXPECT_FALSE(decodeClusterMessage(negative));
}

}  // namespace
