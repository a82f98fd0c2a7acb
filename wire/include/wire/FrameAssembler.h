// Cuts a received byte stream into whole packets, whatever chunks it arrives in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "wire/Limits.h"

namespace wire {

// Holds at most one packet's worth of bytes (kMaxPacketSize), never more, however the stream
// is chunked: a chunk is taken in as room allows and whole packets are handed out as soon as
// they are complete. Keep-alive pings between packets are skipped. A length word below
// kMinPacketSize or above kMaxPacketSize is fatal: nothing from there on is delivered and
// the caller closes the connection. Not for use from two threads at once.
class FrameAssembler {
 public:
  // One whole packet without its length word: the message number first, then the body.
  // The bytes are valid only during the call.
  using PacketHandler = std::function<void(std::span<const std::uint8_t> packet)>;

  // Takes the next chunk of the stream and calls onPacket for every packet it completes, in
  // stream order. Returns false when the stream has (now or earlier) shown a bad length word.
  bool feed(std::span<const std::uint8_t> chunk, const PacketHandler& onPacket);

  bool failed() const { return failed_; }
  // The offending length word once failed.
  std::int32_t badLength() const { return badLength_; }
  // Bytes held of a packet (or ping) not yet complete.
  std::size_t pending() const { return held_; }
  // Keep-alive pings skipped so far.
  std::uint64_t pings() const { return pings_; }

 private:
  // Hands out every complete frame at the front of the buffer and keeps the rest.
  bool drain(const PacketHandler& onPacket);

  std::array<std::uint8_t, kMaxPacketSize> buffer_{};
  std::size_t held_ = 0;
  std::uint64_t pings_ = 0;
  std::int32_t badLength_ = 0;
  bool failed_ = false;
};

}  // namespace wire
