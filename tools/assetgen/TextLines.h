// The lines of a text file as the generator reads them: split at line feeds, a carriage return
// before the line feed dropped, numbered from 1.
#pragma once

#include <string_view>

namespace assetgen {

// Calls `each(line, number)` for every line of `text`, blank ones included.
template <typename Each>
void forEachLine(std::string_view text, Each&& each) {
  int number = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line, ++number);
    pos = end + 1;
  }
}

}  // namespace assetgen
