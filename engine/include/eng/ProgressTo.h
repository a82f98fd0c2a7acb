// Runs a progress bar's percentage from where it is to a value over a duration.
#pragma once

#include "eng/ProgressFromTo.h"

namespace eng {

class ProgressTo : public ProgressFromTo {
 public:
  static ProgressTo* create(float duration, float percentage);
  bool init(float duration, float percentage);
  void startWithTarget(Node* target) override;
  ProgressTo* clone() const override;
  // Has no backward form (where it started is known only once it runs): null, logged.
  ProgressFromTo* reverse() const override;
};

}  // namespace eng
