/*
 * Checks how a byte stream is cut into packets and pings, first for a single four-byte head, then
 * for whole streams. The helpers build packets with a correct length word, and Collector gathers
 * what the assembler delivers. The fixture holds one stream and the packets expected from it; the
 * tests feed that stream in different pieces, or put a bad length among its packets. A bad length
 * ends the stream for good, so each case starts with a fresh Collector.
 */
#include "wire/FrameAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "wire/FrameHead.h"

namespace wire {
namespace {

using Bytes = std::vector<std::uint8_t>;

// As wide as a length word, so the first four bytes settle what follows. Read as a little-endian
// length it would be 0x676e6970, far beyond the largest packet, so no valid length is mistaken for
// a ping.
const Bytes kPingChunk = {'p', 'i', 'n', 'g'};

Bytes littleEndian(std::int32_t value) {
  // Shifting the unsigned value gives a negative number its two's complement bytes: -1 becomes
  // four times 0xff.
  const auto u = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// A whole packet: length word, number, then a body of the given size.
Bytes packetOf(std::int32_t number, std::size_t bodySize) {
  // The length counts its own four bytes and the number's four, so a body of 4 bytes gives 12.
  Bytes bytes = littleEndian(static_cast<std::int32_t>(8 + bodySize));
  const Bytes n = littleEndian(number);
  bytes.insert(bytes.end(), n.begin(), n.end());
  // Multiples of 7, cut to a byte, repeat only after 256 bytes, so a lost or shifted byte shows up
  // in the comparison.
  for (std::size_t i = 0; i < bodySize; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  return bytes;
}

Bytes join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The assembler delivers packets from the number on, so expected packets lose their length word.
Bytes withoutLength(const Bytes& packet) { return Bytes(packet.begin() + 4, packet.end()); }

// Gathers delivered packets across several feeds. Pings do not arrive here; the assembler only
// counts them.
struct Collector {
  FrameAssembler assembler;
  std::vector<Bytes> packets;

  bool feed(const Bytes& chunk) {
    return assembler.feed(chunk, [this](std::span<const std::uint8_t> p) {
      // Copies the bytes, so later comparisons do not depend on how long the span stays valid.
      packets.emplace_back(p.begin(), p.end());
    });
  }
};

TEST(FrameHeadTest, TellsPingsPacketsAndBadLengths) {
  using Kind = FrameHead::Kind;
  struct Case {
    const char* name;
    Bytes head;
    Kind kind;
    std::int32_t length;
  };
  // Lengths from 8 to 2048 are packets. The other heads must keep the value read: "PING" gives
  // 0x474e4950, its bytes taken in little-endian order.
  const std::vector<Case> cases = {
      {"ping", kPingChunk, Kind::kPing, 0},
      {"search of 12 bytes", {0x0c, 0, 0, 0}, Kind::kPacket, 12},
      {"empty body", littleEndian(8), Kind::kPacket, 8},
      {"largest packet", littleEndian(2048), Kind::kPacket, 2048},
      {"no room for a number", littleEndian(7), Kind::kBadLength, 7},
      {"length word only", littleEndian(4), Kind::kBadLength, 4},
      {"zero", littleEndian(0), Kind::kBadLength, 0},
      {"negative", littleEndian(-1), Kind::kBadLength, -1},
      {"one past the largest", littleEndian(2049), Kind::kBadLength, 2049},
      {"int max", littleEndian(std::numeric_limits<std::int32_t>::max()), Kind::kBadLength,
       std::numeric_limits<std::int32_t>::max()},
      {"int min", littleEndian(std::numeric_limits<std::int32_t>::min()), Kind::kBadLength,
       std::numeric_limits<std::int32_t>::min()},
      {"upper-case PING", {'P', 'I', 'N', 'G'}, Kind::kBadLength, 0x474e4950},
      {"big-endian 12", {0, 0, 0, 0x0c}, Kind::kBadLength, 0x0c000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixed-size span needs exactly four bytes, so every head in the table must have four.
    const FrameHead head = parseHead(std::span<const std::uint8_t, 4>(c.head.data(), 4));
    EXPECT_EQ(head.kind, c.kind);
    EXPECT_EQ(head.length, c.length);
  }
}

// Packets of every size class with pings between, larger together than the assembler's buffer.
class FrameStreamTest : public ::testing::Test {
 protected:
  const Bytes search = packetOf(6001, 4);
  const Bytes empty = packetOf(2011, 0);
  const Bytes largest = packetOf(6008, 2040);
  const Bytes small = packetOf(6010, 3);
  // Built from the members above, so it must stay declared after them. Its size is 12 + 8 + 2048 +
  // 11 for the packets and 16 for four pings: 2095 bytes.
  const Bytes stream =
      join({search, kPingChunk, empty, kPingChunk, kPingChunk, largest, small, kPingChunk});
  const std::vector<Bytes> expected = {withoutLength(search), withoutLength(empty),
                                       withoutLength(largest), withoutLength(small)};

  // Feeds the stream in chunks of the given sizes (the last one repeated) and checks the result.
  void feedInChunks(const std::vector<std::size_t>& sizes) {
    Collector c;
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
      // The inner min repeats the last size, the outer one cuts the final chunk to what is left.
      // Sizes 11, 1, 2050, 7 give 11, 1, 2050, four times 7, then 5.
      const std::size_t size = std::min(sizes[std::min(i, sizes.size() - 1)], stream.size() - at);
      ASSERT_TRUE(c.feed(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                               stream.begin() + static_cast<std::ptrdiff_t>(at + size))));
      at += size;
    }
    EXPECT_EQ(c.packets, expected);
    EXPECT_EQ(c.assembler.pings(), 4u);
    EXPECT_EQ(c.assembler.pending(), 0u);
  }
};

TEST_F(FrameStreamTest, SameResultHoweverChunked) {
  ASSERT_GT(stream.size(), kMaxPacketSize);
  // The mixed list stops one byte short of the 12-byte search packet and then brings that byte
  // alone. Size 4095 exceeds the stream and so feeds it whole.
  const std::vector<std::vector<std::size_t>> chunkings = {
      {stream.size()}, {1}, {2}, {3}, {5}, {4095}, {2047}, {2048}, {2049}, {11, 1, 2050, 7},
  };
  for (const auto& sizes : chunkings) {
    SCOPED_TRACE("first chunk " + std::to_string(sizes[0]));
    feedInChunks(sizes);
  }
}

TEST_F(FrameStreamTest, SplitAtEveryPoint) {
  // Both ends are included, so an empty chunk comes once first and once last and must be accepted.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    Collector c;
    ASSERT_TRUE(c.feed(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(split))));
    ASSERT_TRUE(c.feed(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(split), stream.end())));
    ASSERT_EQ(c.packets, expected);
    ASSERT_EQ(c.assembler.pings(), 4u);
  }
}

