/*
 * Checks that Reader returns what the bytes say, and that it refuses short or miscounted data
 * without touching the output or moving its position. The first tests take one primitive at a
 * time, partly against Writer. The later ones encode a Sample with nested lists, damage the bytes
 * by cutting, overwriting a count or flipping a bit, and decode them again. A failed reader stays
 * failed, and decode builds on that by checking for failure late.
 */
#include "wire/Reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "wire/Writer.h"

namespace wire {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ReaderTest, ReadsPrimitivesInOrder) {
  // In order: the int 0x12345678, the shorts -1 and -32768, a string of count 3 with its three
  // bytes, a string of count 0, and the int -1. Together 19 bytes, all of which must be used up.
  const Bytes bytes = {0x78, 0x56, 0x34, 0x12, 0xff, 0xff, 0x00, 0x80, 3,   0,
                       0xe5, 0xa5, 0xbd, 0,    0,    0xff, 0xff, 0xff, 0xff};
  Reader r(bytes);
  std::int32_t i = 0;
  std::int16_t minusOne = 0;
  std::int16_t lowest = 0;
  std::string text;
  // Starts out filled, so the test sees that reading a zero count clears old content.
  std::string empty = "stale";
  std::int32_t minusOneInt = 0;
  ASSERT_TRUE(r.readInt(i));
  ASSERT_TRUE(r.readShort(minusOne));
  ASSERT_TRUE(r.readShort(lowest));
  ASSERT_TRUE(r.readString(text));
  ASSERT_TRUE(r.readString(empty));
  ASSERT_TRUE(r.readInt(minusOneInt));
  EXPECT_EQ(i, 0x12345678);
  EXPECT_EQ(minusOne, -1);
  EXPECT_EQ(lowest, std::numeric_limits<std::int16_t>::min());
  EXPECT_EQ(text, "\xe5\xa5\xbd");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(minusOneInt, -1);
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_FALSE(r.failed());
}

TEST(ReaderTest, ReadsBackWhatTheWriterWrote) {
  const std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min()};
  const std::vector<std::int16_t> shorts = {0, 1, -1, std::numeric_limits<std::int16_t>::max(),
                                            std::numeric_limits<std::int16_t>::min()};
  const std::vector<std::string> texts = {"", "a", std::string(300, 'z'), "\xe6\x9c\x8b"};
  Writer w;
  for (auto v : ints) w.writeInt(v);
  for (auto v : shorts) w.writeShort(v);
  for (const auto& v : texts) w.writeString(v);
  const auto packet = w.finish();
  // Skips the length word. This writer was given no number, so the first int follows directly.
  Reader r(packet.subspan(4));
  for (auto v : ints) {
    std::int32_t got = 0;
    ASSERT_TRUE(r.readInt(got));
    EXPECT_EQ(got, v);
  }
  for (auto v : shorts) {
    std::int16_t got = 0;
    ASSERT_TRUE(r.readShort(got));
    EXPECT_EQ(got, v);
  }
  for (const auto& v : texts) {
    std::string got;
    ASSERT_TRUE(r.readString(got));
    EXPECT_EQ(got, v);
  }
  EXPECT_EQ(r.remaining(), 0u);
}

// Each primitive on every shorter length: refused, output and cursor untouched, then sticky.
TEST(ReaderTest, RefusesShortData) {
  enum class Kind { kInt, kShort, kString };
  struct Case {
    const char* name;
    Kind kind;
    Bytes whole;
  };
  const std::vector<Case> cases = {
      {"int", Kind::kInt, {1, 2, 3, 4}},
      {"short", Kind::kShort, {1, 2}},
      {"string", Kind::kString, {3, 0, 'a', 'b', 'c'}},
  };
  for (const auto& c : cases) {
    // Stops before the whole size, so every length tried is too short.
    for (std::size_t size = 0; size < c.whole.size(); ++size) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(size) + " bytes");
      const Bytes prefix(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(size));
      Reader r(prefix);
      // The outputs start at values that do not occur in the data, so any write by a refused read
      // would show.
      std::int32_t i = 77;
      std::int16_t s = 77;
      std::string text = "kept";
      bool ok = true;
      switch (c.kind) {
        case Kind::kInt:
          ok = r.readInt(i);
          break;
        case Kind::kShort:
          ok = r.readShort(s);
          break;
        case Kind::kString:
          ok = r.readString(text);
          break;
      }
      EXPECT_FALSE(ok);
      EXPECT_TRUE(r.failed());
      // This matters most for the string: with 3, 0, 'a', 'b' the count itself is readable, yet
      // the position must be back at 0 once the text proves too short.
      EXPECT_EQ(r.position(), 0u);
      EXPECT_EQ(i, 77);
      EXPECT_EQ(s, 77);
      EXPECT_EQ(text, "kept");
      // Skipping nothing needs no bytes, so only the earlier failure can refuse it.
      EXPECT_FALSE(r.skip(0)) << "a failed reader stays failed";
    }
  }
}

