// Moving a node over time.
#pragma once

#include "eng/ActionInterval.h"
#include "eng/Types.h"

namespace eng {

// Moves by an offset. Moves made by others meanwhile (another MoveBy, a drag) add up with it.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  void update(float t) override;

 private:
  Vec2 delta_, start_, previous_;
};

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;

 protected:
  void update(float t) override;

 private:
  Vec2 end_, start_;
};

}  // namespace eng
