// The desktop window: SDL2 video with an accelerated renderer when there is one (software
// otherwise). The mouse plays the finger (touch id 0); keys reach the focused edit box. The
// window also brings the sound: while it is open the audio engine plays through SDL_mixer.
#include <SDL.h>

#include <memory>
#include <string>

#include "backend/Backend.h"
#include "backend/sdl2/SdlAudioOutput.h"
#include "backend/sdl2/SdlFrameRenderer.h"
#include "backend/sdl2/SdlLibraries.h"
#include "backend/sdl2/ShowAllMapping.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"

namespace eng::backend {
namespace {

// A phone-shaped window that fits a laptop screen: the design area at this scale.
constexpr float kWindowScale = 0.42f;

class SdlWindowBackend : public Backend {
 public:
  ~SdlWindowBackend() override {
    if (sound_) AudioEngine::getInstance()->setOutput(nullptr);
    frame_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(const std::string& title, const Size& design, std::string* error) override {
    design_ = design;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, "no display");
    started_ = true;
    if (!onScreen()) {
      if (error) *error = "no display answers at " + displayName();
      return false;
    }
    if (!startSdlImageAndText(error)) return false;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(design.width * kWindowScale),
                               static_cast<int>(design.height * kWindowScale),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail(error, "cannot open a window");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(error, "cannot create a renderer");
    frame_ = std::make_unique<SdlFrameRenderer>(renderer_);
    SDL_StartTextInput();
    startSound();
    return true;
  }

  void pollEvents(InputSink& sink) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          sink.quit();
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            pressed_ = true;
            sink.touchBegan(0, toDesign(e.button.x, e.button.y));
          }
          break;
        case SDL_MOUSEMOTION:
          if (pressed_) sink.touchMoved(0, toDesign(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
            pressed_ = false;
            sink.touchEnded(0, toDesign(e.button.x, e.button.y));
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_LEAVE && pressed_) {
            pressed_ = false;
            sink.touchCancelled(0, lastDesignPoint_);
          }
          break;
        case SDL_TEXTINPUT:
          sink.textInput(e.text.text);
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_BACKSPACE) sink.backspace();
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
            sink.returnKey();
          }
          break;
        default:
          break;
      }
    }
  }

  void present(const RenderQueue& queue) override {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    frame_->draw(queue, design_);
    SDL_RenderPresent(renderer_);
  }

  bool hasWindow() const override { return true; }

 private:
  // Without a sound device the game runs silent; its sound calls are still recorded.
  void startSound() {
    std::string why;
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open(&why);
    if (!output) {
      log("running without sound (%s)", why.c_str());
      return;
    }
    AudioEngine::getInstance()->setOutput(std::move(output));
    sound_ = true;
  }

  // When no display answers, SDL falls back to drivers that show nothing; a window there is
  // one nobody sees. They count only when asked for by name (SDL_VIDEODRIVER).
  static bool onScreen() {
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return (asked && *asked) || (driver != "offscreen" && driver != "dummy");
  }

  static std::string displayName() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string name;
    if (x && *x) name = std::string("DISPLAY=") + x;
    if (wayland && *wayland)
      name += (name.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
    return name.empty() ? "no DISPLAY or WAYLAND_DISPLAY" : name;
  }

  static bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  }

  // Window coordinates are logical points; the renderer may have more pixels (high DPI).
  Vec2 toDesign(int x, int y) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1,
          sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
    ShowAllMapping m(design_, pw, ph);
    lastDesignPoint_ = m.toDesign(Vec2(x * sx, y * sy));
    return lastDesignPoint_;
  }

  Size design_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFrameRenderer> frame_;
  bool started_ = false, pressed_ = false, sound_ = false;
  Vec2 lastDesignPoint_;
};

}  // namespace

std::unique_ptr<Backend> createSdlBackend() {
  auto backend = std::make_unique<SdlWindowBackend>();
  return backend;
}

}  // namespace eng::backend
