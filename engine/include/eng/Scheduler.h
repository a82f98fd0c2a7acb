// Per-frame updates and timed callbacks. An interval callback fires once its interval has
// elapsed and is given the time elapsed since its last call (one long frame: one call).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  // interval 0 = every frame; repeat = extra calls after the first (REPEAT_FOREVER = no end);
  // delay postpones the first call. Scheduling an existing key of a target replaces it.
  void schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void unschedule(const std::string& key, const void* target);
  bool isScheduled(const std::string& key, const void* target) const;
  // fn is called every frame with dt; lower priority values run first.
  void scheduleUpdate(Callback fn, const void* target, int priority, bool paused);
  void unscheduleUpdate(const void* target);
  void unscheduleAllForTarget(const void* target);
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;
  // Time scale applied to every dt (1 = real time).
  void setTimeScale(float s) { timeScale_ = s; }
  float getTimeScale() const { return timeScale_; }

  // Runs one frame of dt seconds: updates by priority, then timers in scheduling order.
  // Callbacks may schedule and unschedule anything, including themselves.
  void update(float dt);

 private:
  struct Timer {
    Callback fn;
    const void* target = nullptr;
    std::string key;
    float interval = 0, delay = 0;
    unsigned repeat = 0, calls = 0;
    float elapsed = 0;
    bool delayDone = true;
    bool removed = false;
    unsigned long long id = 0;
  };
  struct UpdateEntry {
    Callback fn;
    const void* target = nullptr;
    int priority = 0;
    bool removed = false;
    unsigned long long id = 0;
  };
  Timer* findTimer(const std::string& key, const void* target);

  std::vector<Timer> timers_;
  std::vector<UpdateEntry> updates_;
  std::set<const void*> paused_;
  float timeScale_ = 1;
  unsigned long long nextId_ = 1;
  bool updating_ = false;
};

}  // namespace eng
