/*
 * Builds one frame in a buffer: a length field, then little-endian integers and length-prefixed
 * strings. Writes get their space from reserve(); a failure is remembered in failed_, so later
 * writes add nothing and finish() returns an empty span.
 */
#include "wire/Writer.h"

#include <cstring>
#include <limits>
#include <string>

#include "Endian.h"
#include "wire/Md5.h"

namespace wire {

Writer::Writer() = default;

Writer::Writer(std::int32_t number) { writeInt(number); }

std::uint8_t* Writer::reserve(std::size_t count) {
  if (failed_ || count > buffer_.size() - size_) {
    failed_ = true;
    return nullptr;
  }
  std::uint8_t* at = buffer_.data() + size_;
  size_ += count;
  return at;
}

bool Writer::writeInt(std::int32_t value) {
  std::uint8_t* at = reserve(4);
  if (!at) return false;
  detail::storeLe32(at, static_cast<std::uint32_t>(value));
  return true;
}

bool Writer::writeShort(std::int16_t value) {
  std::uint8_t* at = reserve(2);
  if (!at) return false;
  detail::storeLe16(at, static_cast<std::uint16_t>(value));
  return true;
}

bool Writer::writeString(std::string_view text) {
  // The length goes out as a 16-bit value that Reader takes as signed, so 32767 bytes is the
  // limit.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    failed_ = true;
    return false;
  }
  std::uint8_t* at = reserve(2 + text.size());
  if (!at) return false;
  detail::storeLe16(at, static_cast<std::uint16_t>(text.size()));
  if (!text.empty()) std::memcpy(at + 2, text.data(), text.size());
  return true;
}

bool Writer::writeMd5(std::string_view text) {
  const std::string hex = md5Hex(text);
  if (hex.size() != kMd5TextSize) {
    failed_ = true;
    return false;
  }
  return writeString(hex);
}

std::span<const std::uint8_t> Writer::finish() {
  if (failed_) return {};
  // The size is known only now, so it goes over the first four bytes. The returned span points
  // into this writer's buffer.
  detail::storeLe32(buffer_.data(), static_cast<std::uint32_t>(size_));
  return {buffer_.data(), size_};
}

}  // namespace wire
