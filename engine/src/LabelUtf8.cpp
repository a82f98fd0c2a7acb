#include "LabelUtf8.h"

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point starting at text[i] and its length; {U+FFFD, 1} when it is not valid.
CodePoint decodeAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return {b0, i, 1};
  size_t length = 0;
  char32_t value = 0;
  // The allowed range of the second byte keeps out overlong forms, surrogates and values
  // beyond U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacement, i, 1};
  }
  if (text.size() - i < length) return {kReplacement, i, 1};
  if (byte(1) < lo || byte(1) > hi) return {kReplacement, i, 1};
  for (size_t k = 1; k < length; ++k) {
    if (!isContinuation(byte(k))) return {kReplacement, i, 1};
    value = (value << 6) | (byte(k) & 0x3F);
  }
  return {value, i, length};
}

}  // namespace

std::vector<CodePoint> decodeUtf8(std::string_view text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    out.push_back(decodeAt(text, i));
    i += out.back().length;
  }
  return out;
}

bool isWideCodePoint(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||    // hangul leading jamo
         (c >= 0x2E80 && c <= 0x303E) ||    // CJK radicals, symbols and punctuation
         (c >= 0x3040 && c <= 0xA4CF) ||    // kana, bopomofo, CJK ideographs, yi
         (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||    // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||    // full-width signs
         (c >= 0x1F300 && c <= 0x1F64F) ||  // pictographs and emoticons
         (c >= 0x1F900 && c <= 0x1F9FF) ||  // supplemental pictographs
         (c >= 0x20000 && c <= 0x3FFFD);    // CJK extension planes
}

}  // namespace eng
