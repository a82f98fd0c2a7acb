// Actions that take time: they bring a property of the target from where it is to an end
// value over a duration, linearly, and land exactly on the end value on their last step.
#pragma once

#include "eng/ActionFiniteTime.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  float advance(float dt) override;
  // Seconds run since the start (capped at the duration once done).
  float getElapsed() const { return static_cast<float>(elapsed_); }

 protected:
  // Steps that come this close to the duration count as reaching it, so frames whose dts do
  // not add up exactly in floating point still end on the intended frame.
  static constexpr double kTimeSlack = 1e-5;
  // Puts the target at progress t of the way, 0 at the start, exactly 1 on the last step.
  virtual void update(float t) = 0;

  double elapsed_ = 0;
};

// Does nothing for a while; the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override;

 protected:
  void update(float /*t*/) override {}
};

}  // namespace eng
