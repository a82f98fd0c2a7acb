#include "ui/GameTimer.h"

#include <cstdio>

#include "app/GameConstants.h"
#include "eng/Log.h"

namespace {

// Size of the countdown text until the owner sets its own.
constexpr float kFontSize = 40;
// Larger times still show, capped (an int of seconds holds 596 523 hours).
constexpr float kLongest = 2147483520.0f;

}  // namespace

GameTimer* GameTimer::createTimer(float* seconds) {
  auto* timer = new GameTimer();
  if (!timer->initTimer(seconds)) {
    delete timer;
    return nullptr;
  }
  timer->autorelease();
  return timer;
}

bool GameTimer::initTimer(float* secondsLeft) {
  if (!secondsLeft) {
    eng::log("GameTimer: no seconds to count");
    return false;
  }
  if (!Node::init()) return false;
  label_ = eng::Label::createWithTTF("", game::kFontTTF, kFontSize);
  if (!label_) {
    eng::log("GameTimer: no font %s", game::kFontTTF);
    return false;
  }
  seconds = secondsLeft;
  label_->setPosition(0, 0);
  addChild(label_);
  scheduleUpdate();
  return true;
}

void GameTimer::update(float dt) {
  if (finished) return;
  if (running) *seconds -= dt;
  char text[32];
  const float left = *seconds;
  if (left >= 0) {
    const int whole = static_cast<int>(left < kLongest ? left : kLongest);
    std::snprintf(text, sizeof text, "%d : %d", whole / 3600, whole % 3600 / 60);
    label_->setString(text);
    return;
  }
  std::snprintf(text, sizeof text, "%2d : %2d", 0, 0);
  label_->setString(text);
  finished = true;
  unscheduleUpdate();
  // The owner may remove the timer from inside its callback.
  std::function<void()> done = onFinish;
  if (done) done();
}
