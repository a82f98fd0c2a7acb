// The countdown label: what it shows while counting, when its owner drives it, and how it
// finishes.
#include "ui/GameTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppScreenFixture.h"

namespace {

class GameTimerTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    scene_ = runPlainScene();
  }
  GameTimer* addTimer(float* seconds) {
    GameTimer* timer = GameTimer::createTimer(seconds);
    EXPECT_NE(timer, nullptr);
    if (timer) scene_->addChild(timer);
    return timer;
  }
  static std::string shown(const GameTimer* timer) { return timer->getLabel()->getString(); }

  eng::Scene* scene_ = nullptr;
};

TEST_F(GameTimerTest, CountsDownFromAMinuteShowingZerosThenPaddedZerosAndFinishesOnce) {
  float seconds = 59.5f;
  GameTimer* timer = addTimer(&seconds);
  ASSERT_NE(timer, nullptr);
  int finishes = 0;
  timer->onFinish = [&] { ++finishes; };
  timer->running = true;

  std::vector<std::string> before;
  int frames = 0;
  while (!timer->finished && frames < 4000) {
    step();
    ++frames;
    if (!timer->finished) before.push_back(shown(timer));
  }
  ASSERT_TRUE(timer->finished);
  // 59.5 s of 1/60 s frames passes zero on about the 3571st frame (float steps).
  EXPECT_NEAR(frames, 3571, 2);
  for (const std::string& text : before) ASSERT_EQ(text, "0 : 0");
  EXPECT_EQ(shown(timer), " 0 :  0");
  EXPECT_EQ(finishes, 1);
  EXPECT_LT(seconds, 0);

  // Finished: the value stays where it went below zero and nothing is called again.
  const float after = seconds;
  steps(120);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(seconds, after);
  EXPECT_EQ(shown(timer), " 0 :  0");
}

TEST_F(GameTimerTest, StoppedTimerShowsWhatTheOwnerWrites) {
  float seconds = 0;
  GameTimer* timer = addTimer(&seconds);
  ASSERT_NE(timer, nullptr);
  struct Case {
    float seconds;
    const char* shown;
  };
  const Case cases[] = {
      {3725, "1 : 2"}, {0, "0 : 0"},        {59.9f, "0 : 0"},  {60, "0 : 1"},
      {3600, "1 : 0"}, {7199.9f, "1 : 59"}, {86400, "24 : 0"}, {1e12f, "596523 : 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    seconds = c.seconds;
    step();
    EXPECT_EQ(shown(timer), c.shown);
    EXPECT_EQ(seconds, c.seconds);  // not counted down
    EXPECT_FALSE(timer->finished);
  }
  // A value below zero written by the owner finishes the timer as well.
  bool called = false;
  timer->onFinish = [&] { called = true; };
  seconds = -0.25f;
  step();
  EXPECT_TRUE(timer->finished);
  EXPECT_TRUE(called);
  EXPECT_EQ(shown(timer), " 0 :  0");
}

TEST_F(GameTimerTest, TheOwnerMayRemoveTheTimerWhenItFinishes) {
  float seconds = 0.01f;
  GameTimer* timer = addTimer(&seconds);
  ASSERT_NE(timer, nullptr);
  timer->running = true;
  int finishes = 0;
  timer->onFinish = [&finishes, timer] {
    ++finishes;
    timer->removeFromParent();
  };
  steps(5);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(GameTimerTest, RefusesToCountNothing) {
  EXPECT_EQ(GameTimer::createTimer(nullptr), nullptr);
  EXPECT_TRUE(logHas("GameTimer"));
}

}  // namespace
