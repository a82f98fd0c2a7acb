// The receive side of one connection: reads the socket in large chunks straight into a batch
// of the inbox, lets a wire::FrameAssembler find where the whole packets end, and posts those
// with one lock round per read; the start of a packet cut by the read moves on to the next
// batch. So a packet costs neither a read, nor an allocation, nor a lock, nor a copy of its
// own. A bad length word ends the stream at once; the packets before it are still posted.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "net/PacketInbox.h"
#include "wire/FrameAssembler.h"
#include "wire/Limits.h"

class StreamReceiver {
 public:
  enum class End {
    kClosed,     // the peer closed the connection
    kFailed,     // a read failed
    kBadLength,  // a length word below 8 or above 2048: nothing after it can be trusted
    kStopped,    // `stop` was raised (the socket was shut down on purpose)
  };

  // Bytes asked of one read.
  static constexpr std::size_t kChunkSize = 64 * 1024;
  // A batch holds the start of a cut packet and one read.
  static constexpr std::size_t kBatchRoom = wire::kMaxPacketSize + kChunkSize;

  explicit StreamReceiver(PacketInbox& inbox);

  // Reads `fd` until the stream ends; every packet completed before the end is posted.
  End run(int fd, const std::atomic<bool>& stop);
  // The offending length word after kBadLength.
  std::int32_t badLength() const { return assembler_.badLength(); }

 private:
  // Posts the first `whole` bytes of the batch and carries the `held` bytes after them over
  // to the next one.
  void post(std::size_t whole, std::size_t held);

  PacketInbox& inbox_;
  wire::FrameAssembler assembler_;
  PacketInbox::Batch batch_;
  std::array<std::uint8_t, wire::kMaxPacketSize> carry_{};
  // Stream bytes of the frames the assembler completed during the current read.
  std::size_t framed_ = 0;
};
