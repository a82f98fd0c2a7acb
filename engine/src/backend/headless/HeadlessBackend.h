// The backend with no window: frames are counted, never shown, and no input arrives. Serves
// tests, CI, automation and screenshots (which render through renderToPng).
#pragma once

#include "backend/Backend.h"

namespace eng::backend {

class HeadlessBackend : public Backend {
 public:
  bool open(const std::string& title, const Size& design, std::string* error) override;
  void pollEvents(InputSink& sink) override;
  void present(const RenderQueue& queue) override;
  bool hasWindow() const override { return false; }

  int framesPresented() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace eng::backend
