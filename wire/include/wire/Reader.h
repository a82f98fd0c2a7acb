// Reads little-endian primitives from received bytes without ever reading past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wire {

// A cursor over bytes the caller keeps alive. A read that finds too few bytes left, or a
// string whose count is negative or runs past the end, returns false, leaves its output and
// the cursor alone, and marks the reader failed; a failed reader refuses every later read, so
// a handler can read a whole layout and check once.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes);
  // The same over raw memory; null data with a non-zero size gives a failed reader.
  Reader(const void* data, std::size_t size);

  bool readInt(std::int32_t& out);
  // Read back as a signed 16-bit value (0xFF 0xFF is -1).
  bool readShort(std::int16_t& out);
  // A short byte count n, then exactly n bytes taken as the text.
  bool readString(std::string& out);
  // Steps over count bytes (fields a handler does not use).
  bool skip(std::size_t count);

  // Marks the reader failed (a field that was read whole but cannot be right, such as a
  // hostile count); always false, so a reader can `return in.fail();`.
  bool fail() {
    failed_ = true;
    return false;
  }
  bool failed() const { return failed_; }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }

 private:
  // The next count bytes, advancing past them, or null (and the reader fails).
  const std::uint8_t* take(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace wire
