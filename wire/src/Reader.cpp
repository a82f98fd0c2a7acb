/*
 * Reads little-endian integers and length-prefixed strings from bytes it does not own, so they
 * must outlive it. The integer, string and skip calls advance through take(); once failed_ is set,
 * later calls fail too, which lets a caller chain reads and test only the last result.
 */
#include "wire/Reader.h"

#include "Endian.h"

namespace wire {

Reader::Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

Reader::Reader(const void* data, std::size_t size) {
  if (data == nullptr) {
    // A null pointer is accepted only with size 0, giving an empty reader.
    failed_ = size != 0;
    return;
  }
  bytes_ = {static_cast<const std::uint8_t*>(data), size};
}

const std::uint8_t* Reader::take(std::size_t count) {
  if (failed_ || count > remaining()) {
    failed_ = true;
    return nullptr;
  }
  const std::uint8_t* at = bytes_.data() + position_;
  position_ += count;
  return at;
}

bool Reader::readInt(std::int32_t& out) {
  const std::uint8_t* at = take(4);
  if (!at) return false;
  out = static_cast<std::int32_t>(detail::loadLe32(at));
  return true;
}

bool Reader::readShort(std::int16_t& out) {
  const std::uint8_t* at = take(2);
  if (!at) return false;
  out = static_cast<std::int16_t>(detail::loadLe16(at));
  return true;
}

bool Reader::readString(std::string& out) {
  if (failed_ || remaining() < 2) {
    failed_ = true;
    return false;
  }
  const auto count = static_cast<std::int16_t>(detail::loadLe16(bytes_.data() + position_));
  // Checked before take(), so a bad length leaves the position unmoved and the + 2 below never
  // lands on a null pointer.
  if (count < 0 || static_cast<std::size_t>(count) > remaining() - 2) {
    failed_ = true;
    return false;
  }
  const std::uint8_t* at = take(2 + static_cast<std::size_t>(count)) + 2;
  out.assign(reinterpret_cast<const char*>(at), static_cast<std::size_t>(count));
  return true;
}

bool Reader::skip(std::size_t count) { return take(count) != nullptr; }

}  // namespace wire
