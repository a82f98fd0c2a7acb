/*
 * Starts both libraries inside a static initialiser and gives every caller the stored outcome.
 */
#include "backend/sdl2/SdlLibraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace eng::backend {

bool startSdlImageAndText(std::string* error) {
  // Runs on the first call only; a failure is kept and never retried.
  static const std::string failure = []() -> std::string {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      return std::string("SDL_image cannot read PNG: ") + IMG_GetError();
    }
    if (TTF_Init() != 0) return std::string("SDL_ttf failed to start: ") + TTF_GetError();
    return {};
  }();
  if (!failure.empty() && error) *error = failure;
  return failure.empty();
}

}  // namespace eng::backend
