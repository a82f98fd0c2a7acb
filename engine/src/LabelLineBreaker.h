// Breaking label text into lines: at "\n" always, and where a line would grow past the
// maximum width, at spaces (which are dropped there) or next to wide (CJK) characters. A word
// longer than the width is cut between code points. Closing punctuation stays with what it
// closes, opening punctuation with what it opens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LaidLine {
  std::string text;
  float width = 0;
};

// `advance` gives each code point's width; `maxWidth` 0 or less: no wrapping. An empty text
// gives no lines; every "\n" starts a line.
std::vector<LaidLine> breakLines(std::string_view text, float maxWidth,
                                 const std::function<float(char32_t)>& advance);

}  // namespace eng
