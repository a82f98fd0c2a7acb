// The private seam between the engine and what shows a frame: the headless backend (tests,
// CI, automation) or an SDL2 window. No backend type appears in a public header.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "eng/RenderQueue.h"
#include "eng/Types.h"

namespace eng::backend {

// What a backend reports from the outside world, in design coordinates (y up).
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void touchBegan(int id, const Vec2& designPoint) = 0;
  virtual void touchMoved(int id, const Vec2& designPoint) = 0;
  virtual void touchEnded(int id, const Vec2& designPoint) = 0;
  virtual void touchCancelled(int id, const Vec2& designPoint) = 0;
  // UTF-8 text typed into the focused edit box.
  virtual void textInput(const std::string& utf8) = 0;
  virtual void backspace() = 0;
  virtual void returnKey() = 0;
  // The window was closed.
  virtual void quit() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the window (or nothing, headless) for a design area of `design` points.
  virtual bool open(const std::string& title, const Size& design, std::string* error) = 0;
  // Delivers pending window events to `sink`.
  virtual void pollEvents(InputSink& sink) = 0;
  // Shows one frame.
  virtual void present(const RenderQueue& queue) = 0;
  virtual bool hasWindow() const = 0;
};

std::unique_ptr<Backend> createHeadlessBackend();
// The SDL2 window; its open() fails when there is no display.
std::unique_ptr<Backend> createSdlBackend();

// Renders a frame with SDL2's software renderer on an off-screen surface of the design size
// times `scale`, and writes it as a PNG. Works without a display.
bool renderToPng(const RenderQueue& queue, const Size& design, float scale, const std::string& path,
                 std::string* error);
// The same into a file already open for writing, which stays open.
bool renderToPng(const RenderQueue& queue, const Size& design, float scale, std::FILE* out,
                 std::string* error);

}  // namespace eng::backend
