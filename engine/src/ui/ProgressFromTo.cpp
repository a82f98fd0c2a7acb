/*
 * An interval action that moves a ProgressTimer's percentage linearly from one value to another,
 * so 20 to 80 shows 50 at the halfway point.
 */
#include "eng/ProgressFromTo.h"

#include "actions/Tween.h"
#include "eng/Log.h"
#include "eng/ProgressTimer.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
  from_ = fromPercentage;
  to_ = toPercentage;
  return setDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // A wrong target is only logged: the action keeps running, and update() skips it through its own
  // cast.
  if (!dynamic_cast<ProgressTimer*>(target))
    log("%s: the target is not a ProgressTimer", getTypeName().c_str());
}

void ProgressFromTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
    timer->setPercentage(tween::lerp(from_, to_, t));
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

// Swapping the two ends is enough, since the start value is stored rather than read from the
// target.
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

}  // namespace eng
