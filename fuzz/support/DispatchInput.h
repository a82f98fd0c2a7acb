// How an input of the client dispatcher's fuzz target becomes a received packet.
//
// The first byte picks the message number: below incomingNumbers().size() it is the index of
// one, and the rest of the input is the body after the number. Any other first byte hands the
// rest over as the whole packet, its own first four bytes the number (unknown numbers, and
// packets too short to hold one). Like the receive path, nothing longer than a packet's
// longest body after the length word is ever handed over.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fuzz {

// The first byte the seed generator uses to hand the rest over unchanged; the numbers' indexes
// stay below it.
inline constexpr std::uint8_t kRawPacket = 0xFF;

// The packet as the receive path hands it to CEncodeDecode: the message number, then the body.
std::vector<std::uint8_t> dispatchPacket(std::span<const std::uint8_t> input);
// The input that gives this received packet (number first); the number's index when it is an
// incoming one.
std::vector<std::uint8_t> dispatchInput(std::span<const std::uint8_t> packet);

}  // namespace fuzz
