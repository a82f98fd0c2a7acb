#include "net/StreamReceiver.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <span>

StreamReceiver::StreamReceiver(PacketInbox& inbox) : inbox_(inbox) {
  batch_.bytes.resize(kBatchRoom);
}

StreamReceiver::End StreamReceiver::run(int fd, const std::atomic<bool>& stop) {
  // Made once: it is called for every packet, and only counts. The packet's bytes are
  // already in the batch, where they were read.
  const wire::FrameAssembler::PacketHandler count = [this](std::span<const std::uint8_t> p) {
    framed_ += wire::kLengthSize + p.size();
  };
  // The batch holds `held` bytes of a frame not yet whole at its front; the assembler holds
  // the same bytes.
  std::size_t held = 0;
  for (;;) {
    std::uint8_t* free = batch_.bytes.data() + held;
    const ssize_t n = ::recv(fd, free, kBatchRoom - held, 0);
    if (stop) return End::kStopped;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return End::kFailed;
    if (n == 0) return End::kClosed;
    const auto got = static_cast<std::size_t>(n);
    framed_ = 0;
    const std::uint64_t pingsBefore = assembler_.pings();
    const bool intact = assembler_.feed(std::span<const std::uint8_t>(free, got), count);
    const std::size_t whole = framed_ + wire::kLengthSize * (assembler_.pings() - pingsBefore);
    if (!intact) {
      post(whole, 0);
      return End::kBadLength;
    }
    const std::size_t tail = held + got - whole;  // the assembler holds the same bytes
    post(whole, tail);
    held = tail;
  }
}

void StreamReceiver::post(std::size_t whole, std::size_t held) {
  std::memcpy(carry_.data(), batch_.bytes.data() + whole, held);
  batch_.size = whole;
  inbox_.post(batch_, kBatchRoom);
  std::memcpy(batch_.bytes.data(), carry_.data(), held);
}
