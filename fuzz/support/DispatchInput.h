// How an input of the client dispatcher's fuzz target becomes received packets.
//
// One packet: the first byte picks the message number: below incomingNumbers().size() it is
// the index of one, and the rest of the input is the body after the number. Any other first
// byte but kSequence hands the rest over as the whole packet, its own first four bytes the
// number (unknown numbers, and packets too short to hold one). Like the receive path, nothing
// longer than a packet's longest body after the length word is ever handed over.
//
// A run of packets, so that a fault that needs an earlier message (a login's data before a
// battle's answers) is found: kSequence, then for each packet its picking byte as above, its
// length as two bytes (low first) and that many bytes (fewer when the input ends).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fuzz {

// The first byte the seed generator uses to hand the rest over unchanged; the numbers' indexes
// stay below it.
inline constexpr std::uint8_t kRawPacket = 0xFF;
// The first byte of a run of packets; the numbers' indexes stay below it too.
inline constexpr std::uint8_t kSequence = 0xFE;

// The packets as the receive path hands them to CEncodeDecode, in order: the message number,
// then the body.
std::vector<std::vector<std::uint8_t>> dispatchPackets(std::span<const std::uint8_t> input);
// The input that gives this received packet (number first); the number's index when it is an
// incoming one.
std::vector<std::uint8_t> dispatchInput(std::span<const std::uint8_t> packet);
// The input that gives these received packets, in order.
std::vector<std::uint8_t> dispatchSequence(const std::vector<std::vector<std::uint8_t>>& packets);

}  // namespace fuzz
