/*
 * Turns CSV text into rows of strings and answers lookups by row and column. Opening a file drops
 * the old rows, reads the text and hands it to rowSplit. Both rowSplit and fieldSplit append
 * through appendRow, which keeps maxColumns in step with the rows.
 */
#include "app/CsvReader.h"

#include <algorithm>

#include "eng/Files.h"
#include "eng/Log.h"
#include "rules/Csv.h"

namespace {

void appendRow(CsvReader& csv, std::vector<std::string> fields) {
  csv.maxColumns = std::max(csv.maxColumns, static_cast<int>(fields.size()));
  csv.rows.push_back(std::move(fields));
}

}  // namespace

int CsvReader::openAndResolveFile(const char* path) {
  // Cleared before the path is checked, so a failed open leaves no old rows behind.
  rows.clear();
  maxColumns = 0;
  if (path == nullptr) {
    eng::log("CsvReader: no file name given");
    return 1;
  }
  const std::string fullPath = eng::Files::instance().fullPathForFilename(path);
  if (fullPath.empty()) {
    eng::log("CsvReader: %s not found", path);
    return 1;
  }
  rowSplit(eng::Files::instance().getStringFromFile(fullPath));
  return 1;
}

const char* CsvReader::getData(unsigned row, unsigned column) const {
  if (row >= rows.size() || column >= static_cast<unsigned>(maxColumns)) return "";
  const std::vector<std::string>& fields = rows[row];
  // Rows may differ in length: with rows of 2 and 4 fields, maxColumns is 4, and column 3 of the
  // short row is caught here.
  if (column >= fields.size()) return "";
  return fields[column].c_str();
}

void CsvReader::rowSplit(const std::string& text) {
  // The splitter is built anew for each call, so a changed separator takes effect at the next
  // split.
  for (rules::CsvRow& row : rules::CsvSplitter(separator).rows(text)) {
    appendRow(*this, std::move(row.fields));
  }
}

void CsvReader::fieldSplit(const std::string& line) {
  std::vector<std::string> fields = rules::CsvSplitter(separator).fields(line);
  // A blank line gives no row.
  if (!fields.empty()) appendRow(*this, std::move(fields));
}

std::string CsvReader::getFieldWithQuoted(const std::string& line, size_t& pos) const {
  return rules::CsvSplitter(separator).quotedField(line, pos);
}

std::string CsvReader::getFieldNoQuoted(const std::string& line, size_t& pos) const {
  return rules::CsvSplitter(separator).plainField(line, pos);
}