TEST_F(FrameStreamTest, HoldsAnIncompletePacketUntilItsLastByte) {
  Collector c;
  ASSERT_TRUE(c.feed(Bytes(search.begin(), search.end() - 1)));
  EXPECT_TRUE(c.packets.empty());
  EXPECT_EQ(c.assembler.pending(), search.size() - 1);
  ASSERT_TRUE(c.feed(Bytes(search.end() - 1, search.end())));
  EXPECT_EQ(c.packets, std::vector<Bytes>{withoutLength(search)});
  EXPECT_EQ(c.assembler.pending(), 0u);
}

TEST_F(FrameStreamTest, BadLengthIsFatalAndDeliversNothingAfterIt) {
  const std::vector<Bytes> badHeads = {
      littleEndian(0),     littleEndian(4),  littleEndian(7),
      littleEndian(2049),  littleEndian(-1), littleEndian(std::numeric_limits<std::int32_t>::min()),
      {'p', 'i', 'n', 'G'}};
  for (const auto& bad : badHeads) {
    Collector c;
    // One good packet stands on each side of the bad head: the first is still delivered by the
    // call that returns false, the second is not.
    const Bytes poisoned = join({search, kPingChunk, bad, small});
    EXPECT_FALSE(c.feed(poisoned));
    EXPECT_TRUE(c.assembler.failed());
    EXPECT_EQ(c.packets, std::vector<Bytes>{withoutLength(search)});
    EXPECT_FALSE(c.feed(small)) << "the stream stays refused";
    EXPECT_EQ(c.packets.size(), 1u);
    EXPECT_EQ(c.assembler.pending(), 0u);
  }
}

TEST_F(FrameStreamTest, BadLengthSplitAcrossChunks) {
  Collector c;
  // 5000 is 0x1388, so the first chunk ends with 0x88 0x13. Two bytes cannot be judged yet, and
  // that feed must succeed.
  const Bytes bad = littleEndian(5000);
  ASSERT_TRUE(c.feed(join({small, Bytes(bad.begin(), bad.begin() + 2)})));
  EXPECT_FALSE(c.feed(join({Bytes(bad.begin() + 2, bad.end()), small})));
  EXPECT_EQ(c.assembler.badLength(), 5000);
  EXPECT_EQ(c.packets, std::vector<Bytes>{withoutLength(small)});
}

}  // namespace
}  // namespace wire
