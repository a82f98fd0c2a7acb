// Bitmap fonts: the text form of ".fnt" files (info, common, page, char records) and the glyphs
// they describe on their page image.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "eng/Types.h"

namespace eng {

struct BMFontGlyph {
  Rect rect;  // on the page, pixels, y down
  float xOffset = 0, yOffset = 0, xAdvance = 0;
};

struct BMFontFace {
  float size = 0;  // the "info" size, or the line height when it names none
  float lineHeight = 0;
  float base = 0;
  std::string pageFile;   // page 0 as the file names it (relative to the .fnt)
  std::string pageImage;  // resolved path, set by loadBMFont
  std::map<char32_t, BMFontGlyph> glyphs;

  const BMFontGlyph* glyph(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
  }
};

// Parses the text of a ".fnt" file; `source` names it in log lines. "char" lines that cannot be
// read are skipped and logged; unknown records and keys are ignored. False, with `error` set,
// when there is no usable "common" line, no page 0 or no glyph.
bool parseBMFont(std::string_view text, const std::string& source, BMFontFace* out,
                 std::string* error);

// Reads a resolved ".fnt" file and its page image (relative to it); glyphs reaching outside the
// page are dropped and logged. Null, and logged, when either cannot be read.
std::shared_ptr<const BMFontFace> loadBMFont(const std::string& fntPath);

}  // namespace eng
