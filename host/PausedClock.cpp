#include "PausedClock.h"

#include <cmath>
#include <utility>

#include "eng/Application.h"
#include "eng/Clock.h"
#include "eng/Director.h"

namespace host {
namespace {

// How often a hold looks whether the host was asked to quit (a signal cannot wake it).
constexpr auto kQuitPoll = std::chrono::milliseconds(50);

}  // namespace

void PausedClock::install() {
  eng::Clock::set(eng::Clock::now());
  postHold();
}

void PausedClock::advanceDeviceClock(double seconds) {
  // Whole milliseconds of the total, so 60 frames of 1/60 s move the clock by exactly 1 s.
  gameSeconds_ += seconds;
  const std::int64_t millis = std::llround(gameSeconds_ * 1000);
  eng::Clock::advance(static_cast<double>(millis - clockMillis_) / 1000);
  clockMillis_ = millis;
}

void PausedClock::postHold() {
  loop_.post([this] { hold(); });
}

void PausedClock::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(fn));
  }
  changed_.notify_all();
}

void PausedClock::hold() {
  eng::Director* director = eng::Director::getInstance();
  std::unique_lock<std::mutex> lock(mutex_);
  holding_ = true;
  changed_.notify_all();
  for (;;) {
    while (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    if (released_ || loop_.quitRequested()) {
      // The loop ends after this turn; it must not run a frame nobody asked for on the way.
      director->stopAnimation();
      holding_ = false;
      return;
    }
    // In the background this turn runs no frame: nothing to hold back.
    if (!director->isAnimating()) break;
    if (granted_ > 0) {
      --granted_;
      advanceDeviceClock(director->getAnimationInterval());
      break;
    }
    changed_.wait_for(lock, kQuitPoll);
  }
  holding_ = false;
  lock.unlock();
  changed_.notify_all();
  postHold();
}

bool PausedClock::runFrames(unsigned long frames, std::chrono::milliseconds stall) {
  if (frames == 0) return true;
  std::lock_guard<std::mutex> turn(runMutex_);
  std::unique_lock<std::mutex> lock(mutex_);
  if (released_) return false;
  granted_ += frames;
  changed_.notify_all();
  unsigned long left = granted_;
  auto deadline = std::chrono::steady_clock::now() + stall;
  // Done when every granted frame has started and the engine thread is back in its hold,
  // which it reaches only after the frame before has finished.
  while (!(granted_ == 0 && holding_)) {
    if (released_) return false;
    if (granted_ < left) {
      left = granted_;
      deadline = std::chrono::steady_clock::now() + stall;
    }
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && granted_ == left &&
        !(granted_ == 0 && holding_)) {
      granted_ = 0;
      return false;
    }
  }
  return true;
}

void PausedClock::release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

}  // namespace host
