#include "NicknameRules.h"

#include "ResultCodes.h"

namespace server {
namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates) without control characters.
bool isCleanText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::int16_t checkNickname(std::string_view name, const WordFilter& filter) {
  if (name.empty()) return code::kNameEmpty;
  if (filter.containsForbidden(name)) return code::kNameForbiddenWord;
  if (name.size() > kMaxNicknameBytes) return code::kNameTooLong;
  if (!isCleanText(name)) return code::kNameBadText;
  return code::kNameOk;
}

}  // namespace server
