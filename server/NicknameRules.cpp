#include "NicknameRules.h"

#include <algorithm>
#include <vector>

#include "ResultCodes.h"

namespace server {
namespace {

// The code points of well-formed UTF-8 (no overlong forms, no surrogates); false when the
// bytes are not that.
bool decodeUtf8(std::string_view text, std::vector<char32_t>* points) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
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
    points->push_back(point);
    i += length;
  }
  return true;
}

struct Range {
  char32_t first, last;
};

bool inRanges(char32_t c, std::initializer_list<Range> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Characters that are not seen, or that make the text around them show other than typed:
// controls, zero-width characters, bidirectional marks, embeddings, overrides and isolates,
// other invisible formatting. Refused anywhere in a name.
bool isHidden(char32_t c) {
  return inRanges(c, {
                         {0x0080, 0x009F},  // C1 controls
                         {0x00AD, 0x00AD},  // soft hyphen
                         {0x034F, 0x034F},  // combining grapheme joiner
                         {0x061C, 0x061C},  // Arabic letter mark
                         {0x180E, 0x180E},  // Mongolian vowel separator
                         {0x200B, 0x200F},  // zero-width space, non-joiner, joiner; LRM, RLM
                         {0x2028, 0x202E},  // line and paragraph separators; embeddings, overrides
                         {0x2060, 0x206F},  // word joiner, invisible operators, isolates
                         {0xFEFF, 0xFEFF},  // zero-width no-break space (byte order mark)
                         {0xFFF9, 0xFFFB},  // interlinear annotation
                         {0x1D173, 0x1D17A},  // musical formatting
                         {0xE0000, 0xE007F},  // tags
                     });
}

// Characters that show as empty space (or as nothing on their own): allowed between others,
// but a name made only of them shows as no name at all.
bool isBlank(char32_t c) {
  return inRanges(c, {
                         {0x0020, 0x0020},  // space
                         {0x00A0, 0x00A0},  // no-break space
                         {0x115F, 0x1160},  // Hangul fillers
                         {0x1680, 0x1680},  // Ogham space mark
                         {0x17B4, 0x17B5},  // Khmer inherent vowels
                         {0x180B, 0x180D},  // Mongolian variation selectors
                         {0x180F, 0x180F},
                         {0x2000, 0x200A},    // en quad ... hair space
                         {0x202F, 0x202F},    // narrow no-break space
                         {0x205F, 0x205F},    // medium mathematical space
                         {0x2800, 0x2800},    // braille blank
                         {0x3000, 0x3000},    // ideographic space
                         {0x3164, 0x3164},    // Hangul filler
                         {0xFE00, 0xFE0F},    // variation selectors
                         {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
                         {0xE0100, 0xE01EF},  // variation selectors supplement
                     });
}

// ASCII controls make the text unclean, as a broken byte does.
bool isAsciiControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::int16_t checkNickname(std::string_view name, const WordFilter& filter) {
  if (name.empty()) return code::kNameEmpty;
  if (filter.containsForbidden(name)) return code::kNameForbiddenWord;
  if (name.size() > kMaxNicknameBytes) return code::kNameTooLong;
  return checkShownName(name, filter, kMaxNicknameBytes);
}

std::int16_t checkShownName(std::string_view name, const WordFilter& filter,
                            std::size_t maxCharacters) {
  if (name.empty()) return code::kNameEmpty;
  if (filter.containsForbidden(name)) return code::kNameForbiddenWord;
  std::vector<char32_t> points;
  if (!decodeUtf8(name, &points) || std::any_of(points.begin(), points.end(), isAsciiControl)) {
    return code::kNameBadText;
  }
  if (points.size() > maxCharacters) return code::kNameTooLong;
  if (std::any_of(points.begin(), points.end(), isHidden) ||
      std::all_of(points.begin(), points.end(), isBlank)) {
    return code::kNameForbiddenWord;
  }
  return code::kNameOk;
}

bool isCleanShownText(std::string_view text, std::size_t maxCharacters) {
  std::vector<char32_t> points;
  return decodeUtf8(text, &points) && points.size() <= maxCharacters &&
         std::none_of(points.begin(), points.end(),
                      [](char32_t c) { return (isAsciiControl(c) && c != '\n') || isHidden(c); });
}

}  // namespace server
