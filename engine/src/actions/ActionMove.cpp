/*
 * Moves a node by an offset (MoveBy) or to a fixed point (MoveTo). MoveBy keeps the position it
 * last set and so allows for other movement, while MoveTo overwrites it.
 */
#include "eng/ActionMove.h"

#include "actions/Tween.h"
#include "eng/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
  delta_ = delta;
  return setDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

// From 0 with a delta of 100, the half-way step sets 50. If something else then moves the node to
// 60, start_ becomes 10 and the path ends at 110. Two MoveBy actions on one node therefore add up.
void MoveBy::update(float t) {
  // Whatever moved the node since our last step shifts our path by as much.
  start_ += target_->getPosition() - previous_;
  // Must hold exactly what was set, or the next step would take the difference for outside
  // movement.
  previous_ = tween::lerp(start_, start_ + delta_, t);
  target_->setPosition(previous_);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
  end_ = position;
  return setDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(float t) { target_->setPosition(tween::lerp(start_, end_, t)); }

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

}  // namespace eng
