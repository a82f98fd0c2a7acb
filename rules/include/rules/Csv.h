// Splits the text of our CSV tables into rows of fields.
//
// Lines end at line feeds; a carriage return before the line feed is dropped, and empty
// lines (a lone carriage return included) give no row, so Windows line ends read like plain
// ones. A field that starts with a double quote runs to the next double quote and may hold
// separators (a quote cannot be escaped inside it; text between the closing quote and the
// next separator is dropped; without a closing quote the field runs to the line's last
// character, which it leaves out). Any other field runs to the next separator character. A
// line ending in a separator has an empty last field. Fields are kept exactly as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rules {

struct CsvRow {
  int line = 0;  // 1-based line of the text the row came from
  std::vector<std::string> fields;
};

class CsvSplitter {
 public:
  // Every character of `separators` ends an unquoted field.
  explicit CsvSplitter(std::string separators = ",") : separators_(std::move(separators)) {}

  // The rows of `text`, blank lines left out.
  std::vector<CsvRow> rows(std::string_view text) const;
  // The fields of one line without its line feed; none for a blank line.
  std::vector<std::string> fields(std::string_view line) const;
  // At `pos` stands a double quote: returns the text up to the closing quote and moves `pos`
  // past the separator that follows it (or to the end of the line).
  std::string quotedField(std::string_view line, size_t& pos) const;
  // Returns the text from `pos` up to the next separator and moves `pos` past that separator.
  std::string plainField(std::string_view line, size_t& pos) const;

 private:
  std::string separators_;
};

}  // namespace rules
