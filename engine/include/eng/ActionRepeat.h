// Running an action a number of times or forever; each pass starts as the last one ends, with
// the time it did not need.
#pragma once

#include "eng/ActionFiniteTime.h"

namespace eng {

// Runs an action `times` times in a row, restarting it from the target's state each time.
class Repeat : public FiniteTimeAction {
 public:
  // Null (logged) when the action is null or times is 0.
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  float advance(float dt) override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  // Passes completed since the start.
  unsigned getCompletedTimes() const { return completed_; }

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1, completed_ = 0;
  bool innerRunning_ = false;
};

// Restarts an action each time it ends, until stopped; never done. An action that takes no
// time runs once per frame.
class RepeatForever : public Action {
 public:
  // Null (logged) when the action is null.
  static RepeatForever* create(FiniteTimeAction* action);
  bool init(FiniteTimeAction* action);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  RepeatForever* clone() const;
  // Repeats the reversed action; null when it has no reverse.
  RepeatForever* reverse() const;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<FiniteTimeAction> inner_;
  bool innerRunning_ = false;
  unsigned runs_ = 0;
};

}  // namespace eng
