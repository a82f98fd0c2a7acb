/*
 * Renders text lines through SDL_ttf and keeps them in a list ordered by use, with a map from key
 * to list position for lookup. line() takes its font from font(), which records opened and failed
 * fonts in a table of its own. The list and the map must change together, since each map entry
 * holds an iterator into the list.
 */
#include "backend/sdl2/SdlTextCache.h"

#include <algorithm>

namespace eng::backend {
namespace {

// Animated scales ask for many pixel sizes; beyond this many open fonts all are closed and
// reopened on demand.
constexpr std::size_t kMaxOpenFonts = 64;

}  // namespace

// A bound of 0 becomes 1; with 0, the eviction loop in line() would go on to pop an empty list.
SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::size_t maxLines)
    : renderer_(renderer), maxLines_(std::max<std::size_t>(maxLines, 1)) {}

SdlTextCache::~SdlTextCache() {
  for (Line& l : lines_) SDL_DestroyTexture(l.image.texture);
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
}

std::string SdlTextCache::keyOf(const std::string& text, const std::string& fontPath,
                                int pixelSize) {
  return std::to_string(pixelSize) + '\n' + fontPath + '\n' + text;
}

// Leaves the order of use untouched, unlike line().
bool SdlTextCache::holdsLine(const std::string& text, const std::string& fontPath,
                             int pixelSize) const {
  return byKey_.count(keyOf(text, fontPath, pixelSize)) != 0;
}

TTF_Font* SdlTextCache::font(const std::string& fontPath, int pixelSize) {
  auto key = std::make_pair(fontPath, pixelSize);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  // Closes every font, so pointers from earlier calls dangle, while rendered lines are textures
  // and stay usable. Remembered failures are dropped too and get tried again.
  if (fonts_.size() >= kMaxOpenFonts) {
    for (auto& [k, f] : fonts_) {
      if (f) TTF_CloseFont(f);
    }
    fonts_.clear();
  }
  TTF_Font* f = (fontPath.empty() || pixelSize <= 0)
                    ? nullptr
                    : TTF_OpenFont(fontPath.c_str(), pixelSize);
  if (!f) {
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "font '%s' at %d px not opened: %s", fontPath.c_str(),
                pixelSize, TTF_GetError());
  }
  fonts_[key] = f;
  return f;
}

const SdlTexture* SdlTextCache::line(const std::string& text, const std::string& fontPath,
                                     int pixelSize) {
  if (text.empty()) return nullptr;
  std::string key = keyOf(text, fontPath, pixelSize);
  auto found = byKey_.find(key);
  if (found != byKey_.end()) {
    // splice moves the node without copying it, so the iterator in byKey_ stays valid.
    lines_.splice(lines_.begin(), lines_, found->second);
    return &lines_.front().image;
  }

  TTF_Font* f = font(fontPath, pixelSize);
  if (!f) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SdlTexture image{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!image.texture) return nullptr;
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);

  // Makes room before inserting: with a bound of 256 and 256 lines held, the last one goes first.
  while (lines_.size() >= maxLines_) {
    byKey_.erase(lines_.back().key);
    SDL_DestroyTexture(lines_.back().image.texture);
    lines_.pop_back();
  }
  lines_.push_front(Line{key, image});
  byKey_[std::move(key)] = lines_.begin();
  return &lines_.front().image;
}

}  // namespace eng::backend
