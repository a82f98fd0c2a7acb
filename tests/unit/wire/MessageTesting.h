// Checks every message struct gets: its exact bytes, a round trip, and every prefix of its
// body refused.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// Encodes, decodes back to the same value, and refuses every shorter packet.
template <Message M>
void roundTripsAndRefusesEveryPrefix(const M& message, std::int32_t playerId = 25) {
  Writer packet = [&] {
    if constexpr (M::kRequest) {
      return encodeRequest(message, playerId);
    } else {
      return encodeAnswer(message);
    }
  }();
  std::span<const std::uint8_t> whole = packet.finish();
  ASSERT_FALSE(whole.empty());
  const Bytes body(whole.begin() + 4, whole.end());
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

}  // namespace wire::msg::testing
