// Text bitmap fonts (.fnt) with their glyph page, drawn from the TrueType font.
#pragma once

#include <string>

#include "assetgen/Manifest.h"
#include "assetgen/PlaceholderPainter.h"
#include "assetgen/Surface.h"

namespace assetgen {

struct BitmapFont {
  std::string fntText;
  Surface page;
};

class BitmapFontBuilder {
 public:
  explicit BitmapFontBuilder(PlaceholderPainter* painter) : painter_(painter) {}

  // The glyphs of `entry.chars` (UTF-8) plus a space, packed on one page named `pageFile`.
  // False with `error` set when no glyph can be drawn or the page cannot be made; characters
  // the font lacks are left out and named in `error` while the result is still true.
  bool build(const BitmapFontEntry& entry, const std::string& pageFile, BitmapFont* out,
             std::string* error);

  // The code points of UTF-8 text; a malformed byte stops the decoding (false).
  static bool decodeUtf8(const std::string& text, std::vector<uint32_t>* out);

 private:
  PlaceholderPainter* painter_;
};

}  // namespace assetgen
