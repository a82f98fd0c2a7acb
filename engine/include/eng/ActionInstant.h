// Actions that happen at one moment: showing and hiding, removal, placing (call-backs are in
// ActionCallFunc.h). Inside a sequence each fires exactly once when the sequence reaches it,
// however long the frame.
#pragma once

#include "eng/ActionFiniteTime.h"
#include "eng/Types.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
 public:
  float advance(float dt) override;

 protected:
  // The action's one effect; target_ is set.
  virtual void fire() = 0;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  Show* clone() const override;
  ActionInstant* reverse() const override;

 protected:
  void fire() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  Hide* clone() const override;
  ActionInstant* reverse() const override;

 protected:
  void fire() override;
};

// Removes the target from its parent; with cleanup its actions and callbacks stop too.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  RemoveSelf* clone() const override;

 protected:
  void fire() override;

 private:
  bool cleanup_ = true;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position);
  Place* clone() const override;

 protected:
  void fire() override;

 private:
  Vec2 position_;
};

}  // namespace eng
