// The receive framing: a byte stream cut into chunks at arbitrary points must give exactly
// the packets, pings, failure and held bytes that a plain reading of the whole stream finds,
// after every chunk.
//
// Input: one byte k (taken modulo kMaxCuts), then k chunk lengths (16-bit little-endian,
// shortened to what is left), then the stream; what the chunks leave of it is the last chunk.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "Check.h"
#include "wire/FrameAssembler.h"
#include "wire/Limits.h"

namespace {

using fuzz::check;

constexpr std::size_t kMaxCuts = 32;

using Packet = std::vector<std::uint8_t>;

// What the stream so far says, read front to back in one piece.
struct Framed {
  std::vector<Packet> packets;
  std::uint64_t pings = 0;
  bool failed = false;
  std::int32_t badLength = 0;
  // Bytes of the frame not yet complete.
  std::size_t pending = 0;
};

Framed frameWhole(std::span<const std::uint8_t> stream) {
  Framed out;
  std::size_t at = 0;
  while (stream.size() - at >= wire::kLengthSize) {
    const std::uint8_t* word = stream.data() + at;
    if (std::memcmp(word, wire::kPingBytes.data(), wire::kLengthSize) == 0) {
      ++out.pings;
      at += wire::kLengthSize;
      continue;
    }
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < wire::kLengthSize; ++i) raw |= std::uint32_t{word[i]} << (8 * i);
    const auto length = static_cast<std::int32_t>(raw);
    if (length < static_cast<std::int32_t>(wire::kMinPacketSize) ||
        length > static_cast<std::int32_t>(wire::kMaxPacketSize)) {
      out.failed = true;
      out.badLength = length;
      return out;
    }
    if (stream.size() - at < static_cast<std::size_t>(length)) break;
    out.packets.emplace_back(word + wire::kLengthSize, word + length);
    at += static_cast<std::size_t>(length);
  }
  out.pending = stream.size() - at;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  if (input.empty()) return 0;
  const std::size_t cutCount = std::min<std::size_t>(input[0] % kMaxCuts, (input.size() - 1) / 2);
  std::span<const std::uint8_t> cuts = input.subspan(1, 2 * cutCount);
  std::span<const std::uint8_t> stream = input.subspan(1 + 2 * cutCount);

  wire::FrameAssembler frames;
  std::vector<Packet> delivered;
  auto collect = [&](std::span<const std::uint8_t> packet) {
    delivered.emplace_back(packet.begin(), packet.end());
  };
  std::size_t fed = 0;
  for (std::size_t c = 0; c <= cutCount; ++c) {
    std::size_t length = stream.size() - fed;
    if (c < cutCount) length = std::min<std::size_t>(length, cuts[2 * c] | cuts[2 * c + 1] << 8);
    // An exactly sized copy, so a read past the chunk is caught.
    const std::vector<std::uint8_t> chunk(
        stream.begin() + static_cast<std::ptrdiff_t>(fed),
        stream.begin() + static_cast<std::ptrdiff_t>(fed + length));
    const bool ok = frames.feed(chunk, collect);
    fed += length;

    const Framed expected = frameWhole(stream.first(fed));
    check(ok == !expected.failed, "FrameAssembler and the whole stream differ in feed's result");
    check(frames.failed() == expected.failed,
          "FrameAssembler and the whole stream differ in failed()");
    check(delivered == expected.packets,
          "FrameAssembler and the whole stream differ in the packets");
    check(frames.pings() == expected.pings,
          "FrameAssembler and the whole stream differ in pings()");
    if (expected.failed) {
      check(frames.badLength() == expected.badLength,
            "FrameAssembler and the whole stream differ in badLength()");
    } else {
      check(frames.pending() == expected.pending,
            "FrameAssembler and the whole stream differ in pending()");
    }
  }
  return 0;
}
