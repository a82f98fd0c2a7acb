// Received packets on their way from a receive thread to the engine thread, in batches. A
// batch is the buffer a read went into: whole frames of the stream as they came (length
// words, pings and all) at its front. The receive thread posts a batch and gets a spare one
// back in a single lock round; the engine thread takes every batch posted so far and gives
// the ones it has walked back as spares. Buffers change hands instead of being freed, so a
// steady stream of packets allocates nothing once they exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "wire/FrameHead.h"
#include "wire/Limits.h"

class PacketInbox {
 public:
  struct Batch {
    // The buffer; only the receive thread writes it, before posting.
    std::vector<std::uint8_t> bytes;
    // How many bytes at the front are whole frames.
    std::size_t size = 0;
  };

  // Spare batches kept for the receive thread (about 4 MiB after a burst); more are freed.
  static constexpr std::size_t kMaxSpares = 64;
  // A posted batch this small is copied into the last one waiting when it fits there, so a
  // trickle of small reads does not hold a buffer each.
  static constexpr std::size_t kCopyBelow = 4096;

  // Receive thread: hands the whole frames of `batch` over and leaves in its place an empty
  // batch with a buffer of at least `room` bytes.
  void post(Batch& batch, std::size_t room);
  // Engine thread: gives back the batches `out` holds and puts in their place everything
  // posted since the last call, in arrival order.
  void takeAll(std::vector<Batch>& out);

  // Calls fn(packet) for every packet of the batch in order, packet being what follows the
  // length word (the message number first); pings are skipped.
  template <class Fn>
  static void forEach(const Batch& batch, Fn&& fn);

 private:
  std::mutex mutex_;
  std::vector<Batch> full_;
  std::vector<Batch> spares_;
};

template <class Fn>
void PacketInbox::forEach(const Batch& batch, Fn&& fn) {
  std::span<const std::uint8_t> rest(batch.bytes.data(), batch.size);
  while (rest.size() >= wire::kLengthSize) {
    const wire::FrameHead head = wire::parseHead(rest.first<wire::kLengthSize>());
    if (head.kind == wire::FrameHead::Kind::kPing) {
      rest = rest.subspan(wire::kLengthSize);
      continue;
    }
    // The receive thread posts whole, well-formed frames only; checked all the same.
    const auto length = static_cast<std::size_t>(head.length);
    if (head.kind == wire::FrameHead::Kind::kBadLength || length > rest.size()) return;
    fn(rest.subspan(wire::kLengthSize, length - wire::kLengthSize));
    rest = rest.subspan(length);
  }
}
