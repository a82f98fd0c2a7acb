/*
 * Turns a comma-separated text file into a list of words and tests a name against them by plain
 * substring search, so load or parse has to run before containsForbidden can refuse anything.
 */
#include "WordFilter.h"

#include <fstream>
#include <sstream>

#include "Log.h"

namespace server {

void WordFilter::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logLine("word filter %s cannot be read: no forbidden words", path.c_str());
    words_.clear();
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  parse(bytes.str());
}

void WordFilter::parse(std::string_view text) {
  words_.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view word = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!word.empty() && (word.front() == '\n' || word.front() == '\r')) word.remove_prefix(1);
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.remove_suffix(1);
    // An empty word must stay out: find succeeds on it at position 0, so containsForbidden would
    // refuse every name. The text "a,,b" therefore gives two words.
    if (!word.empty()) words_.emplace_back(word);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

bool WordFilter::containsForbidden(std::string_view name) const {
  for (const std::string& word : words_) {
    if (name.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace server
