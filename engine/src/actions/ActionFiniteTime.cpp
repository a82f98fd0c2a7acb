/*
 * Keeps the duration, done flag and run count of actions that end. Starting and stopping both
 * raise the count, so a caller comparing it around a step notices either.
 */
#include "eng/ActionFiniteTime.h"

#include <cmath>

#include "eng/Log.h"

namespace eng {

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
  ++runs_;
}

void FiniteTimeAction::stop() {
  Action::stop();
  ++runs_;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
  log("%s has no reverse", getTypeName().c_str());
  return nullptr;
}

bool FiniteTimeAction::setDuration(float seconds) {
  // Zero is allowed; NaN and infinity are refused.
  if (!std::isfinite(seconds) || seconds < 0) {
    log("%s: refused duration %g", getTypeName().c_str(), static_cast<double>(seconds));
    return false;
  }
  duration_ = seconds;
  return true;
}

}  // namespace eng
