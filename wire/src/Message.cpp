/*
 * Moves list counts and small grid and deck structs between messages and the Writer or Reader.
 * Counts are signed on the wire, 16 or 32 bits wide, and are range-checked before they are written
 * or handed back.
 */
#include "wire/Message.h"

#include <limits>

namespace wire::msg {
namespace {

bool countFits(Reader& in, std::int64_t count, std::size_t minItemSize, std::size_t& out) {
  if (count < 0) return in.fail();
  const std::size_t n = static_cast<std::size_t>(count);
  // Dividing avoids the overflow that multiplying n by the item size could cause. With 10 bytes
  // left and items of at least 4, the limit is 2, so a count of 3 fails.
  if (minItemSize > 0 && n > in.remaining() / minItemSize) return in.fail();
  out = n;
  return true;
}

}  // namespace

bool writeCount(Writer& out, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    return out.fail();
  }
  return out.writeShort(static_cast<std::int16_t>(count));
}

bool writeIntCount(Writer& out, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return out.fail();
  }
  return out.writeInt(static_cast<std::int32_t>(count));
}

bool readCount(Reader& in, std::size_t minItemSize, std::size_t& count) {
  std::int16_t n = 0;
  return in.readShort(n) && countFits(in, n, minItemSize, count);
}

bool readIntCount(Reader& in, std::size_t minItemSize, std::size_t& count) {
  std::int32_t n = 0;
  return in.readInt(n) && countFits(in, n, minItemSize, count);
}

void writeField(Writer& out, const GridCell& cell) { writeFields(out, cell.row, cell.column); }

void writeField(Writer& out, const DeckPlace& place) {
  writeFields(out, place.slateId, place.row, place.column);
}

bool readField(Reader& in, std::uint16_t& value) {
  std::int16_t read = 0;
  if (!in.readShort(read)) return false;
  // Values above 32767 arrive as negative shorts: 65535 comes in as -1 and the cast restores it.
  value = static_cast<std::uint16_t>(read);
  return true;
}

bool readField(Reader& in, GridCell& cell) { return readFields(in, cell.row, cell.column); }

bool readField(Reader& in, DeckPlace& place) {
  return readFields(in, place.slateId, place.row, place.column);
}

}  // namespace wire::msg
