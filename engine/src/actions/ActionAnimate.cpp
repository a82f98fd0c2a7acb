#include "eng/ActionAnimate.h"

#include <cmath>

#include "eng/Log.h"
#include "eng/Sprite.h"

namespace eng {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation) {
    log("Animate: refused a null animation");
    return false;
  }
  if (animation->getFrames().empty()) {
    log("Animate: refused an animation without frames");
    return false;
  }
  animation_.reset(animation);
  delay_ = animation->getDelayPerUnit();
  units_ = animation->getFrames().size() * animation->getLoops();
  return setDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_) {
    log("Animate: %s is not a sprite; nothing to animate", target->getTypeName().c_str());
    return;
  }
  original_.reset(sprite_->getSpriteFrame());
  shownUnit_ = 0;
  sprite_->setSpriteFrame(animation_->getFrames()[0].get());
}

void Animate::stop() {
  // Asked again rather than trusting sprite_: while the node is being destroyed it is no
  // longer a sprite, and its frame must not be touched.
  if (animation_->getRestoreOriginalFrame() && original_ && target_)
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(original_.get());
  original_.reset();
  sprite_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!sprite_) return;
  size_t unit = units_ - 1;
  // Frame k shows from k delays on; a step landing on that moment shows it.
  if (t < 1 && delay_ > 0) {
    const double k = std::floor((elapsed_ + kTimeSlack) / delay_);
    if (k < static_cast<double>(units_)) unit = static_cast<size_t>(k);
  }
  if (unit != shownUnit_) show(unit);
}

void Animate::show(size_t unit) {
  shownUnit_ = unit;
  const auto& frames = animation_->getFrames();
  sprite_->setSpriteFrame(frames[unit % frames.size()].get());
}

Animate* Animate::clone() const { return create(animation_.get()); }

}  // namespace eng
