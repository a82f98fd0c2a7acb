// The action that plays a frame animation on a sprite.
#pragma once

#include <cstddef>

#include "eng/ActionInterval.h"
#include "eng/Animation.h"
#include "eng/Ref.h"

namespace eng {

class Sprite;

// Plays an animation on a Sprite: the first frame at once, each next frame when its time has
// come. The duration is fixed when the action is made. On a node that is not a sprite it only
// keeps time (logged at start).
class Animate : public ActionInterval {
 public:
  // Null (logged) when the animation is null or has no frames.
  static Animate* create(Animation* animation);
  bool init(Animation* animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  Animate* clone() const override;
  Animation* getAnimation() const { return animation_.get(); }

 protected:
  void update(float t) override;

 private:
  void show(size_t unit);

  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> original_;
  Sprite* sprite_ = nullptr;
  double delay_ = 0;  // taken from the animation when made, like the duration
  size_t units_ = 1;  // frames times loops
  size_t shownUnit_ = 0;
};

}  // namespace eng
