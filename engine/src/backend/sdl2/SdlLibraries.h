// SDL_image and SDL_ttf start once per process, on first use, and stay up until exit. Neither
// needs SDL's video subsystem, so off-screen renders work without a display.
#pragma once

#include <string>

namespace eng::backend {

// True when both libraries are ready; otherwise false with the reason in `error` (if given).
bool startSdlImageAndText(std::string* error);

}  // namespace eng::backend
