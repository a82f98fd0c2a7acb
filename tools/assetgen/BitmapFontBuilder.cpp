/*
 * Turns a string of characters into one glyph page and the text that describes it. build() decodes
 * the characters to sorted, unique code points, renders each through the painter's font, packs the
 * results and then writes a line per glyph while copying its pixels to the page. Glyphs, sizes and
 * packed rectangles share one index, so all three have to stay in the same order. `out` is filled
 * at the very end and is untouched on failure.
 */
#include "assetgen/BitmapFontBuilder.h"

#include <algorithm>
#include <vector>

#include "assetgen/ShelfPacker.h"

namespace assetgen {
namespace {

// The file name without folder or last extension: "fonts/num.fnt" gives "num".
std::string faceOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

// The lead byte tells how many bytes follow, and each of those adds six bits: C3 A9 starts with 3
// and becomes (3 << 6) | 0x29 = 233. On failure `out` keeps what was decoded before the bad byte.
bool BitmapFontBuilder::decodeUtf8(const std::string& text, std::vector<uint32_t>* out) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xe0) == 0xc0) {
      cp = b & 0x1f, extra = 1;
    } else if ((b & 0xf0) == 0xe0) {
      cp = b & 0x0f, extra = 2;
    } else if ((b & 0xf8) == 0xf0) {
      cp = b & 0x07, extra = 3;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) return false;  // cut off at the end
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3f);
    }
    out->push_back(cp);
    i += 1 + static_cast<size_t>(extra);
  }
  return true;
}

bool BitmapFontBuilder::build(const BitmapFontEntry& entry, const std::string& pageFile,
                              BitmapFont* out, std::string* error) {
  std::vector<uint32_t> codes;
  if (!decodeUtf8(entry.chars, &codes)) {
    *error = "chars= is not UTF-8";
    return false;
  }
  // The space is added even when not asked for. Sorting comes before unique(), which removes only
  // neighbouring duplicates.
  if (std::find(codes.begin(), codes.end(), uint32_t{' '}) == codes.end()) codes.push_back(' ');
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

  TTF_Font* font = painter_->fontAt(entry.size);
  const SDL_Color ink{entry.colour.r, entry.colour.g, entry.colour.b, 255};
  struct Glyph {
    uint32_t code;
    int advance;
    Surface pixels;  // null for a glyph with no ink (the space)
  };
  std::vector<Glyph> glyphs;
  std::string missing;
  for (uint32_t code : codes) {
    if (!TTF_GlyphIsProvided32(font, code)) {
      missing += " U+" + std::to_string(code);
      continue;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    Surface pixels;
    // The space is kept for its advance alone and is not rendered; any other glyph that fails to
    // render is dropped.
    if (code != ' ') pixels.reset(TTF_RenderGlyph32_Blended(font, code, ink));
    if (code != ' ' && !pixels) continue;
    glyphs.push_back(Glyph{code, advance, std::move(pixels)});
  }
  if (glyphs.empty()) {
    *error = "the font draws none of chars=";
    return false;
  }

  std::vector<PackedRect> sizes;
  // The space takes a 1x1 rectangle, so that rects[i] still matches glyphs[i].
  for (const Glyph& g : glyphs)
    sizes.push_back(g.pixels ? PackedRect{0, 0, g.pixels->w, g.pixels->h} : PackedRect{0, 0, 1, 1});
  const std::optional<Packing> packing = ShelfPacker(2, 4096).pack(sizes);
  Surface page = packing ? makeSurface(packing->pageWidth, packing->pageHeight) : Surface();
  if (!page) {
    *error = "the glyph page cannot be made";
    return false;
  }

  std::string fnt;
  fnt += "info face=\"" + faceOf(entry.path) + "\" size=" + std::to_string(entry.size) + "\n";
  fnt += "common lineHeight=" + std::to_string(TTF_FontLineSkip(font)) +
         " base=" + std::to_string(TTF_FontAscent(font)) +
         " scaleW=" + std::to_string(packing->pageWidth) +
         " scaleH=" + std::to_string(packing->pageHeight) + " pages=1\n";
  fnt += "page id=0 file=\"" + pageFile + "\"\n";
  fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const PackedRect& r = packing->rects[i];
    const Glyph& g = glyphs[i];
    if (g.pixels) {
      // Without blending the glyph's alpha is copied as it is; blending would mix its edges with
      // the empty page.
      SDL_SetSurfaceBlendMode(g.pixels.get(), SDL_BLENDMODE_NONE);
      SDL_Rect at{r.x, r.y, r.width, r.height};
      SDL_BlitSurface(g.pixels.get(), nullptr, page.get(), &at);
    }
    // The placeholder pixel of the space is not passed on: its line has size 0x0 but a real
    // advance.
    const int w = g.pixels ? r.width : 0, h = g.pixels ? r.height : 0;
    fnt += "char id=" + std::to_string(g.code) + " x=" + std::to_string(r.x) +
           " y=" + std::to_string(r.y) + " width=" + std::to_string(w) +
           " height=" + std::to_string(h) +
           " xoffset=0 yoffset=0 xadvance=" + std::to_string(g.advance) + " page=0 chnl=0\n";
  }
  // Set after all the failure exits, so here it is a warning that goes with a true result.
  if (!missing.empty()) *error = "the font has no glyph for" + missing;
  out->fntText = std::move(fnt);
  out->page = std::move(page);
  return true;
}

}  // namespace assetgen
