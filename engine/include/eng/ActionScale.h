// Scaling a node over time.
#pragma once

#include "eng/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleTo* clone() const override;

 protected:
  void update(float t) override;

  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
  // Null when a factor is 0 (nothing scales back from 0).
  ScaleBy* reverse() const override;

 private:
  float factorX_ = 1, factorY_ = 1;
};

}  // namespace eng