TEST(ReaderTest, RefusesHostileStringCounts) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool ok;
  };
  // Counts are signed shorts: 0xff 0xff is -1, not 65535. A count below the bytes at hand is fine,
  // and count zero leaves 'a' and 'b' unread without failing.
  const std::vector<Case> cases = {
      {"count -1", {0xff, 0xff, 'a', 'b'}, false},
      {"count -32768", {0x00, 0x80, 'a', 'b'}, false},
      {"count one past the end", {3, 0, 'a', 'b'}, false},
      {"count 32767 over two bytes", {0xff, 0x7f, 'a', 'b'}, false},
      {"count to the end", {2, 0, 'a', 'b'}, true},
      {"count zero", {0, 0, 'a', 'b'}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r(c.bytes);
    std::string text = "kept";
    EXPECT_EQ(r.readString(text), c.ok);
    EXPECT_EQ(r.failed(), !c.ok);
    if (!c.ok) {
      EXPECT_EQ(text, "kept");
      EXPECT_EQ(r.position(), 0u);
    }
  }
}

TEST(ReaderTest, SkipStaysWithinTheBytes) {
  const Bytes bytes = {1, 2, 3, 4, 5};
  Reader r(bytes);
  EXPECT_TRUE(r.skip(4));
  // One byte is left, so skipping two is refused and the position stays at 4 instead of moving to
  // the end.
  EXPECT_FALSE(r.skip(2));
  EXPECT_EQ(r.position(), 4u);
  std::int16_t s = 0;
  EXPECT_FALSE(r.readShort(s));
  Reader huge(bytes);
  EXPECT_FALSE(huge.skip(std::numeric_limits<std::size_t>::max()));
}

TEST(ReaderTest, NullMemoryReadsNothing) {
  std::int16_t s = 0;
  // Null with a size fails at construction, before any read; null with size zero is simply an
  // empty reader.
  Reader none(nullptr, 8);
  EXPECT_TRUE(none.failed());
  EXPECT_FALSE(none.readShort(s));
  Reader empty(nullptr, 0);
  EXPECT_FALSE(empty.failed());
  EXPECT_EQ(empty.remaining(), 0u);
}

// A sample answer with nested counts and strings, the shapes handlers decode.
struct Sample {
  std::int32_t number = 0;
  std::int16_t code = 0;
  std::int32_t user = 0;
  std::vector<std::pair<std::int16_t, std::int16_t>> claims;
  std::string name;
  std::vector<std::pair<std::int32_t, std::string>> rows;
};

Bytes encode(const Sample& s) {
  // The field order here and in decode must match. A change to one also moves the fixed offsets in
  // HostileListCountsFailCleanly.
  Writer w(s.number);
  w.writeShort(s.code);
  w.writeInt(s.user);
  // Each list is preceded by its count as a short, which three entries fit easily.
  w.writeShort(static_cast<std::int16_t>(s.claims.size()));
  for (const auto& [row, column] : s.claims) {
    w.writeShort(row);
    w.writeShort(column);
  }
  w.writeString(s.name);
  w.writeShort(static_cast<std::int16_t>(s.rows.size()));
  for (const auto& [id, text] : s.rows) {
    w.writeInt(id);
    w.writeString(text);
  }
  const auto packet = w.finish();
  return Bytes(packet.begin() + 4, packet.end());  // as the receiver holds it
}

