// The window backend with a display nobody answers: SDL would fall back to its off-screen
// driver, and a window there is one nobody sees, so opening fails and says where it looked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backend/Backend.h"

// SDL's video start-up leaves a buffer of the system's D-Bus library behind.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

TEST(SdlWindowBackend, ADisplayThatDoesNotAnswerOpensNoWindow) {
  setenv("DISPLAY", ":59999", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::unique_ptr<eng::backend::Backend> window = eng::backend::createSdlBackend();
  std::string error;
  EXPECT_FALSE(window->open("Korvel", eng::Size(1080, 1920), &error));
  EXPECT_NE(error.find("DISPLAY=:59999"), std::string::npos) << error;
}

}  // namespace
