// UTF-8 decoding for text layout: code points with the bytes they came from, so lines are cut
// only between code points.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace eng {

struct CodePoint {
  char32_t value = 0;
  size_t offset = 0;  // first byte in the text
  size_t length = 0;  // bytes
};

// Every byte of the text belongs to exactly one code point; a byte that does not start a
// valid sequence (overlong, surrogate, beyond U+10FFFF, cut short) decodes alone to U+FFFD.
std::vector<CodePoint> decodeUtf8(std::string_view text);

// CJK ideographs, kana, hangul, full-width forms and the like, which take a full em.
bool isWideCodePoint(char32_t c);

}  // namespace eng
