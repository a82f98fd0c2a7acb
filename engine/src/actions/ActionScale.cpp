/*
 * Scales a node to given factors (ScaleTo) or by factors of its current scale (ScaleBy). ScaleBy
 * only works out its end values at the start and leaves the steps to ScaleTo::update().
 */
#include "eng/ActionScale.h"

#include "actions/Tween.h"
#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return setDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  target_->setScaleX(tween::lerp(startX_, endX_, t));
  target_->setScaleY(tween::lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
  factorX_ = scaleX;
  factorY_ = scaleY;
  return setDuration(duration);
}

// The base call must come first, because it reads the start scale used here. A node at 2 with a
// factor of 1.5 ends at 3, and running the action again takes it to 4.5.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

// Copies the factors, not the ends, which depend on the node of the last run.
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
  // The reverse divides by the factors, so 4 becomes 0.25 and 0 has no inverse.
  if (factorX_ == 0 || factorY_ == 0) {
    log("ScaleBy: a scale by 0 has no reverse");
    return nullptr;
  }
  return create(duration_, 1 / factorX_, 1 / factorY_);
}

}  // namespace eng
