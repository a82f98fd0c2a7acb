// Owned SDL surfaces: 32-bit RGBA for glyph pages, 8-bit indexed (palette entry 0
// transparent) for placeholders, which keeps big flat pictures cheap to encode.
#pragma once

#include <SDL.h>

#include <memory>

namespace assetgen {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A transparent RGBA surface; null when SDL cannot allocate it.
inline Surface makeSurface(int width, int height) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace assetgen
