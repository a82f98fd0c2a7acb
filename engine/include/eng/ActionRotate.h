// Turning a node over time.
#pragma once

#include "eng/ActionInterval.h"

namespace eng {

// Degrees, clockwise, like Node::setRotation.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaAngle);
  bool init(float duration, float deltaAngle);
  void startWithTarget(Node* target) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 protected:
  void update(float t) override;

 private:
  float delta_ = 0, start_ = 0;
};

// Turns the short way round to the angle and ends exactly on it.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float angle);
  bool init(float duration, float angle);
  void startWithTarget(Node* target) override;
  RotateTo* clone() const override;

 protected:
  void update(float t) override;

 private:
  float end_ = 0, start_ = 0, turn_ = 0;
};

}  // namespace eng
