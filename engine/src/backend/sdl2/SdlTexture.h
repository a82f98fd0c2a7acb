// A texture owned by one of the SDL caches, with its size in pixels.
#pragma once

#include <SDL.h>

namespace eng::backend {

struct SdlTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

}  // namespace eng::backend
