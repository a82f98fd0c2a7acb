#include "eng/ActionInstant.h"

#include "eng/Node.h"

namespace eng {

float ActionInstant::advance(float dt) {
  dt = dt > 0 ? dt : 0;  // also turns NaN into 0
  if (done_ || !target_) return dt;
  // Done before it fires: whatever fire() sets off can never make it fire again.
  done_ = true;
  fire();
  return dt;
}

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::fire() { target_->setVisible(true); }

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::fire() { target_->setVisible(false); }

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
  cleanup_ = cleanup;
  return true;
}

// With cleanup the removal stops this action (target_ becomes null) while it runs; the node
// itself stays alive until the frame ends.
void RemoveSelf::fire() { target_->removeFromParentAndCleanup(cleanup_); }

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
  position_ = position;
  return true;
}

void Place::fire() { target_->setPosition(position_); }

Place* Place::clone() const { return create(position_); }

}  // namespace eng
