/*
 * Turns a node by an angle (RotateBy) or to an angle (RotateTo), both from the rotation found at
 * the start. RotateBy makes the whole turn it is given, so 720 goes round twice, while RotateTo
 * takes the shorter way.
 */
#include "eng/ActionRotate.h"

#include <cmath>

#include "actions/Tween.h"
#include "eng/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
  return createAutoreleased<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
  delta_ = deltaAngle;
  return setDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(tween::lerp(start_, start_ + delta_, t)); }

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

RotateTo* RotateTo::create(float duration, float angle) {
  return createAutoreleased<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
  end_ = angle;
  return setDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // The short way round: at most half a turn either way.
  turn_ = std::fmod(end_ - start_, 360.0f);
  // From 350 to 10 the remainder is -340, which becomes a turn of +20. A remainder of exactly 180
  // or -180 keeps its direction.
  if (turn_ > 180) turn_ -= 360;
  if (turn_ < -180) turn_ += 360;
}

// The last step sets end_ itself: from 350 with a turn of 20, the sum would leave 370 instead of
// 10.
void RotateTo::update(float t) { target_->setRotation(t >= 1 ? end_ : start_ + turn_ * t); }

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

}  // namespace eng
