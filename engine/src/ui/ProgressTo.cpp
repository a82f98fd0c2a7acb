/*
 * A variant of ProgressFromTo that is given only the end value and takes its start from the timer
 * when it begins running.
 */
#include "eng/ProgressTo.h"

#include "eng/Log.h"
#include "eng/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percentage) {
  return createAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
  return ProgressFromTo::init(duration, 0, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
  ProgressFromTo::startWithTarget(target);
  // Replaces the placeholder 0 from init(), so each start continues from what the timer shows at
  // that moment.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

ProgressFromTo* ProgressTo::reverse() const {
  log("ProgressTo has no reverse");
  return nullptr;
}

}  // namespace eng
