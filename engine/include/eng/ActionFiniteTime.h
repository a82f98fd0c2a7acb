// The base of every action that ends: a duration, done after it, and the time-keeping that
// lets a finished step hand its left-over time to whatever comes next in the same frame.
#pragma once

#include "eng/Action.h"

namespace eng {

class FiniteTimeAction : public Action {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override { advance(dt); }
  bool isDone() const override { return done_; }

  // Advances by dt seconds. Returns the part of dt the action did not need (0 while it still
  // runs), so a sequence can start its next action with it in the same frame.
  virtual float advance(float dt) = 0;
  float getDuration() const { return duration_; }

  // A fresh copy, autoreleased, not started.
  virtual FiniteTimeAction* clone() const = 0;
  // The action played backwards, autoreleased; null (and a log line) for actions that have no
  // backward form.
  virtual FiniteTimeAction* reverse() const;

 protected:
  // Goes up on every start and stop: a composite compares it before and after stepping a child
  // to tell that a callback inside the child stopped or restarted it.
  unsigned runCount() const { return runs_; }
  // Refuses negative and non-finite durations with a log line naming the action.
  bool setDuration(float seconds);

  float duration_ = 0;
  bool done_ = false;

 private:
  unsigned runs_ = 0;
};

}  // namespace eng
