// Image files decoded into textures of one renderer, each file loaded once. A file that cannot
// be decoded is remembered as missing, so it is tried (and reported) only once.
#pragma once

#include <string>
#include <unordered_map>

#include "backend/sdl2/SdlTexture.h"

namespace eng::backend {

class SdlImageCache {
 public:
  explicit SdlImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlImageCache();
  SdlImageCache(const SdlImageCache&) = delete;
  SdlImageCache& operator=(const SdlImageCache&) = delete;

  // The texture of the file at `path` (already resolved); null when it cannot be loaded.
  const SdlTexture* get(const std::string& path);

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, SdlTexture> textures_;  // texture null: missing
};

}  // namespace eng::backend
