// Changing a node's colour over time.
#pragma once

#include <cstdint>

#include "eng/ActionInterval.h"
#include "eng/Types.h"

namespace eng {

// Blends a node's colour towards a set end colour; reverse() is not overridden, so it returns
// null, and a Sequence holding a TintTo has no reverse either.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color);
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  bool init(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  TintTo* clone() const override;

 protected:
  void update(float t) override;

 private:
  Color3B start_, end_;
};

}  // namespace eng
