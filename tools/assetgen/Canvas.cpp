#include "assetgen/Canvas.h"

#include <limits>

namespace assetgen {

std::unique_ptr<Canvas> Canvas::create(int width, int height) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8));
  if (!s) return nullptr;
  const SDL_Color clear{0, 0, 0, 0};
  SDL_SetPaletteColors(s->format->palette, &clear, 0, 1);
  SDL_FillRect(s.get(), nullptr, 0);
  return std::unique_ptr<Canvas>(new Canvas(std::move(s)));
}

uint8_t Canvas::index(Colour c) {
  const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  if (auto it = indices_.find(key); it != indices_.end()) return it->second;
  SDL_Palette* palette = surface_->format->palette;
  if (used_ < palette->ncolors) {
    const SDL_Color colour{c.r, c.g, c.b, 255};
    SDL_SetPaletteColors(palette, &colour, used_, 1);
    const auto i = static_cast<uint8_t>(used_++);
    indices_.emplace(key, i);
    return i;
  }
  approximated_ = true;
  uint8_t best = 1;
  int bestDistance = std::numeric_limits<int>::max();
  for (const auto& [k, i] : indices_) {
    const int dr = static_cast<int>((k >> 16) & 0xff) - c.r;
    const int dg = static_cast<int>((k >> 8) & 0xff) - c.g;
    const int db = static_cast<int>(k & 0xff) - c.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

void Canvas::fill(const SDL_Rect& rect, Colour c) { SDL_FillRect(surface_.get(), &rect, index(c)); }

void Canvas::drawText(SDL_Surface* text, SDL_Rect at, SDL_Rect clip) {
  SDL_SetClipRect(surface_.get(), &clip);
  SDL_BlitSurface(text, nullptr, surface_.get(), &at);
  SDL_SetClipRect(surface_.get(), nullptr);
}

}  // namespace assetgen
