// Sizes every packet lives within (the layout itself is described in wire/Wire.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wire {

// A packet, length word and message number included, is never longer than this.
inline constexpr std::size_t kMaxPacketSize = 2048;
// The length word that starts every packet.
inline constexpr std::size_t kLengthSize = 4;
// Length word plus message number: the shortest packet there is (an empty body).
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kMinPacketSize = kHeaderSize;
// The longest body after the message number.
inline constexpr std::size_t kMaxBodySize = kMaxPacketSize - kHeaderSize;
// The server's keep-alive: these four bytes in place of a length word, nothing after them.
inline constexpr std::array<std::uint8_t, 4> kPingBytes = {'p', 'i', 'n', 'g'};
// An MD5 text is always this many characters.
inline constexpr std::size_t kMd5TextSize = 32;

}  // namespace wire
