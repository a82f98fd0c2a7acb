/*
 * Checks how Writer builds a packet: a length word that counts itself, an optional message number,
 * then little-endian fields. Writes append until one would pass 2048 bytes; from then on the
 * writer stays failed and finish() returns nothing. The table tests start from a writer without a
 * number, so that only the length word stands before the bytes under test.
 */
#include "wire/Writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "wire/DigestText.h"
#include "wire/MsgNumbers.h"

namespace wire {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the finished bytes into a vector of its own, so a result taken before a later write can
// still be compared afterwards.
Bytes packet(Writer& w) {
  auto bytes = w.finish();
  return Bytes(bytes.begin(), bytes.end());
}

// A string of the given size made of 'x'.
std::string filler(std::size_t size) { return std::string(size, 'x'); }

TEST(WriterTest, SearchByPlayer25IsTwelveBytes) {
  // 12 = length 4, number 4 (0x1771 = 6001) and the player id 4.
  Writer w(msg::out::kSearchBattle);
  ASSERT_TRUE(w.writeInt(25));
  EXPECT_EQ(packet(w), (Bytes{0x0c, 0, 0, 0, 0x71, 0x17, 0, 0, 0x19, 0, 0, 0}));
}

TEST(WriterTest, EmptyWriterHoldsOnlyTheLengthWord) {
  Writer w;
  EXPECT_EQ(w.size(), 4u);
  EXPECT_EQ(packet(w), (Bytes{4, 0, 0, 0}));
}

// One write and the bytes it must append. The loop below puts the length word in front.
struct PrimitiveCase {
  const char* name;
  std::function<bool(Writer&)> write;
  Bytes expected;  // after the length word
};

TEST(WriterTest, PrimitivesAreLittleEndianAndExact) {
  const std::vector<PrimitiveCase> cases = {
      {"int 1", [](Writer& w) { return w.writeInt(1); }, {1, 0, 0, 0}},
      {"int -1", [](Writer& w) { return w.writeInt(-1); }, {0xff, 0xff, 0xff, 0xff}},
      {"int 0x12345678",
       [](Writer& w) { return w.writeInt(0x12345678); },
       {0x78, 0x56, 0x34, 0x12}},
      {"int min",
       [](Writer& w) { return w.writeInt(std::numeric_limits<std::int32_t>::min()); },
       {0, 0, 0, 0x80}},
      {"short -1", [](Writer& w) { return w.writeShort(-1); }, {0xff, 0xff}},
      {"short 0x1234", [](Writer& w) { return w.writeShort(0x1234); }, {0x34, 0x12}},
      {"short min",
       [](Writer& w) { return w.writeShort(std::numeric_limits<std::int16_t>::min()); },
       {0, 0x80}},
      {"empty string", [](Writer& w) { return w.writeString(""); }, {0, 0}},
      {"ascii string", [](Writer& w) { return w.writeString("ab"); }, {2, 0, 'a', 'b'}},
      {"utf-8 counts bytes",
       [](Writer& w) { return w.writeString("\xe5\xa5\xbd"); },
       {3, 0, 0xe5, 0xa5, 0xbd}},
      {"embedded zero",
       [](Writer& w) { return w.writeString(std::string("a\0b", 3)); },
       {3, 0, 'a', 0, 'b'}},
      {"md5 of empty text", [](Writer& w) { return w.writeMd5(""); },
       [] {
         // The digest goes out as a string: the length 32 as a short, then the lower-case hex
         // characters, 34 bytes in total.
         Bytes b{32, 0};
         for (char c : std::string("d41d8cd98f00b204e9800998ecf8427e")) b.push_back(c);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Writer w;
    ASSERT_TRUE(c.write(w));
    Bytes expected = c.expected;
    // One byte is enough for the length here, since the longest case is 4 + 34 = 38. An expected
    // value that takes the total past 255 would need more length bytes filled in.
    const auto size = static_cast<std::uint8_t>(4 + expected.size());
    expected.insert(expected.begin(), {size, 0, 0, 0});
    EXPECT_EQ(packet(w), expected);
  }
}

TEST(WriterTest, GroupSaveOfPlayer25IsExact) {
  const DeckPlace slate{7, 0, 3};
  Writer w(msg::out::kSendGroupSlate);
  // The results of these writes can be ignored because a failed writer refuses later writes too,
  // so the check on the last one covers them all.
  w.writeInt(25);
  w.writeShort(2);
  w.writeShort(1);
  w.writeShort(slate.slateId);
  w.writeShort(slate.row);
  w.writeShort(slate.column);
  // The digest text is built from the same player id, 2 and slate that were written above, so they
  // have to be changed together.
  ASSERT_TRUE(w.writeMd5(groupSaveDigestText(25, 2, {&slate, 1})));
  // 56 = length 4, number 4, id 4, five shorts 10, digest length 2 and 32 hex characters.
  Bytes expected = {56, 0, 0, 0, 0xb9, 0x0b, 0, 0, 25, 0, 0,  0,
                    2,  0, 1, 0, 7,    0,    0, 0, 3,  0, 32, 0};
  for (char c : std::string("69daed9a6fed468d5caa5610eefffafa")) expected.push_back(c);
  EXPECT_EQ(packet(w), expected);
}

TEST(WriterTest, MoveWithoutClaimsIsFourteenBytesAfterTheSenderId) {
  Writer w(msg::out::kSendBattle);
  w.writeInt(25);
  const std::size_t afterId = w.size();
  w.writeInt(31);    // opponent
  w.writeShort(12);  // slate
  w.writeShort(4);   // row
  w.writeShort(5);   // column
  w.writeShort(0);   // no claims
  w.writeShort(0);   // nothing recycled
  // One int and five shorts: 4 + 5 * 2 = 14. With length, number and sender id in front, the
  // packet is 12 + 14 = 26 bytes.
  EXPECT_EQ(w.size() - afterId, 14u);
  EXPECT_EQ(packet(w).size(), 26u);
}

TEST(WriterTest, FinishIsRepeatableAndFollowsLaterWrites) {
  Writer w(6005);
  w.writeInt(25);
  const Bytes first = packet(w);
  EXPECT_EQ(packet(w), first);
  w.writeShort(9);
  const Bytes longer = packet(w);
  ASSERT_EQ(longer.size(), 14u);
  EXPECT_EQ(longer[0], 14);
  // Skips the length word, which must change from 12 to 14; the number and the id behind it must
  // stay as they were.
  EXPECT_EQ(Bytes(longer.begin() + 4, longer.begin() + 12), Bytes(first.begin() + 4, first.end()));
}

struct CapCase {
  const char* name;
  std::size_t startSize;  // the packet is filled to this size first
  std::function<bool(Writer&)> write;
  bool fits;
};

// The packet may grow to exactly 2048 bytes and not one byte further.
TEST(WriterTest, RefusesAnythingPast2048Bytes) {
  // The pairs sit one byte apart around the limit. An md5 takes 34 bytes, so 2014 + 34 = 2048 fits
  // and 2015 does not. The 40000-byte string is also more than a signed short can count (32767).
  const std::vector<CapCase> cases = {
      {"int to the brim", 2044, [](Writer& w) { return w.writeInt(7); }, true},
      {"int one over", 2045, [](Writer& w) { return w.writeInt(7); }, false},
      {"short to the brim", 2046, [](Writer& w) { return w.writeShort(7); }, true},
      {"short one over", 2047, [](Writer& w) { return w.writeShort(7); }, false},
      {"empty string to the brim", 2046, [](Writer& w) { return w.writeString(""); }, true},
      {"empty string one over", 2047, [](Writer& w) { return w.writeString(""); }, false},
      {"string to the brim", 6, [](Writer& w) { return w.writeString(filler(2040)); }, true},
      {"string one over", 6, [](Writer& w) { return w.writeString(filler(2041)); }, false},
      {"md5 to the brim", 2014, [](Writer& w) { return w.writeMd5("x"); }, true},
      {"md5 one over", 2015, [](Writer& w) { return w.writeMd5("x"); }, false},
      {"string beyond a short count", 6, [](Writer& w) { return w.writeString(filler(40000)); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Writer w;
    // The length word takes 4 bytes and the string's own length 2, so startSize - 6 characters
    // fill the packet exactly. A startSize below 6 would wrap around, as the type is unsigned.
    ASSERT_TRUE(w.writeString(filler(c.startSize - 6)));
    ASSERT_EQ(w.size(), c.startSize);
    EXPECT_EQ(c.write(w), c.fits);
    EXPECT_EQ(w.failed(), !c.fits);
    if (c.fits) {
      EXPECT_EQ(packet(w).size(), w.size());
    } else {
      EXPECT_EQ(w.size(), c.startSize) << "a refused write must write nothing";
      EXPECT_TRUE(w.finish().empty());
    }
  }
}

TEST(WriterTest, StaysFailedSoNoPacketLacksAField) {
  Writer w;
  // 4 + 2 + 2040 = 2046 bytes, which leaves room for a short but not for an int.
  w.writeString(filler(2040));
  ASSERT_FALSE(w.writeInt(1));
  const std::size_t size = w.size();
  EXPECT_FALSE(w.writeShort(1)) << "two bytes would still fit, but a field is already missing";
  EXPECT_FALSE(w.writeString(""));
  EXPECT_EQ(w.size(), size);
  EXPECT_TRUE(w.finish().empty());
}

}  // namespace
}  // namespace wire
