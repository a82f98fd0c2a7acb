/*
 * Feeds a scheduler hand-picked frame times and checks which callbacks run, in which frame, in
 * what order and with what elapsed time. A table covers intervals, repeats and delays; further
 * tests cover time scale, pausing and keys, then changes made from inside a running callback, then
 * per-frame updates and their priorities. The last group goes through nodes and the director's
 * step instead of a bare scheduler. Targets are plain local ints, as their addresses alone
 * identify them, and callbacks write to locals of the test, which therefore have to outlive the
 * update calls.
 */
#include "eng/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {
namespace {

// One call of a timer: the frame it came in and the elapsed time it was given.
struct Call {
  int frame;
  float elapsed;
};

// An interval of 0 means a call in every frame. The repeat value counts the calls after the first,
// so 2 gives three calls. A delay takes the place of the first interval and is not added to it:
// delay 2 and interval 1 fire at 2 s, then at 3 s.
struct TimerCase {
  const char* name;
  float interval;
  unsigned repeat;
  float delay;
  std::vector<float> frames;
  std::vector<Call> expected;
};

// The parentheses matter: braces would ask for a list of two elements, not for count copies of dt.
std::vector<float> repeated(float dt, int count) { return std::vector<float>(count, dt); }

class TimerTable : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerTable, FiresWhenDueWithTheTimeSinceItsLastCall) {
  const TimerCase& c = GetParam();
  Scheduler s;
  int target = 0;
  // Shared with the callback by reference and raised only after update() returns, so a call is
  // stamped with the index of the frame that caused it.
  int frame = 0;
  std::vector<Call> calls;
  s.schedule(
      [&](float e) {
        calls.push_back({frame, e});
      },
      &target, c.interval, c.repeat, c.delay, false, "t");
  for (; frame < static_cast<int>(c.frames.size()); ++frame) s.update(c.frames[frame]);

  // Must stop on a mismatch, because the loop below indexes both vectors with one counter.
  ASSERT_EQ(calls.size(), c.expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].frame, c.expected[i].frame) << "call " << i;
    // Sums such as sixty times 1/60 are not exact in float, hence the tolerance.
    EXPECT_NEAR(calls[i].elapsed, c.expected[i].elapsed, 1e-4) << "call " << i;
  }
  // A timer that has made its repeat + 1 calls must be gone from the scheduler; one without a
  // limit must still be there.
  const bool finite = c.repeat != REPEAT_FOREVER && calls.size() == c.repeat + 1;
  EXPECT_EQ(s.isScheduled("t", &target), !finite);
}

// Time is counted from the last call, and any surplus is dropped. In LeftoverIsNotCarried three
// frames of 0.1 reach 0.3, past the interval of 0.25, so the timer fires in frame 2; the extra
// 0.05 is lost and the last two frames give just 0.2, so there is no second call. In
// DelayNotOnAFrameEdge the delay of 1.5 ends inside the second frame: the call comes in frame 1
// with an elapsed time of 2, and the next one a full interval later.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    testing::Values(
        TimerCase{"HalfSecondFrames", 1, REPEAT_FOREVER, 0, repeated(0.5f, 4), {{1, 1}, {3, 1}}},
        // The bot's waits: one long frame is one call carrying the whole time.
        TimerCase{"OneLongFrame", 1, REPEAT_FOREVER, 0, {3.5f}, {{0, 3.5f}}},
        TimerCase{
            "LongFrameThenShort", 1, REPEAT_FOREVER, 0, {3.5f, 0.5f, 0.5f}, {{0, 3.5f}, {2, 1}}},
        TimerCase{"SixtyFramesMakeASecond",
                  1,
                  REPEAT_FOREVER,
                  0,
                  repeated(1.0f / 60, 120),
                  {{59, 1}, {119, 1}}},
        TimerCase{"EveryFrame", 0, REPEAT_FOREVER, 0, {0.1f, 0.25f}, {{0, 0.1f}, {1, 0.25f}}},
        TimerCase{"LeftoverIsNotCarried", 0.25f, REPEAT_FOREVER, 0, repeated(0.1f, 5), {{2, 0.3f}}},
        TimerCase{"RepeatTwoMeansThreeCalls", 1, 2, 0, repeated(1, 5), {{0, 1}, {1, 1}, {2, 1}}},
        TimerCase{
            "RepeatCountsLongFramesAsOne", 1, 2, 0, repeated(10, 5), {{0, 10}, {1, 10}, {2, 10}}},
        TimerCase{
            "DelayThenInterval", 1, REPEAT_FOREVER, 2, repeated(1, 4), {{1, 2}, {2, 1}, {3, 1}}},
        TimerCase{"DelayedOnce", 0, 0, 2, repeated(1, 4), {{1, 2}}},
        TimerCase{"DelayNotOnAFrameEdge", 1, 1, 1.5f, repeated(1, 4), {{1, 2}, {2, 1}}}),
    [](const testing::TestParamInfo<TimerCase>& p) { return p.param.name; });

