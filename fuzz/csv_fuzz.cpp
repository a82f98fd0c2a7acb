// The CSV reader from arbitrary file contents: every line that is not blank gives one row;
// a line without quotes gives exactly the fields a plain split at the separators gives; every
// field can be asked for, also past the rows and columns.
//
// Input: one byte choosing the separator set (support/TableInput.h), then the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Check.h"
#include "TableInput.h"
#include "app/CsvReader.h"

namespace {

using fuzz::check;

// The lines of the file as the reader sees them: cut at line feeds, one carriage return
// before the line feed dropped, blank ones left out.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
    pos = end + 1;
  }
  return out;
}

std::vector<std::string> plainSplit(const std::string& line, const std::string& separators) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (separators.find(c) != std::string::npos) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CsvReader csv;
  csv.separator = fuzz::kCsvSeparators[data[0] % fuzz::kSeparatorCount];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  csv.rowSplit(text);

  const std::vector<std::string> expected = lines(text);
  check(csv.rows.size() == expected.size(), "CsvReader: one row per line that is not blank");
  std::size_t widest = 0;
  for (std::size_t r = 0; r < csv.rows.size(); ++r) {
    const std::vector<std::string>& row = csv.rows[r];
    check(!row.empty(), "CsvReader: a row without fields");
    widest = std::max(widest, row.size());
    if (expected[r].find('"') == std::string::npos) {
      check(row == plainSplit(expected[r], csv.separator),
            "CsvReader: an unquoted line split differently");
    }
  }
  check(static_cast<std::size_t>(csv.maxColumns) == widest, "CsvReader: maxColumns");
  // Every field, one past each row's end, and past the last row and the widest row.
  for (unsigned r = 0; r < csv.rows.size(); ++r) {
    for (unsigned c = 0; c < csv.rows[r].size(); ++c) {
      check(csv.getData(r, c) == csv.rows[r][c].c_str(), "CsvReader: getData of a field");
    }
    check(*csv.getData(r, static_cast<unsigned>(csv.rows[r].size())) == '\0',
          "CsvReader: past a row");
    check(*csv.getData(r, static_cast<unsigned>(widest)) == '\0', "CsvReader: past the widest row");
  }
  check(*csv.getData(static_cast<unsigned>(csv.rows.size()), 0) == '\0',
        "CsvReader: past the rows");
  return 0;
}
