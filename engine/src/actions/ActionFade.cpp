/*
 * Moves a node's opacity from its value at the start to a fixed end. FadeIn and FadeOut are the
 * same fade with the ends 255 and 0.
 */
#include "eng/ActionFade.h"

#include "actions/Tween.h"
#include "eng/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
  end_ = opacity;
  return setDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at the start rather than at creation, so a fade later in a sequence continues from what
  // the earlier actions left.
  start_ = target->getOpacity();
}

void FadeTo::update(float t) { target_->setOpacity(tween::lerp(start_, end_, t)); }

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }

bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }

FadeIn* FadeIn::clone() const { return create(duration_); }

// The reverse fades to 0 from the opacity found when it starts; it does not restore the one from
// before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }

bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace eng
