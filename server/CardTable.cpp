#include "CardTable.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "Log.h"

namespace server {
namespace {

// Largest id the server accepts from the table: slate ids travel as int16.
constexpr int kMaxSlateId = 32767;

// Splits one line as the client's reader does: a field that starts with a double quote runs
// to the next double quote (commas inside it are text); any other field runs to the next
// comma.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end;   // one past the field's text
    size_t next;  // where the separator after the field is looked for
    if (line[pos] == '"') {
      size_t close = line.find('"', pos + 1);
      end = close == std::string_view::npos ? line.size() - 1 : close;
      if (end < pos + 1) end = pos + 1;
      fields.push_back(line.substr(pos + 1, end - pos - 1));
      next = end;
    } else {
      end = std::min(line.find(',', pos), line.size());
      fields.push_back(line.substr(pos, end - pos));
      next = end;
    }
    size_t comma = line.find(',', next);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
    // A line ending in a separator has an empty last field.
    if (pos == line.size()) fields.push_back({});
  }
  return fields;
}

// A whole-cell decimal number, or nothing.
std::optional<int> cellNumber(std::string_view cell) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (ec != std::errc() || ptr != cell.data() + cell.size()) return std::nullopt;
  return value;
}

}  // namespace

bool CardTable::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logLine("card table %s cannot be read", path.c_str());
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return parse(bytes.str());
}

bool CardTable::parse(std::string_view text) {
  byId_.clear();
  count_ = 0;
  constexpr size_t kIdColumn = 0, kColumnColumn = 10, kRowColumn = 11;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t feed = text.find('\n', start);
    std::string_view line =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    start = feed == std::string_view::npos ? text.size() + 1 : feed + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() <= kRowColumn) {
      logLine("card table line %zu skipped: %zu fields", lineNumber, fields.size());
      continue;
    }
    std::optional<int> id = cellNumber(fields[kIdColumn]);
    std::optional<int> columns = cellNumber(fields[kColumnColumn]);
    std::optional<int> rows = cellNumber(fields[kRowColumn]);
    if (!id || *id < 1 || *id > kMaxSlateId || !columns || !rows || *columns < 1 || *rows < 1) {
      logLine("card table line %zu skipped: bad id or footprint", lineNumber);
      continue;
    }
    if (static_cast<size_t>(*id) >= byId_.size()) byId_.resize(static_cast<size_t>(*id) + 1);
    Footprint& slot = byId_[static_cast<size_t>(*id)];
    if (slot.rows != 0) {
      logLine("card table line %zu skipped: slate %d listed twice", lineNumber, *id);
      continue;
    }
    slot = Footprint{*rows, *columns};
    ++count_;
  }
  if (count_ == 0) {
    logLine("card table holds no usable row");
    return false;
  }
  return true;
}

std::optional<Footprint> CardTable::footprint(int slateId) const {
  if (slateId < 1 || static_cast<size_t>(slateId) >= byId_.size()) return std::nullopt;
  const Footprint& slot = byId_[static_cast<size_t>(slateId)];
  if (slot.rows == 0) return std::nullopt;
  return slot;
}

}  // namespace server
