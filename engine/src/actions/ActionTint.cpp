/*
 * Blends a node's colour from the one it has at the start to a fixed end colour.
 */
#include "eng/ActionTint.h"

#include "actions/Tween.h"
#include "eng/Node.h"

namespace eng {

TintTo* TintTo::create(float duration, const Color3B& color) {
  return createAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return create(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
  end_ = color;
  return setDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Taken at each start, so a repeated tint begins from the colour then shown, which may already
  // be the end colour.
  start_ = target->getColor();
}

void TintTo::update(float t) { target_->setColor(tween::lerp(start_, end_, t)); }

TintTo* TintTo::clone() const { return create(duration_, end_); }

}  // namespace eng
