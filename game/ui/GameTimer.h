// A countdown label "H : M" bound to a float of seconds that its owner keeps. While `running`
// it counts the float down itself; otherwise it shows whatever the owner writes there. Once
// the value drops below zero it shows blank-padded zeros, stops and calls onFinish once.
#pragma once

#include <functional>

#include "eng/Label.h"
#include "eng/Node.h"

class GameTimer : public eng::Node {
 public:
  // Null (logged) when `seconds` is null or the label cannot be made. The float must outlive
  // the timer.
  static GameTimer* createTimer(float* seconds);
  bool initTimer(float* seconds);

  void update(float dt) override;
  // The label at the timer's origin, for the owner's font size and colour.
  eng::Label* getLabel() const { return label_; }
  std::string getTypeName() const override { return "GameTimer"; }

  // Seconds left, owned by the caller.
  float* seconds = nullptr;
  bool running = false;
  bool finished = false;
  std::function<void()> onFinish;

 private:
  eng::Label* label_ = nullptr;
};
