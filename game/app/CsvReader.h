// Reads a whole CSV file into rows of text fields, split as rules::CsvSplitter splits them
// (rules/Csv.h): lines end at line feeds, blank lines give no row, a field that starts with a
// double quote may hold separators, fields are kept exactly as written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CsvReader {
 public:
  // Resolves `path` through the file search paths and reads it; the previous rows are
  // dropped. A missing file leaves no rows. Returns 1.
  int openAndResolveFile(const char* path);
  // The field text, or "" past the last row, past maxColumns, or past the end of a short row.
  // The text lives until the rows change.
  const char* getData(unsigned row, unsigned column) const;

  // Appends the rows of `text`, which is cut at line feeds.
  void rowSplit(const std::string& text);
  // Appends the row of one line (without its line feed).
  void fieldSplit(const std::string& line);
  // At `pos` stands a double quote: returns the text up to the closing quote and moves `pos`
  // past the separator that follows it.
  std::string getFieldWithQuoted(const std::string& line, size_t& pos) const;
  // Returns the text from `pos` up to the next separator and moves `pos` past that separator.
  std::string getFieldNoQuoted(const std::string& line, size_t& pos) const;

  // Every character of `separator` ends an unquoted field.
  std::string separator = ",";
  std::vector<std::vector<std::string>> rows;
  // The largest field count of any row.
  int maxColumns = 0;
};
