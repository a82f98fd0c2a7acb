// Checks every message struct gets: its exact bytes, a round trip, every prefix of its body
// refused, and hostile counts refused.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "wire/Message.h"

namespace wire::msg::testing {

using Bytes = std::vector<std::uint8_t>;

// A whole packet (length word first) as the framing hands it on: the number first.
inline Bytes framed(const Bytes& packet) { return Bytes(packet.begin() + 4, packet.end()); }

inline void expectPacket(Writer& packet, const Bytes& expected) {
  std::span<const std::uint8_t> bytes = packet.finish();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
}

// The message as the framing hands it on (number first), requests from playerId.
template <Message M>
Bytes framedPacket(const M& message, std::int32_t playerId = 25) {
  Writer packet = [&] {
    if constexpr (M::kRequest) {
      return encodeRequest(message, playerId);
    } else {
      return encodeAnswer(message);
    }
  }();
  std::span<const std::uint8_t> whole = packet.finish();
  if (whole.empty()) return {};
  return Bytes(whole.begin() + 4, whole.end());
}

// Where the body starts in a framed packet: after the number, and the player id of a request.
template <Message M>
constexpr std::size_t bodyStart() {
  return M::kRequest ? 8 : 4;
}

// Encodes, decodes back to the same value, and refuses every shorter packet.
template <Message M>
void roundTripsAndRefusesEveryPrefix(const M& message, std::int32_t playerId = 25) {
  SCOPED_TRACE(::testing::Message() << "message " << M::kNumber);
  const Bytes body = framedPacket(message, playerId);
  ASSERT_FALSE(body.empty());
  std::int32_t sender = 0;
  std::optional<M> back = decode<M>(body, &sender);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == message);
  if constexpr (M::kRequest) {
    EXPECT_EQ(sender, playerId);
  }
  for (std::size_t n = 0; n < body.size(); ++n) {
    EXPECT_FALSE(decode<M>(std::span<const std::uint8_t>(body.data(), n))) << "prefix " << n;
  }
}

// The same for each of several messages, one after the other.
template <Message... Ms>
void roundTripEach(const Ms&... messages) {
  (roundTripsAndRefusesEveryPrefix(messages), ...);
}

// For a message whose body ends in rows without a count (member `rows`): the round trip, a
// prefix that cuts a row or anything before the rows refused, and a prefix that ends between
// rows read as the rows it holds.
template <Message M>
void roundTripsAndRefusesEveryPartialRow(const M& message) {
  SCOPED_TRACE(::testing::Message() << "message " << M::kNumber);
  using Row = typename decltype(message.rows)::value_type;
  const Bytes body = framedPacket(message);
  ASSERT_FALSE(body.empty());
  std::optional<M> back = decode<M>(body);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == message);
  const std::size_t rowsStart = body.size() - message.rows.size() * Row::kMinSize;
  for (std::size_t n = 0; n < body.size(); ++n) {
    std::optional<M> prefix = decode<M>(std::span<const std::uint8_t>(body.data(), n));
    if (n < rowsStart || (n - rowsStart) % Row::kMinSize != 0) {
      EXPECT_FALSE(prefix) << "prefix " << n;
      continue;
    }
    ASSERT_TRUE(prefix) << "prefix " << n;
    const std::size_t rows = (n - rowsStart) / Row::kMinSize;
    EXPECT_EQ(prefix->rows,
              decltype(message.rows)(message.rows.begin(), message.rows.begin() + rows))
        << "prefix " << n;
  }
}

// With the count at countOffset of the framed packet (number first), which holds count now,
// replaced by values that are negative or promise more items than the packet holds, decoding
// refuses.
template <Message M>
void refusesHostileCounts(const M& message, std::size_t countOffset, std::size_t count,
                          bool intCount = false) {
  SCOPED_TRACE(::testing::Message() << "message " << M::kNumber << ", count at " << countOffset);
  const Bytes body = framedPacket(message);
  const std::size_t width = intCount ? 4 : 2;
  ASSERT_GE(body.size(), countOffset + width);
  std::size_t found = 0;
  for (std::size_t i = 0; i < width; ++i) found |= std::size_t{body[countOffset + i]} << (8 * i);
  ASSERT_EQ(found, count) << "the offset does not point at the count";
  const std::int32_t lowest = intCount ? std::numeric_limits<std::int32_t>::min()
                                       : std::numeric_limits<std::int16_t>::min();
  const std::int32_t highest = intCount ? std::numeric_limits<std::int32_t>::max()
                                        : std::numeric_limits<std::int16_t>::max();
  const std::vector<std::int32_t> hostile = {-1, lowest, highest};
  for (std::int32_t value : hostile) {
    Bytes patched = body;
    for (std::size_t i = 0; i < width; ++i) {
      patched[countOffset + i] =
          static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
    }
    EXPECT_FALSE(decode<M>(patched)) << value;
  }
}

}  // namespace wire::msg::testing
