// The director runs the frame loop: the running scene and the scene stack, the scheduler,
// the actions, the event dispatcher, and work handed over from other threads.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "eng/Action.h"
#include "eng/Event.h"
#include "eng/Ref.h"
#include "eng/Scheduler.h"
#include "eng/Types.h"

namespace eng {

class Scene;
class RenderQueue;

enum class ResolutionPolicy { SHOW_ALL, EXACT_FIT, NO_BORDER };

class Director {
 public:
  static Director* getInstance();
  // Ends the run: exits the scenes and drops everything (tests call this between cases).
  static void destroyInstance();

  // Scene changes take effect at the start of the next frame, in the order asked for; a scene
  // pushed and popped again before then never enters.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  void popScene();
  Scene* getRunningScene() const { return running_; }
  size_t getSceneStackSize() const { return stack_.size(); }

  // Paused: the scheduler and actions stand still; scene changes and tasks still run.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // The animation loop: while stopped, the host runs no frames.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }

  // Design resolution and the size of the real frame (window or device) in pixels.
  void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
  void setFrameSize(float w, float h);
  Size getWinSize() const { return design_; }
  Size getFrameSize() const { return frame_; }
  // With show-all, the whole design area is visible.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  ResolutionPolicy getResolutionPolicy() const { return policy_; }

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actions_; }
  EventDispatcher* getEventDispatcher() { return &events_; }

  // Thread-safe: fn runs on the engine thread at the start of the next frame, in order.
  void runOnEngineThread(std::function<void()> fn);

  // Engine thread: `hook` runs every frame, right after the handed-over tasks (also while
  // paused), in the order added, until removed. A hook added by a hook first runs on the next
  // frame; a removed one never runs again. Returns the id that removes it.
  int addFrameHook(std::function<void()> hook);
  void removeFrameHook(int id);

  // One frame of dt seconds: scene change, handed-over tasks, frame hooks, actions, scheduler,
  // then the autorelease pool is drained.
  void step(float dt);
  // The current frame's drawing, back to front.
  void render(RenderQueue& queue);
  unsigned long long getTotalFrames() const { return frames_; }
  // Seconds of frames run so far.
  double getTotalTime() const { return time_; }

 private:
  Director();
  ~Director();
  void applySceneChange();

  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  Scene* running_ = nullptr;
  std::vector<Scene*> stack_;  // retained; back() is the running scene after a change
  enum class Change { Replace, Push, Pop };
  struct PendingChange {
    Change change;
    Scene* scene;  // retained while pending; null for a pop
  };
  std::vector<PendingChange> changes_;  // asked for since the last frame, in order
  bool paused_ = false, animating_ = true, stats_ = false;
  double interval_ = 1.0 / 60;
  Size design_{1080, 1920}, frame_{1080, 1920};
  ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
  struct FrameHook {
    int id;
    std::function<void()> fn;  // empty once removed, until the frame's hooks have run
  };
  std::vector<FrameHook> hooks_;
  int nextHookId_ = 1;
  unsigned long long frames_ = 0;
  double time_ = 0;
};

}  // namespace eng
