/*
 * Turns frame time into progress from 0 to 1 for update(), and returns the time beyond the end.
 */
#include "eng/ActionInterval.h"

#include <algorithm>

namespace eng {

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

float ActionInterval::advance(float dt) {
  dt = dt > 0 ? dt : 0;  // also turns NaN into 0
  if (done_ || !target_) return dt;
  elapsed_ += dt;
  // The slack lets a run that is a rounding error short finish now. A zero duration also finishes
  // here, before the division.
  const bool finished = elapsed_ + kTimeSlack >= duration_;
  update(finished ? 1.0f : static_cast<float>(elapsed_ / duration_));
  if (!finished) return 0;
  done_ = true;
  // At 0.9 s of 1 s, a step of 0.25 s leaves 0.15 s. The slack can make the difference negative,
  // hence the floor at 0.
  const double surplus = std::max(0.0, elapsed_ - duration_);
  elapsed_ = duration_;
  return static_cast<float>(surplus);
}

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

bool DelayTime::init(float duration) { return setDuration(duration); }

DelayTime* DelayTime::clone() const { return create(duration_); }

DelayTime* DelayTime::reverse() const { return create(duration_); }

}  // namespace eng
