/*
 * Turns the text of the card table into rows that are looked up by slate id. load reads a file's
 * bytes and hands them to parse, which splits the text and has readRow check and convert each
 * line. A kept row must carry the id right after the last kept one, so the row of id n sits at
 * index n - 1 and find goes there without a search. A refused line is logged and noted in skipped_
 * with its reason, and the expected id stays the same for the next line.
 */
#include "rules/CardTable.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <fstream>
#include <optional>
#include <sstream>

#include "rules/ClaimPatterns.h"
#include "rules/Csv.h"
#include "rules/Geometry.h"
#include "rules/Log.h"

namespace rules {
namespace {

// Field positions in a table line. Positions 6 to 8 are not read, which is why kMove jumps to 9.
enum Column : size_t {
  kId = 0,
  kName = 1,
  kElement = 2,
  kKind = 3,
  kHoldPercent = 4,
  kPower = 5,
  kMove = 9,
  kColumns = 10,
  kRows = 11,
  kFileName = 12,
  kClaimPattern = 13,
  kBookName = 14,
  kLevel = 15,
};

// A whole cell that is a decimal integer (an optional minus sign and digits), or nothing.
std::optional<int> wholeNumber(std::string_view cell) {
  int value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // The end test refuses trailing text such as "12a"; from_chars itself refuses an empty cell, a
  // leading blank, a plus sign and a number beyond int.
  if (error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
  return value;
}

// The number atoi reads: leading blanks, a sign, the digits that follow; 0 without digits.
// Beyond the range of int it stops at the nearest end instead of overflowing.
int leadingNumber(std::string_view cell) {
  size_t i = 0;
  while (i < cell.size() && std::isspace(static_cast<unsigned char>(cell[i]))) ++i;
  const bool negative = i < cell.size() && cell[i] == '-';
  if (i < cell.size() && (cell[i] == '-' || cell[i] == '+')) ++i;
  long long value = 0;
  for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
    value = value * 10 + (cell[i] - '0');
    // The bound is INT_MAX + 1 so that -2147483648 still comes out exactly. A longer run of digits
    // stops here, before long long could overflow, and is cut to the nearest end below.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A picture is named by a plain file name: no folder, no parent, no control character.
bool isPlainFileName(std::string_view name) {
  if (name == "." || name == "..") return false;
  for (char c : name) {
    // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
    // signed and count as control characters. An empty name passes.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  return out.append(1, '"').append(text).append(1, '"');
}

// Fills `row` from the fields of one table line; the reason it is refused, or nothing.
std::optional<std::string> readRow(const std::vector<std::string>& f, int expectedId,
                                   CardRow& row) {
  // Comes first because the checks below index f by Column. Extra fields are accepted.
  if (f.size() < static_cast<size_t>(kCardTableColumns)) {
    return std::to_string(f.size()) + " fields, " + std::to_string(kCardTableColumns) + " needed";
  }
  const std::optional<int> id = wholeNumber(f[kId]);
  if (!id) return "id " + quoted(f[kId]) + " is not a number";
  // With ids 1 to 4 kept and the line of id 5 refused, 5 is still expected, so a following line
  // with id 6 is refused as well.
  if (*id != expectedId) {
    return "id " + std::to_string(*id) + " where " + std::to_string(expectedId) + " is next";
  }
  if (*id > kMaxSlateId) return "id " + std::to_string(*id) + " is beyond the last slate id";

  const std::optional<int> columns = wholeNumber(f[kColumns]);
  const std::optional<int> rows = wholeNumber(f[kRows]);
  if (!columns || !rows || *columns < 1 || *columns > kControlColumns || *rows < 1 ||
      *rows > kControlRows) {
    return "footprint " + quoted(f[kColumns]) + " x " + quoted(f[kRows]) +
           " does not fit the deck grid (1 to " + std::to_string(kControlColumns) +
           " columns, 1 to " + std::to_string(kControlRows) + " rows)";
  }
  const std::optional<int> kind = wholeNumber(f[kKind]);
  if (!kind || *kind < static_cast<int>(SlateKind::kBuilding) ||
      *kind > static_cast<int>(SlateKind::kTerrainSpell)) {
    return "kind " + quoted(f[kKind]) + " is not 1 to 4";
  }
  const std::optional<int> claims = wholeNumber(f[kClaimPattern]);
  if (!claims || *claims < 0 || *claims > kLastScatteredHoldType) {
    return "claim pattern " + quoted(f[kClaimPattern]) + " is not 0 to " +
           std::to_string(kLastScatteredHoldType);
  }
  const std::optional<int> element = wholeNumber(f[kElement]);
  if (!element) return "element " + quoted(f[kElement]) + " is not a number";
  for (size_t column : {kFileName, kBookName}) {
    if (!isPlainFileName(f[column])) {
      return "picture " + quoted(f[column]) + " is not a plain file name";
    }
  }

  // row is filled only after the last check, so a refusal leaves it as the caller passed it.
  row.card.slateId = *id;
  row.card.columns = *columns;
  row.card.rows = *rows;
  row.card.kind = static_cast<SlateKind>(*kind);
  row.card.holdType = *claims;
  row.card.attributeId = *element;
  // attributeId keeps the number as read, while slateAttribute takes only 1 to 13: element 7 gives
  // 7 in both, element 20 gives 20 and kAttrNone.
  row.card.slateAttribute =
      *element >= kAttrWater && *element <= kAttrLastSpecial ? *element : kAttrNone;
  row.name = f[kName];
  // The cells read with leadingNumber cannot refuse a row; text without digits counts as 0.
  row.holdPercent = leadingNumber(f[kHoldPercent]);
  row.power = leadingNumber(f[kPower]);
  row.moveId = leadingNumber(f[kMove]);
  row.fileName = f[kFileName];
  row.bookName = f[kBookName];
  row.level = leadingNumber(f[kLevel]);
  return std::nullopt;
}

}  // namespace

// A level outside 1 to 5 is worth 0, including the 0 that leadingNumber gives for a cell without
// digits.
int mofenOfLevel(int level) {
  switch (level) {
    case 1:
      return 2;
    case 2:
      return 8;
    case 3:
      return 30;
    case 4:
      return 100;
    case 5:
      return 200;
    default:
      return 0;
  }
}

int footprintCategory(int columns, int rows) {
  struct Size {
    int columns, rows, category;
  };
  static constexpr Size kTable[] = {{1, 1, 1}, {2, 1, 2}, {1, 2, 3}, {3, 1, 4}, {1, 3, 5},
                                    {2, 2, 6}, {3, 3, 7}, {3, 2, 8}, {2, 3, 9}, {3, 4, 11}};
  // Four columns make one category whatever the rows. Other sizes need an exact entry: 3 columns
  // by 4 rows is 11, 2 columns by 4 rows is 0.
  if (columns == 4 && rows >= 1) return 10;
  for (const Size& f : kTable) {
    if (f.columns == columns && f.rows == rows) return f.category;
  }
  return 0;
}

int CardRow::category() const {
  // Tested before the size, so a card with a special creature's mark gets kSpecialCategory
  // whatever its footprint.
  if (card.slateAttribute >= kAttrFirstSpecial) return kSpecialCategory;
  return footprintCategory(card.columns, card.rows);
}

void CardTable::parse(std::string_view text) {
  rows_.clear();
  skipped_.clear();
  for (const CsvRow& line : CsvSplitter().rows(text)) {
    CardRow row;
    row.line = line.line;
    const std::optional<std::string> refused =
        readRow(line.fields, static_cast<int>(rows_.size()) + 1, row);
    if (refused) {
      logLine("card table line " + std::to_string(line.line) + " skipped: " + *refused);
      skipped_.push_back({line.line, *refused});
      continue;
    }
    rows_.push_back(std::move(row));
  }
}

bool CardTable::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A file that cannot be opened empties the table, so no rows of an earlier load stay behind.
    rows_.clear();
    skipped_.clear();
    logLine("card table " + path + " cannot be read");
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  parse(bytes.str());
  // True says that the file was opened; lines may still have been refused.
  return true;
}

const CardRow* CardTable::find(int slateId) const {
  // The pointer returned below points into rows_, so the next parse or load invalidates it.
  if (slateId < 1 || static_cast<size_t>(slateId) > rows_.size()) return nullptr;
  return &rows_[static_cast<size_t>(slateId) - 1];
}

}  // namespace rules
