#include "assetgen/CardTable.h"

#include <charconv>

namespace assetgen {
namespace {

constexpr size_t kColumn = 10, kRow = 11, kFileName = 12, kBookName = 14;

// Fields of one line: a field starting with a double quote runs to the next one.
std::vector<std::string> splitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i <= line.size()) {
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? line.size() : close;
      fields.emplace_back(line.substr(i + 1, end - i - 1));
      const size_t comma = line.find(',', end);
      if (comma == std::string_view::npos) break;
      i = comma + 1;
    } else {
      const size_t comma = line.find(',', i);
      const size_t end = comma == std::string_view::npos ? line.size() : comma;
      fields.emplace_back(line.substr(i, end - i));
      if (comma == std::string_view::npos) break;
      i = comma + 1;
    }
  }
  return fields;
}

int toInt(const std::string& s) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size() ? v : 0;
}

}  // namespace

int CardTable::category(int columns, int rows) {
  struct Footprint {
    int columns, rows, category;
  };
  static constexpr Footprint kTable[] = {{1, 1, 1}, {2, 1, 2}, {1, 2, 3}, {3, 1, 4}, {1, 3, 5},
                                         {2, 2, 6}, {3, 3, 7}, {3, 2, 8}, {2, 3, 9}, {3, 4, 11}};
  if (columns == 4 && rows >= 1) return 10;
  for (const Footprint& f : kTable)
    if (f.columns == columns && f.rows == rows) return f.category;
  return 0;
}

void CardTable::cellFootprint(int category, int* columns, int* rows) {
  static constexpr int kCells[11][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 3}, {2, 2},
                                        {3, 3}, {3, 2}, {2, 3}, {4, 3}, {3, 4}};
  if (category >= 1 && category <= 11) {
    *columns = kCells[category - 1][0];
    *rows = kCells[category - 1][1];
  }
}

std::vector<CardPictures> CardTable::read(std::string_view csv, std::vector<Diagnostic>* skipped) {
  std::vector<CardPictures> out;
  int number = 0;
  size_t pos = 0;
  while (pos < csv.size()) {
    size_t end = csv.find('\n', pos);
    if (end == std::string_view::npos) end = csv.size();
    std::string_view line = csv.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::vector<std::string> f = splitFields(line);
    if (f.size() <= kFileName || f[kFileName].empty()) continue;
    CardPictures c;
    c.picture = f[kFileName];
    c.book = f.size() > kBookName ? f[kBookName] : "";
    c.columns = toInt(f[kColumn]);
    c.rows = toInt(f[kRow]);
    c.line = number;
    if (c.columns < 1 || c.columns > 4 || c.rows < 1 || c.rows > 4) {
      skipped->push_back(
          {number, "footprint " + f[kColumn] + " x " + f[kRow] + " is not 1 to 4 blocks each way"});
      continue;
    }
    if (!Manifest::isSafePath(c.picture) || (!c.book.empty() && !Manifest::isSafePath(c.book))) {
      skipped->push_back({number, "picture names must be plain relative names"});
      continue;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace assetgen
