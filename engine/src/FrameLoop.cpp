/*
 * Drives the director frame by frame. run() launches the app and then repeats turn() until a quit
 * request or the frame limit; each turn runs posted tasks, feeds backend input to the scene, steps
 * the director and, with a window, presents the result. Only the task list is taken under a lock.
 */
#include <chrono>
#include <thread>

#include "backend/Backend.h"
#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"

namespace eng {
namespace {

// Window input goes where a finger's and a keyboard's would.
class SceneInput : public backend::InputSink {
 public:
  explicit SceneInput(FrameLoop& loop) : loop_(loop) {}
  void touchBegan(int id, const Vec2& p) override { input::touchDown(p, id); }
  void touchMoved(int id, const Vec2& p) override { input::touchMove(p, id); }
  void touchEnded(int id, const Vec2& p) override { input::touchUp(p, id); }
  void touchCancelled(int id, const Vec2& p) override { input::touchCancel(p, id); }
  void textInput(const std::string& utf8) override { input::typeText(utf8); }
  void backspace() override { input::pressBackspace(); }
  void returnKey() override { input::pressReturn(); }
  void quit() override { loop_.requestQuit(); }

 private:
  FrameLoop& loop_;
};

}  // namespace

FrameLoop::FrameLoop() = default;
FrameLoop::~FrameLoop() = default;

bool FrameLoop::open(const RunOptions& options, std::string* error) {
  options_ = options;
  backend_ = options.window ? backend::createSdlBackend() : backend::createHeadlessBackend();
  Size design = Director::getInstance()->getWinSize();
  if (!backend_->open(options.title, design, error)) {
    // Dropped so that hasWindow() stays false and a later run() tries to open again.
    backend_.reset();
    return false;
  }
  return true;
}

bool FrameLoop::hasWindow() const { return backend_ && backend_->hasWindow(); }

void FrameLoop::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(tasksMutex_);
  tasks_.push_back(std::move(fn));
}

void FrameLoop::enterBackground() {
  // Repeated calls are ignored, so the app hears of each change once; before run() has set app_,
  // only the flag changes.
  if (background_) return;
  background_ = true;
  if (app_) app_->applicationDidEnterBackground();
}

void FrameLoop::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (app_) app_->applicationWillEnterForeground();
}

void FrameLoop::turn(float dt) {
  std::vector<std::function<void()>> tasks;
  {
    // Swapped out under the lock but run after it is released: a task may call post() without
    // deadlocking, and what it posts waits for the next turn.
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks.swap(tasks_);
  }
  for (auto& fn : tasks) fn();
  if (!backend_) backend_ = backend::createHeadlessBackend();
  SceneInput sink(*this);
  backend_->pollEvents(sink);
  Director* director = Director::getInstance();
  // Tasks and input come first, so they still work while animation is stopped; frames_ then stands
  // still.
  if (!director->isAnimating()) return;
  director->step(dt);
  ++frames_;
  if (backend_->hasWindow()) {
    RenderQueue queue;
    director->render(queue);
    backend_->present(queue);
  }
}

int FrameLoop::run(Application& app) {
  app_ = &app;
  if (!backend_ && !open(options_, nullptr)) return 1;
  if (!app.applicationDidFinishLaunching()) {
    log("the app did not launch");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  // A negative maxFrames means no limit, 0 runs no turn at all.
  while (!quit_ && (options_.maxFrames < 0 || static_cast<long>(frames_) < options_.maxFrames)) {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    // The step is the nominal interval, not measured time, so a slow frame slows the game instead
    // of making it jump.
    turn(static_cast<float>(interval));
    // Without realTime frames run back to back, but a stopped director still sleeps rather than
    // spinning.
    if (options_.realTime || !director->isAnimating()) {
      // Counted from the previous deadline: with a 20 ms interval, a 5 ms turn sleeps about 15 ms.
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      auto now = Clock::now();
      // A long stall (a breakpoint, a slow machine) is not made up with a burst of frames.
      if (next < now) next = now;
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

bool FrameLoop::screenshot(const std::string& path, float scale, std::string* error) {
  RenderQueue queue;
  Director* director = Director::getInstance();
  // Draws the current state without stepping, so a scene change still queued is not in the
  // picture.
  director->render(queue);
  return backend::renderToPng(queue, director->getWinSize(), scale, path, error);
}

bool FrameLoop::screenshot(std::FILE* out, float scale, std::string* error) {
  RenderQueue queue;
  Director* director = Director::getInstance();
  director->render(queue);
  return backend::renderToPng(queue, director->getWinSize(), scale, out, error);
}

}  // namespace eng
