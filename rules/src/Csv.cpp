/*
 * Splits separated text into rows of fields. rows cuts at line feeds and hands each line to
 * fields, which calls quotedField or plainField according to the first character; both move pos
 * past what they consumed. Since lines are cut first, a quoted field cannot span two lines.
 */
#include "rules/Csv.h"

namespace rules {

std::vector<CsvRow> CsvSplitter::rows(std::string_view text) const {
  std::vector<CsvRow> out;
  int line = 1;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string> split = fields(text.substr(pos, end - pos));
    // An empty line gives no row but still counts, so CsvRow keeps the line number in the text.
    if (!split.empty()) out.push_back({line, std::move(split)});
    pos = end + 1;
    ++line;
  }
  return out;
}

std::vector<std::string> CsvSplitter::fields(std::string_view line) const {
  // Drops the carriage return of a CRLF line end, which would otherwise stick to the last field.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> out;
  size_t pos = 0;
  bool endsWithSeparator = false;
  while (pos < line.size()) {
    const bool quoted = line[pos] == '"';
    // An unclosed quoted field also ends at line.size(), perhaps on a separator character that
    // belongs to its text; closed keeps that from adding an empty field.
    const bool closed = !quoted || line.find('"', pos + 1) != std::string_view::npos;
    out.push_back(quoted ? quotedField(line, pos) : plainField(line, pos));
    // The field stopped at a separator that was the line's last character.
    endsWithSeparator =
        closed && pos == line.size() && separators_.find(line[pos - 1]) != std::string::npos;
  }
  // With a comma as separator, "a," gives two fields, "a" and an empty one.
  if (endsWithSeparator) out.emplace_back();
  return out;
}

std::string CsvSplitter::quotedField(std::string_view line, size_t& pos) const {
  const size_t start = pos + 1;
  const size_t close = line.find('"', start);
  if (close == std::string_view::npos) {
    // No closing quote: the field runs to the line's last character, which it leaves out.
    pos = line.size();
    if (start + 1 >= line.size()) return "";
    return std::string(line.substr(start, line.size() - 1 - start));
  }
  std::string field(line.substr(start, close - start));
  // Text between the closing quote and the next separator is dropped, and a doubled quote is no
  // escape: it closes the field.
  const size_t sep = line.find_first_of(separators_, close + 1);
  pos = sep == std::string_view::npos ? line.size() : sep + 1;
  return field;
}

std::string CsvSplitter::plainField(std::string_view line, size_t& pos) const {
  const size_t sep = line.find_first_of(separators_, pos);
  const size_t end = sep == std::string_view::npos ? line.size() : sep;
  std::string field(line.substr(pos, end - pos));
  pos = sep == std::string_view::npos ? line.size() : sep + 1;
  return field;
}

}  // namespace rules
