/*
 * Translates between fuzz input bytes and received packets, in both directions. Decoding turns a
 * picking byte into a message number through incomingNumbers(), and encoding searches the same
 * table for the number's index. Saved inputs therefore keep their meaning only while that table
 * keeps its order. Runs reuse the single-packet functions for each entry, adding a two-byte
 * length.
 */
#include "DispatchInput.h"

#include <algorithm>
#include <iterator>

#include "MessageNumbers.h"
#include "wire/Limits.h"
#include "wire/Reader.h"

namespace fuzz {
namespace {

constexpr std::size_t kLongestReceived = wire::kMaxPacketSize - wire::kLengthSize;

// One packet from its picking byte and what follows it.
std::vector<std::uint8_t> onePacket(std::span<const std::uint8_t> input) {
  if (input.empty()) return {};
  const std::vector<std::int32_t>& numbers = incomingNumbers();
  // Inside a run, kSequence as a picking byte also lands on the raw side, so runs do not nest.
  const bool indexed = input[0] < numbers.size();
  const std::size_t head = indexed ? sizeof(std::int32_t) : 0;
  std::span<const std::uint8_t> rest = input.subspan(1);
  // The restored number counts towards the limit, so an indexed body may be four bytes shorter
  // than a raw packet.
  rest = rest.first(std::min(rest.size(), kLongestReceived - head));
  // Allocated at exactly its length, as the receive path does, so a read past it is caught.
  std::vector<std::uint8_t> packet(head + rest.size());
  if (indexed) {
    const auto number = static_cast<std::uint32_t>(numbers[input[0]]);
    // Low byte first: 2002 (0x07D2) becomes D2 07 00 00.
    for (std::size_t i = 0; i < head; ++i) packet[i] = static_cast<std::uint8_t>(number >> (8 * i));
  }
  std::copy(rest.begin(), rest.end(), packet.begin() + static_cast<std::ptrdiff_t>(head));
  return packet;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> dispatchPackets(std::span<const std::uint8_t> input) {
  // Empty input still gives one packet, an empty one.
  if (input.empty() || input[0] != kSequence) return {onePacket(input)};
  std::vector<std::vector<std::uint8_t>> packets;
  input = input.subspan(1);
  // One or two leftover bytes cannot form an entry header and are dropped.
  while (input.size() >= 3) {
    const std::size_t length = input[1] | (std::size_t{input[2]} << 8);
    std::vector<std::uint8_t> picked{input[0]};
    input = input.subspan(3);
    const std::span<const std::uint8_t> body = input.first(std::min(length, input.size()));
    picked.insert(picked.end(), body.begin(), body.end());
    packets.push_back(onePacket(picked));
    // Advances by the bytes taken, since the stated length may exceed what is left.
    input = input.subspan(body.size());
  }
  return packets;
}

std::vector<std::uint8_t> dispatchSequence(const std::vector<std::vector<std::uint8_t>>& packets) {
  std::vector<std::uint8_t> input{kSequence};
  for (const std::vector<std::uint8_t>& packet : packets) {
    const std::vector<std::uint8_t> one = dispatchInput(packet);
    // The picking byte is not counted.
    const std::size_t length = one.size() - 1;
    input.push_back(one[0]);
    input.push_back(static_cast<std::uint8_t>(length & 0xFF));
    input.push_back(static_cast<std::uint8_t>(length >> 8));
    input.insert(input.end(), one.begin() + 1, one.end());
  }
  return input;
}

std::vector<std::uint8_t> dispatchInput(std::span<const std::uint8_t> packet) {
  wire::Reader reader(packet);
  std::int32_t number = 0;
  const std::vector<std::int32_t>& numbers = incomingNumbers();
  auto known = numbers.end();
  // A packet too short for a number leaves known at the end and so goes out raw.
  if (reader.readInt(number)) known = std::find(numbers.begin(), numbers.end(), number);
  std::vector<std::uint8_t> input;
  if (known == numbers.end()) {
    input.push_back(kRawPacket);
    input.insert(input.end(), packet.begin(), packet.end());
  } else {
    input.push_back(static_cast<std::uint8_t>(std::distance(numbers.begin(), known)));
    input.insert(input.end(), packet.begin() + 4, packet.end());
  }
  return input;
}

}  // namespace fuzz
