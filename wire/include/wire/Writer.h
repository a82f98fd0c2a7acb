// Builds one outgoing packet in a fixed 2048-byte buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "wire/Limits.h"

namespace wire {

// Appends little-endian primitives after a reserved length word. A write that would take the
// packet past kMaxPacketSize is refused: it returns false, writes nothing, and marks the writer
// failed, after which every write is refused and finish() yields no packet, so a packet with a
// field missing is never sent.
class Writer {
 public:
  // An empty packet: only the length word is reserved, size() is 4.
  Writer();
  // An empty packet followed by the message number.
  explicit Writer(std::int32_t number);

  bool writeInt(std::int32_t value);
  bool writeShort(std::int16_t value);
  // A short byte count, then the bytes (no terminator). Texts over 32767 bytes are refused.
  bool writeString(std::string_view text);
  // The 32-character lowercase hex MD5 of text, written as a string.
  bool writeMd5(std::string_view text);

  // Writes size() into the length word and returns the whole packet (the first size() bytes).
  // Calling it again gives the same bytes. Empty when the writer has failed.
  std::span<const std::uint8_t> finish();

  // Marks the writer failed (a field that cannot be written whole, such as a count too large
  // for its short); always false.
  bool fail() {
    failed_ = true;
    return false;
  }

  // Bytes written so far, the length word included.
  std::size_t size() const { return size_; }
  bool failed() const { return failed_; }

 private:
  // Room for count more bytes, or the writer fails and returns null.
  std::uint8_t* reserve(std::size_t count);

  std::array<std::uint8_t, kMaxPacketSize> buffer_{};
  std::size_t size_ = kLengthSize;
  bool failed_ = false;
};

}  // namespace wire
