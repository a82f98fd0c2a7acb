// The app's life cycle as the game sees it, and the frame loop that the host runs it in.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

namespace backend {
class Backend;
}

// Implemented by the game: launch, background and foreground.
class Application {
 public:
  virtual ~Application() = default;
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

struct RunOptions {
  // Open an SDL2 window; otherwise run headless.
  bool window = false;
  // Stop after this many frames (negative: run until asked to quit).
  long maxFrames = -1;
  // Pace frames to the director's animation interval; off, frames run back to back.
  bool realTime = true;
  std::string title = "Korvel";
};

class FrameLoop {
 public:
  FrameLoop();
  ~FrameLoop();

  // Opens the backend; false (with the reason) when a window was asked for and cannot open.
  bool open(const RunOptions& options, std::string* error);
  bool hasWindow() const;
  // Launches the app and runs frames until quit or maxFrames; returns the process exit code.
  // The app stays attached (background and foreground reach it) and must outlive the loop's use.
  int run(Application& app);
  // One loop turn: host tasks, window events, and a frame of dt seconds if the director's
  // animation runs. For tests and for run().
  void turn(float dt);

  // Thread-safe. Host work (automation) runs on the engine thread at the next turn, even while
  // the animation loop is stopped in the background.
  void post(std::function<void()> fn);
  // Thread-safe.
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // The app leaving and returning to the foreground, as the phone reports it.
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return background_; }

  // Writes the current frame as a PNG of the design size times `scale`.
  bool screenshot(const std::string& path, float scale, std::string* error);
  // The same into a file already open for writing, which stays open.
  bool screenshot(std::FILE* out, float scale, std::string* error);
  unsigned long framesRun() const { return frames_; }

 private:
  std::unique_ptr<backend::Backend> backend_;
  Application* app_ = nullptr;
  RunOptions options_;
  std::atomic<bool> quit_{false};
  bool background_ = false;
  unsigned long frames_ = 0;
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
