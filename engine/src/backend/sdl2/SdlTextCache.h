// Lines of TrueType text rendered into textures of one renderer. Fonts are opened once per
// file and pixel size; rendered lines are kept by text, font and size, the least recently
// used dropped beyond a bound. Lines are rendered white: the caller colours them when drawing,
// so one texture serves every colour.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include <SDL_ttf.h>

#include "backend/sdl2/SdlTexture.h"

namespace eng::backend {

class SdlTextCache {
 public:
  static constexpr std::size_t kDefaultMaxLines = 256;

  explicit SdlTextCache(SDL_Renderer* renderer, std::size_t maxLines = kDefaultMaxLines);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The line rendered with `fontPath` at `pixelSize`; null for an empty line or a font that
  // cannot be opened. The pointer stays valid until the next call.
  const SdlTexture* line(const std::string& text, const std::string& fontPath, int pixelSize);
  // The open font, or null when the file cannot be opened (remembered, tried once).
  TTF_Font* font(const std::string& fontPath, int pixelSize);

  std::size_t lineCount() const { return lines_.size(); }
  bool holdsLine(const std::string& text, const std::string& fontPath, int pixelSize) const;

 private:
  struct Line {
    std::string key;
    SdlTexture image;
  };
  static std::string keyOf(const std::string& text, const std::string& fontPath, int pixelSize);

  SDL_Renderer* renderer_;
  std::size_t maxLines_;
  std::list<Line> lines_;  // most recently used first
  std::unordered_map<std::string, std::list<Line>::iterator> byKey_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: cannot be opened
};

}  // namespace eng::backend
