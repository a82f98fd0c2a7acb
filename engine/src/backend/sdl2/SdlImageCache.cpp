/*
 * Turns a path into a texture in two stages, file to surface and surface to texture; the map entry
 * made before either stage records the outcome for later requests.
 */
#include "backend/sdl2/SdlImageCache.h"

#include <SDL_image.h>

namespace eng::backend {

SdlImageCache::~SdlImageCache() {
  for (auto& [path, entry] : textures_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

const SdlTexture* SdlImageCache::get(const std::string& path) {
  auto found = textures_.find(path);
  if (found != textures_.end()) return found->second.texture ? &found->second : nullptr;

  // Inserted before loading, so a failure below leaves a null texture that answers later calls.
  // References into an unordered_map survive rehashing, so returned pointers last as long as the
  // cache.
  SdlTexture& entry = textures_[path];
  SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str());
  if (!surface) {
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "image '%s' not loaded: %s", path.c_str(),
                path.empty() ? "no path" : IMG_GetError());
    return nullptr;
  }
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (!entry.texture) {
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "image '%s' has no texture: %s", path.c_str(),
                SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  return &entry;
}

}  // namespace eng::backend
