// --paused: time moves only when a script says so. The engine thread holds at the start of
// every loop turn until the automation channel lets frames run, and the device clock, frozen
// at start, moves by one frame's time per frame. So what a scripted run does at frame N
// depends on the script alone, not on how fast the machine is.
//
// While it holds, the engine thread still runs the commands handed to it here. When the app
// stops its animation (in the background) nothing is held: no frame would run anyway.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace eng {
class FrameLoop;
}

namespace host {

class PausedClock {
 public:
  explicit PausedClock(eng::FrameLoop& loop) : loop_(loop) {}
  PausedClock(const PausedClock&) = delete;
  PausedClock& operator=(const PausedClock&) = delete;

  // Freezes the device clock and starts holding the loop from its next turn.
  void install();
  // Any thread: fn runs on the engine thread at its next hold (or turn).
  void post(std::function<void()> fn);
  // Any thread but the engine's: lets `frames` frames run and waits until they have. False
  // when no frame ran for `stall` (the app in the background, the loop stopped): the frames
  // not yet run are withdrawn. One caller at a time runs frames; others wait their turn.
  bool runFrames(unsigned long frames, std::chrono::milliseconds stall);
  // Stops holding for good (the host is stopping); runFrames returns false from then on.
  void release();

 private:
  // The engine thread's hold, posted to the loop for every turn.
  void hold();
  void postHold();
  void advanceDeviceClock(double seconds);

  eng::FrameLoop& loop_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  // Frames granted and not yet started.
  unsigned long granted_ = 0;
  // The engine thread is in hold(): every frame started before has finished.
  bool holding_ = false;
  bool released_ = false;
  // One runFrames at a time.
  std::mutex runMutex_;
  // Engine thread only: the frames' time so far, and how much of it the clock has moved.
  double gameSeconds_ = 0;
  std::int64_t clockMillis_ = 0;
};

}  // namespace host
