// What the four bytes at the start of the next frame of the stream say.
#pragma once

#include <cstdint>
#include <span>

#include "wire/Limits.h"

namespace wire {

struct FrameHead {
  enum class Kind {
    kPing,       // the keep-alive "ping": skip these four bytes, nothing follows
    kPacket,     // a length word in [kMinPacketSize, kMaxPacketSize]: length - 4 bytes follow
    kBadLength,  // any other length word: the stream cannot be trusted, close the connection
  };
  Kind kind;
  // The length word as read (the whole packet, these four bytes included); 0 for a ping.
  std::int32_t length;
};

// Looks at the four bytes where a length word is due. A blocking reader reads them, asks
// this, and then reads exactly length - 4 more bytes for a packet.
FrameHead parseHead(std::span<const std::uint8_t, kLengthSize> head);

}  // namespace wire
