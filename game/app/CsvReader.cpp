#include "app/CsvReader.h"

#include <algorithm>

#include "eng/Files.h"
#include "eng/Log.h"

int CsvReader::openAndResolveFile(const char* path) {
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
  if (column >= fields.size()) return "";
  return fields[column].c_str();
}

void CsvReader::rowSplit(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '\n') {
      ++pos;
      continue;
    }
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    fieldSplit(text.substr(pos, end - pos));
    pos = end;
  }
}

void CsvReader::fieldSplit(const std::string& rawLine) {
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A line that held only its carriage return is a blank line, as it is without one.
  if (line.empty()) return;

  std::vector<std::string> fields;
  size_t pos = 0;
  bool endsWithSeparator = false;
  while (pos < line.size()) {
    const bool quoted = line[pos] == '"';
    const bool closed = !quoted || line.find('"', pos + 1) != std::string::npos;
    fields.push_back(quoted ? getFieldWithQuoted(line, pos) : getFieldNoQuoted(line, pos));
    // The field stopped at a separator that was the line's last character.
    endsWithSeparator =
        closed && pos == line.size() && separator.find(line[pos - 1]) != std::string::npos;
  }
  if (endsWithSeparator) fields.emplace_back();
  maxColumns = std::max(maxColumns, static_cast<int>(fields.size()));
  rows.push_back(std::move(fields));
}

std::string CsvReader::getFieldWithQuoted(const std::string& line, size_t& pos) const {
  const size_t start = pos + 1;
  const size_t close = line.find('"', start);
  if (close == std::string::npos) {
    // No closing quote: the field runs to the line's last character, which it leaves out.
    pos = line.size();
    if (start + 1 >= line.size()) return "";
    return line.substr(start, line.size() - 1 - start);
  }
  std::string field = line.substr(start, close - start);
  const size_t sep = line.find_first_of(separator, close + 1);
  pos = sep == std::string::npos ? line.size() : sep + 1;
  return field;
}

std::string CsvReader::getFieldNoQuoted(const std::string& line, size_t& pos) const {
  const size_t sep = line.find_first_of(separator, pos);
  const size_t end = sep == std::string::npos ? line.size() : sep;
  std::string field = line.substr(pos, end - pos);
  pos = sep == std::string::npos ? line.size() : sep + 1;
  return field;
}
