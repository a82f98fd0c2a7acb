/*
 * Tells from a frame's leading length bytes whether it is a ping, a packet or unusable.
 */
#include "wire/FrameHead.h"

#include <algorithm>

#include "Endian.h"

namespace wire {

FrameHead parseHead(std::span<const std::uint8_t, kLengthSize> head) {
  if (std::equal(head.begin(), head.end(), kPingBytes.begin())) return {FrameHead::Kind::kPing, 0};
  // Read as signed, so a prefix of FF FF FF FF becomes -1 and fails the minimum test.
  const auto length = static_cast<std::int32_t>(detail::loadLe32(head.data()));
  const bool fits = length >= static_cast<std::int32_t>(kMinPacketSize) &&
                    length <= static_cast<std::int32_t>(kMaxPacketSize);
  return {fits ? FrameHead::Kind::kPacket : FrameHead::Kind::kBadLength, length};
}

}  // namespace wire
