// Runs a progress bar's percentage from one value to another over a duration.
#pragma once

#include "eng/ActionInterval.h"

namespace eng {

class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  bool init(float duration, float fromPercentage, float toPercentage);
  // On a target that is not a ProgressTimer the action does nothing (logged).
  void startWithTarget(Node* target) override;
  ProgressFromTo* clone() const override;
  ProgressFromTo* reverse() const override;

 protected:
  void update(float t) override;

  float from_ = 0, to_ = 0;
};

}  // namespace eng