// Reads the whole layout; refuses a negative count or bytes left over.
std::optional<Sample> decode(const Bytes& bytes) {
  Reader r(bytes.data(), bytes.size());
  Sample s;
  std::int16_t count = 0;
  // Results of plain fields are ignored: after a failure all further reads fail too, and the check
  // at the end catches it.
  r.readInt(s.number);
  r.readShort(s.code);
  r.readInt(s.user);
  // The count steers the loop, so it is checked at once.
  if (!r.readShort(count) || count < 0) return std::nullopt;
  // Stopping on failure keeps a count of 32767 over a few bytes from adding thousands of entries.
  // The entry whose read failed is still added, but the whole sample is then thrown away.
  for (int i = 0; i < count && !r.failed(); ++i) {
    std::int16_t row = 0;
    std::int16_t column = 0;
    r.readShort(row);
    r.readShort(column);
    s.claims.emplace_back(row, column);
  }
  r.readString(s.name);
  // A failed read leaves count at the number of claims, so the result of the read has to be tested
  // along with the sign.
  if (!r.readShort(count) || count < 0) return std::nullopt;
  for (int i = 0; i < count && !r.failed(); ++i) {
    std::int32_t id = 0;
    std::string text;
    r.readInt(id);
    r.readString(text);
    s.rows.emplace_back(id, std::move(text));
  }
  // Refusing leftover bytes is what makes a changed count or string length show up even when every
  // read succeeded.
  if (r.failed() || r.remaining() != 0) return std::nullopt;
  return s;
}

Sample sample() {
  Sample s;
  s.number = 5006;
  s.code = 0;
  s.user = 25;
  // Three claims and three rows: the hostile count test relies on both numbers. Negative values
  // and an empty text are included as edge cases.
  s.claims = {{0, 3}, {12, 9}, {-1, 7}};
  s.name = "\xe5\xb0\x8f\xe6\x98\x8e";
  s.rows = {{31, "ab"}, {-7, ""}, {1 << 20, "xyz"}};
  return s;
}

TEST(ReaderTest, SampleReadsBackWhole) {
  const auto decoded = decode(encode(sample()));
  ASSERT_TRUE(decoded);
  // Sample has no equality operator, so the encoded bytes are compared instead.
  EXPECT_EQ(encode(*decoded), encode(sample()));
  EXPECT_EQ(decoded->name, sample().name);
}

// Every prefix is copied into a buffer of exactly its size, so the sanitizer sees any read past.
TEST(ReaderTest, EveryPrefixOfTheSampleFailsCleanly) {
  const Bytes whole = encode(sample());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(decode(prefix)) << "prefix of " << size << " bytes";
  }
}

TEST(ReaderTest, HostileListCountsFailCleanly) {
  struct Case {
    const char* name;
    std::size_t offset;  // of the little-endian short to overwrite
    // Unsigned, so the bit patterns of negative counts such as 0xffff can be written directly.
    std::uint16_t value;
  };
  // Number 4, code 2 and user 4 bytes put the claim count at offset 10; three claims of 4 bytes
  // and the 2 + 6 byte name put the row count at offset 32.
  const std::vector<Case> cases = {
      {"claims 32767", 10, 0x7fff}, {"claims -1", 10, 0xffff},   {"claims one too many", 10, 4},
      {"rows 32767", 32, 0x7fff},   {"rows -32768", 32, 0x8000}, {"rows one too many", 32, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = encode(sample());
    ASSERT_EQ(bytes[c.offset], 3) << "the sample holds three of each";
    // With 4 claims, the fourth takes the name's count and its first two bytes. The next two
    // bytes, 0x8f 0xe6, are then read as the name's count, which is negative, so the decode fails.
    bytes[c.offset] = static_cast<std::uint8_t>(c.value);
    bytes[c.offset + 1] = static_cast<std::uint8_t>(c.value >> 8);
    EXPECT_FALSE(decode(bytes));
  }
}

// Whatever a flipped bit does, reading never strays and anything accepted is exactly what the
// writer makes of it again.
TEST(ReaderTest, FlippedBitsNeverCrashAndAcceptOnlyFaithfully) {
  const Bytes whole = encode(sample());
  int accepted = 0;
  for (std::size_t bit = 0; bit < whole.size() * 8; ++bit) {
    Bytes flipped = whole;
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    const auto decoded = decode(flipped);
    // A refusal is a valid outcome, for example when the flip makes a count too large.
    if (!decoded) continue;
    ++accepted;
    // Holds because decode stores every field and allows no leftover bytes. Flipping bit 0 turns
    // number 5006 into 5007, which must encode back to the same flipped bytes.
    EXPECT_EQ(encode(*decoded), flipped) << "bit " << bit;
  }
  // Without this, a decode that refused everything would pass.
  EXPECT_GT(accepted, 0) << "flips in plain values must still read";
}

}  // namespace
}  // namespace wire
