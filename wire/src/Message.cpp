#include "wire/Message.h"

#include <limits>

namespace wire::msg {
namespace {

bool countFits(Reader& in, std::int64_t count, std::size_t minItemSize, std::size_t& out) {
  if (count < 0) return in.fail();
  const std::size_t n = static_cast<std::size_t>(count);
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

void writeCell(Writer& out, const GridCell& cell) {
  out.writeShort(cell.row);
  out.writeShort(cell.column);
}

bool readCell(Reader& in, GridCell& cell) {
  GridCell read;
  if (!in.readShort(read.row) || !in.readShort(read.column)) return false;
  cell = read;
  return true;
}

void writeCells(Writer& out, const std::vector<GridCell>& cells) {
  if (!writeCount(out, cells.size())) return;
  for (const GridCell& cell : cells) writeCell(out, cell);
}

bool readCells(Reader& in, std::vector<GridCell>& cells) {
  std::size_t n = 0;
  if (!readCount(in, 4, n)) return false;
  std::vector<GridCell> read(n);
  for (GridCell& cell : read) {
    if (!readCell(in, cell)) return false;
  }
  cells = std::move(read);
  return true;
}

void writeShorts(Writer& out, const std::vector<std::int16_t>& values) {
  if (!writeCount(out, values.size())) return;
  for (std::int16_t v : values) out.writeShort(v);
}

bool readShorts(Reader& in, std::vector<std::int16_t>& values) {
  std::size_t n = 0;
  if (!readCount(in, 2, n)) return false;
  std::vector<std::int16_t> read(n);
  for (std::int16_t& v : read) {
    if (!in.readShort(v)) return false;
  }
  values = std::move(read);
  return true;
}

}  // namespace wire::msg
