/*
 * Holds the frames, the delay per frame and the loop count that an Animate action plays. Setters
 * refuse bad values with a log line and keep the old ones, whereas init() fails on them.
 */
#include "eng/Animation.h"

#include <cmath>

#include "eng/Log.h"

namespace eng {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
  return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
  if (!std::isfinite(delayPerUnit) || delayPerUnit < 0) {
    log("Animation: refused delay %g", static_cast<double>(delayPerUnit));
    return false;
  }
  if (loops == 0) {
    log("Animation: refused 0 loops");
    return false;
  }
  delay_ = delayPerUnit;
  loops_ = loops;
  // Null frames are skipped rather than failing init(), so the list can end up shorter than the
  // one given, or empty; Animate refuses an empty one.
  for (SpriteFrame* f : frames) addSpriteFrame(f);
  return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Animation: skipped a null frame");
    return;
  }
  frames_.emplace_back(frame);
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
  SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!f) {
    log("Animation: no frame named %s", name.c_str());
    // The frames added so far stay as they are.
    return false;
  }
  addSpriteFrame(f);
  return true;
}

void Animation::setDelayPerUnit(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    log("Animation: refused delay %g", static_cast<double>(seconds));
    return;
  }
  delay_ = seconds;
}

void Animation::setLoops(unsigned loops) {
  if (loops == 0) {
    log("Animation: refused 0 loops");
    return;
  }
  loops_ = loops;
}

// Four frames at 0.1 s with 2 loops last 0.8 s. Computed afresh on each call, so it follows later
// changes to the frames, delay or loops; an Animate keeps the duration it read in its init().
float Animation::getDuration() const {
  return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
}

}  // namespace eng
