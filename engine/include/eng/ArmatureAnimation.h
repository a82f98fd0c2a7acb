// Plays an armature's movements: the time runs in animation frames at the file's frame rate
// times the speed scale, and the movement events are delivered from the armature's per-frame
// step.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "eng/ArmatureData.h"

namespace eng {

class Armature;

enum class MovementEventType {
  START,          // a movement began (delivered on the first step after play)
  COMPLETE,       // a movement played once has ended
  LOOP_COMPLETE,  // a looping movement finished one round and starts the next
};

using MovementEventCallback =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

class ArmatureAnimation {
 public:
  ArmatureAnimation(Armature* owner, std::shared_ptr<const ArmatureData> data);
  ArmatureAnimation(const ArmatureAnimation&) = delete;
  ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

  // Starts a movement from its first frame. `loop`: negative uses the movement's own setting,
  // 0 plays once, positive loops. `durationTo` is the blend time from the previous pose, which
  // frame-by-frame displays do not need. An unknown name or index is logged and ignored.
  void play(const std::string& movementName, int durationTo = -1, int loop = -1);
  void playWithIndex(int index, int durationTo = -1, int loop = -1);
  // Ends the movement where it is; no event follows.
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  // 1 = the file's frame rate; negative values count as 0.
  void setSpeedScale(float scale);
  float getSpeedScale() const { return speed_; }

  // The current movement's name, "" before the first play.
  std::string getCurrentMovementID() const;
  int getCurrentMovementIndex() const { return current_; }
  // True while a movement runs: played, not paused, stopped or complete.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // True once a movement played once has ended.
  bool isComplete() const { return complete_; }
  int getMovementCount() const;
  // Whole animation frames elapsed in the current movement.
  int getCurrentFrameIndex() const;
  // The index into the current movement's display frames for the time reached.
  size_t getDisplayFrameIndex() const;

  void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

  // Advances dt seconds and delivers the events due. The callback may play, stop, remove or
  // release the armature.
  void update(float dt);

 private:
  const MovementData* movement() const;
  // Calls the callback; false when it started, stopped or paused a movement meanwhile.
  bool deliver(MovementEventType type);

  Armature* owner_;
  std::shared_ptr<const ArmatureData> data_;
  MovementEventCallback callback_;
  int current_ = -1;
  float time_ = 0;  // animation frames into the movement
  float speed_ = 1;
  bool loop_ = false, playing_ = false, paused_ = false, complete_ = false;
  bool startPending_ = false;
  unsigned generation_ = 0;  // bumped by every play and stop
};

}  // namespace eng
