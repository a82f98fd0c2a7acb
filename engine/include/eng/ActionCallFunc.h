// Call-backs run as actions, so a sequence can call game code between its steps.
#pragma once

#include <functional>

#include "eng/ActionInstant.h"

namespace eng {

class CallFunc : public ActionInstant {
 public:
  // Null when fn is empty.
  static CallFunc* create(std::function<void()> fn);
  bool init(std::function<void()> fn);
  CallFunc* clone() const override;

 protected:
  void fire() override;

 private:
  std::function<void()> fn_;
};

// Calls fn with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  // Null when fn is empty.
  static CallFuncN* create(std::function<void(Node*)> fn);
  bool init(std::function<void(Node*)> fn);
  CallFuncN* clone() const override;

 protected:
  void fire() override;

 private:
  std::function<void(Node*)> fn_;
};

}  // namespace eng
