// Fading a node in and out over time.
#pragma once

#include <cstdint>

#include "eng/ActionInterval.h"

namespace eng {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  FadeTo* clone() const override;

 protected:
  void update(float t) override;

  uint8_t start_ = 255, end_ = 255;
};

// From the current opacity to fully opaque.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  bool init(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

// From the current opacity to fully transparent.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  bool init(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

}  // namespace eng
