// Frame animation: a list of sprite frames shown one after another (played by Animate, in
// ActionAnimate.h).
#pragma once

#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
 public:
  static Animation* create();
  // Null frames are skipped (logged). Null when delayPerUnit is negative or loops is 0.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerUnit = 0, unsigned loops = 1);
  bool init() { return true; }
  bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

  // Null is refused (logged). A frame may be added more than once: each time shows it again.
  void addSpriteFrame(SpriteFrame* frame);
  // Adds the frame of that name from the sprite-frame cache; false (logged) when unknown.
  bool addSpriteFrameWithName(const std::string& name);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

  // Seconds each frame is shown; negative values are refused (logged).
  void setDelayPerUnit(float seconds);
  float getDelayPerUnit() const { return delay_; }
  // Plays through the frames this many times; 0 is refused (logged).
  void setLoops(unsigned loops);
  unsigned getLoops() const { return loops_; }
  // Whether the sprite gets back the frame it had once the animation stops.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }
  // Seconds of all loops.
  float getDuration() const;

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delay_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

}  // namespace eng
