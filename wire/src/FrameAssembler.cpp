#include "wire/FrameAssembler.h"

#include <algorithm>
#include <cstring>

#include "wire/FrameHead.h"

namespace wire {

bool FrameAssembler::feed(std::span<const std::uint8_t> chunk, const PacketHandler& onPacket) {
  while (!failed_) {
    // After drain() at most one incomplete frame (< kMaxPacketSize bytes) is held, so there is
    // always room and every round takes at least one byte of the chunk.
    const std::size_t take = std::min(chunk.size(), buffer_.size() - held_);
    if (take > 0) std::memcpy(buffer_.data() + held_, chunk.data(), take);
    held_ += take;
    chunk = chunk.subspan(take);
    if (!drain(onPacket) || chunk.empty()) break;
  }
  return !failed_;
}

bool FrameAssembler::drain(const PacketHandler& onPacket) {
  std::size_t start = 0;
  while (held_ - start >= kLengthSize) {
    const std::uint8_t* front = buffer_.data() + start;
    const FrameHead head =
        parseHead(std::span<const std::uint8_t, kLengthSize>(front, kLengthSize));
    if (head.kind == FrameHead::Kind::kBadLength) {
      failed_ = true;
      badLength_ = head.length;
      held_ = 0;
      return false;
    }
    if (head.kind == FrameHead::Kind::kPing) {
      ++pings_;
      start += kLengthSize;
      continue;
    }
    const auto length = static_cast<std::size_t>(head.length);
    if (held_ - start < length) break;
    if (onPacket) onPacket({front + kLengthSize, length - kLengthSize});
    start += length;
  }
  if (start > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start, held_ - start);
    held_ -= start;
  }
  return true;
}

}  // namespace wire