TEST(Scheduler, TimeScaleStretchesEveryDt) {
  Scheduler s;
  int target = 0;
  std::vector<float> got;
  s.schedule([&](float e) { got.push_back(e); }, &target, 1, REPEAT_FOREVER, 0, false, "t");
  // Logs the negated time to tell updates from timers. At scale 2 a frame of 0.5 counts as 1,
  // enough for the one-second timer, and the -1 in front shows that updates run before timers.
  s.scheduleUpdate([&](float dt) { got.push_back(-dt); }, &target, 0, false);
  s.setTimeScale(2);
  s.update(0.5f);
  EXPECT_EQ(got, (std::vector<float>{-1.0f, 1.0f}));
}

TEST(Scheduler, PausedTargetNeitherFiresNorAccumulates) {
  Scheduler s;
  int paused = 0, running = 0;
  std::vector<std::string> log;
  s.schedule([&](float e) { log.push_back("p" + std::to_string(e)); }, &paused, 1, REPEAT_FOREVER,
             0, false, "t");
  s.schedule([&](float) { log.push_back("r"); }, &running, 1, REPEAT_FOREVER, 0, false, "t");
  s.scheduleUpdate([&](float) { log.push_back("pu"); }, &paused, 0, false);

  // Gives both timers half a second before one target is paused. The running one then has 1.5 in
  // the next frame and fires in each of the five.
  s.update(0.5f);
  s.pauseTarget(&paused);
  EXPECT_TRUE(s.isTargetPaused(&paused));
  for (int i = 0; i < 5; ++i) s.update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"pu", "r", "r", "r", "r", "r"}));

  log.clear();
  s.resumeTarget(&paused);
  // Only the paused target logs here: 0.5 + 0.5 completes its interval, while the five paused
  // seconds count for nothing. The running timer has just 0.5 since its last call and stays
  // silent.
  s.update(0.5f);
  // The half second before the pause and the half after it make the interval.
  EXPECT_EQ(log, (std::vector<std::string>{"pu", "p" + std::to_string(1.0f)}));
}

TEST(Scheduler, ReschedulingAKeyReplacesTheCallback) {
  Scheduler s;
  int target = 0;
  std::vector<int> got;
  s.schedule([&](float) { got.push_back(1); }, &target, 1, REPEAT_FOREVER, 0, false, "t");
  // Same key and same target, so this takes the place of the first timer; a second timer beside it
  // would leave both 1 and 2 in the log.
  s.schedule([&](float) { got.push_back(2); }, &target, 1, REPEAT_FOREVER, 0, false, "t");
  s.update(1);
  EXPECT_EQ(got, std::vector<int>{2});
}

TEST(Scheduler, KeysAreScopedByTarget) {
  Scheduler s;
  int a = 0, b = 0;
  std::vector<char> got;
  s.schedule([&](float) { got.push_back('a'); }, &a, 0, REPEAT_FOREVER, 0, false, "t");
  s.schedule([&](float) { got.push_back('b'); }, &b, 0, REPEAT_FOREVER, 0, false, "t");
  // A timer is identified by key and target together, so removing "t" from one target leaves the
  // other's "t" running.
  s.unschedule("t", &a);
  s.update(1);
  EXPECT_EQ(got, std::vector<char>{'b'});
  s.unscheduleAllForTarget(&b);
  s.update(1);
  EXPECT_EQ(got, std::vector<char>{'b'});
}

