#include "ui/Utf8Text.h"

#include <cstdint>

namespace eng::ui {
namespace {

// Length of the well-formed sequence starting at s[i], or 0 when there is none.
size_t sequenceLength(const std::string& s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(i);
  size_t len = 0;
  uint32_t cp = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return 0;  // continuation byte, or a lead byte that only starts overlong or too large forms
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return len;
}

}  // namespace

std::vector<std::string> splitCodePoints(const std::string& utf8, size_t* dropped) {
  std::vector<std::string> out;
  size_t bad = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = sequenceLength(utf8, i);
    if (len == 0) {
      ++bad;
      ++i;
      continue;
    }
    out.push_back(utf8.substr(i, len));
    i += len;
  }
  if (dropped) *dropped = bad;
  return out;
}

size_t countCodePoints(const std::string& utf8) { return splitCodePoints(utf8).size(); }

}  // namespace eng::ui
