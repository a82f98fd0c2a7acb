/*
 * Converts between fuzz inputs and received packets, in both directions. dispatchPacket expands a
 * leading index byte into a four-byte message number, and dispatchInput shrinks a known number
 * back to its index. Both look numbers up in the same ascending list, so an index means the same
 * number on either side.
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

}  // namespace

std::vector<std::uint8_t> dispatchPacket(std::span<const std::uint8_t> input) {
  if (input.empty()) return {};
  const std::vector<std::int32_t>& numbers = incomingNumbers();
  const bool indexed = input[0] < numbers.size();
  const std::size_t head = indexed ? sizeof(std::int32_t) : 0;
  std::span<const std::uint8_t> rest = input.subspan(1);
  // An index byte grows into four number bytes, so the body gives up that much room to keep the
  // whole packet within the limit.
  rest = rest.first(std::min(rest.size(), kLongestReceived - head));
  // Allocated at exactly its length, as the receive path does, so a read past it is caught.
  std::vector<std::uint8_t> packet(head + rest.size());
  if (indexed) {
    const auto number = static_cast<std::uint32_t>(numbers[input[0]]);
    // Lowest byte first: number 3001 (0x0BB9) becomes B9 0B 00 00.
    for (std::size_t i = 0; i < head; ++i) packet[i] = static_cast<std::uint8_t>(number >> (8 * i));
  }
  std::copy(rest.begin(), rest.end(), packet.begin() + static_cast<std::ptrdiff_t>(head));
  return packet;
}

std::vector<std::uint8_t> dispatchInput(std::span<const std::uint8_t> packet) {
  wire::Reader reader(packet);
  std::int32_t number = 0;
  const std::vector<std::int32_t>& numbers = incomingNumbers();
  auto known = numbers.end();
  // A packet too short for a number leaves known at the end and so takes the raw form.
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