// --- Changes made from inside callbacks ----------------------------------------------------

TEST(SchedulerDuringUpdate, TimerUnschedulesItselfAfterItsFirstCall) {
  Scheduler s;
  int target = 0;
  int calls = 0;
  // Starts as true so that the check fails if the callback does not run.
  bool scheduledInside = true;
  s.schedule(
      [&](float) {
        ++calls;
        // The removal must show at once, even inside the call. The callback still uses its
        // captures afterwards, so the scheduler has to keep it alive until it returns.
        s.unschedule("t", &target);
        scheduledInside = s.isScheduled("t", &target);
      },
      &target, 0, REPEAT_FOREVER, 0, false, "t");
  for (int i = 0; i < 3; ++i) s.update(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(scheduledInside);
}

TEST(SchedulerDuringUpdate, OneShotRearmsItselfUnderTheSameKey) {
  Scheduler s;
  int target = 0;
  int calls = 0;
  // A std::function, because a lambda cannot name itself; it refers to this variable, which must
  // outlive the updates.
  std::function<void(float)> again = [&](float) {
    ++calls;
    // Runs during the last call of the old timer. Ending that timer must not remove the new one
    // that now has its key. With a delay of 1 and frames of 1, each frame makes one call and
    // leaves the next one waiting.
    s.schedule(again, &target, 0, 0, 1, false, "once");
  };
  s.schedule(again, &target, 0, 0, 1, false, "once");
  for (int i = 0; i < 3; ++i) s.update(1);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(s.isScheduled("once", &target));
}

TEST(SchedulerDuringUpdate, NewTimersAndUpdatesStartNextFrame) {
  Scheduler s;
  int target = 0, other = 0;
  std::vector<std::string> log;
  int frame = 0;
  s.schedule(
      [&](float) {
        log.push_back("first@" + std::to_string(frame));
        // Adds the new callbacks once, in the middle of frame 0. Neither may run before frame 1,
        // where the update comes ahead of both timers.
        if (frame == 0) {
          s.schedule([&](float) { log.push_back("timer@" + std::to_string(frame)); }, &other, 0,
                     REPEAT_FOREVER, 0, false, "new");
          s.scheduleUpdate([&](float) { log.push_back("update@" + std::to_string(frame)); }, &other,
                           0, false);
        }
      },
      &target, 0, REPEAT_FOREVER, 0, false, "first");
  for (; frame < 2; ++frame) s.update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first@0", "update@1", "first@1", "timer@1"}));
}

TEST(SchedulerDuringUpdate, UnscheduledLaterInTheFrameIsNotCalled) {
  Scheduler s;
  int a = 0, b = 0;
  std::vector<char> got;
  s.schedule(
      [&](float) {
        got.push_back('a');
        // The other target's timer was scheduled later and would be next in this same frame, so
        // removing it here must keep it from being called.
        s.unscheduleAllForTarget(&b);
      },
      &a, 0, REPEAT_FOREVER, 0, false, "t");
  s.schedule([&](float) { got.push_back('b'); }, &b, 0, REPEAT_FOREVER, 0, false, "t");
  s.scheduleUpdate([&](float) { got.push_back('u'); }, &b, 5, false);
  // Priority 1 runs before priority 5, so the other target's update is removed just before its
  // turn. The second frame repeats both removals with nothing left to remove.
  s.scheduleUpdate([&](float) { s.unscheduleUpdate(&b); }, &a, 1, false);
  s.update(1);
  s.update(1);
  EXPECT_EQ(got, (std::vector<char>{'a', 'a'}));
}

// --- Per-frame updates -----------------------------------------------------------------------

TEST(SchedulerUpdates, LowerPriorityFirstThenSchedulingOrder) {
  Scheduler s;
  const int priorities[] = {5, -1, 0, -1, 0, 10};
  // Six separate addresses are needed, as a target can have just one update.
  int targets[6] = {};
  std::vector<int> order;
  for (int i = 0; i < 6; ++i)
    s.scheduleUpdate([&order, i](float) { order.push_back(i); }, &targets[i], priorities[i], false);
  s.update(1);
  // The values are indexes into priorities: -1 at 1 and 3, 0 at 2 and 4, then 5 at 0 and 10 at 5.
  // Equal priorities keep the order in which they were scheduled.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4, 0, 5}));
}

TEST(SchedulerUpdates, UpdateAddedAheadDuringTheFrameCallsNobodyTwice) {
  Scheduler s;
  int a = 0, b = 0, early = 0;
  std::vector<char> got;
  s.scheduleUpdate(
      [&](float) {
        got.push_back('a');
        // Priority -10 puts the new entry ahead of the one now running. If that shifted the
        // scheduler's position in its list, a callback could run twice. The same request is made
        // again in the second frame, yet 'e' appears once.
        s.scheduleUpdate([&](float) { got.push_back('e'); }, &early, -10, false);
      },
      &a, 0, false);
  s.scheduleUpdate([&](float) { got.push_back('b'); }, &b, 0, false);
  s.update(1);
  EXPECT_EQ(got, (std::vector<char>{'a', 'b'}));
  got.clear();
  s.update(1);
  EXPECT_EQ(got, (std::vector<char>{'e', 'a', 'b'}));
}

TEST(SchedulerUpdates, OneUpdatePerTarget) {
  Scheduler s;
  int target = 0;
  int calls = 0;
  s.scheduleUpdate([&](float) { ++calls; }, &target, 0, false);
  s.scheduleUpdate([&](float) { ++calls; }, &target, 0, false);
  s.update(1);
  EXPECT_EQ(calls, 1);
}

// --- Through nodes ---------------------------------------------------------------------------

class NodeScheduling : public testing::Test {
 protected:
  void SetUp() override {
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    Director::getInstance()->step(0);
  }
  void TearDown() override { Director::destroyInstance(); }
  Scene* scene_ = nullptr;
};

TEST_F(NodeScheduling, CallbacksWaitUntilTheNodeEnters) {
  // Held by a RefPtr because no parent holds the node before addChild or after removeFromParent,
  // and the test uses it at both times.
  RefPtr<Node> n = Node::create();
  int calls = 0;
  n->schedule([&](float) { ++calls; }, "t");
  Director::getInstance()->step(1);
  EXPECT_EQ(calls, 0);
  scene_->addChild(n.get());
  Director::getInstance()->step(1);
  EXPECT_EQ(calls, 1);
  n->removeFromParent();  // cleanup drops the callbacks
  EXPECT_FALSE(n->isScheduled("t"));
}

TEST_F(NodeScheduling, ScheduleOnceFiresOnceAfterItsDelay) {
  Node* n = Node::create();
  scene_->addChild(n);
  std::vector<float> got;
  // With steps of one second, 1.5 is passed in the second step, so the callback gets 2, the time
  // that really went by, and is then dropped.
  n->scheduleOnce([&](float e) { got.push_back(e); }, 1.5f, "once");
  for (int i = 0; i < 4; ++i) Director::getInstance()->step(1);
  EXPECT_EQ(got, std::vector<float>{2});
  EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(NodeScheduling, PausedNodeResumesWhereItStopped) {
  Node* n = Node::create();
  scene_->addChild(n);
  int calls = 0;
  n->schedule([&](float) { ++calls; }, 1, "t");
  Director::getInstance()->step(0.5f);
  // Half a second has been counted so far. The pause must keep it, so that another half after
  // resume() completes the interval of 1.
  n->pause();
  for (int i = 0; i < 3; ++i) Director::getInstance()->step(1);
  EXPECT_EQ(calls, 0);
  n->resume();
  Director::getInstance()->step(0.5f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng
