/*
 * Drives the Director one step at a time and checks what each step does to scenes, tasks, frame
 * hooks, paused time, the visible area and autoreleased objects. The scene, task and hook tests
 * ask for something, then call step and compare what was recorded. Scenes write their entries,
 * exits and destruction into a log owned by the fixture, so the order of events can be compared as
 * a list of strings. The Director is a singleton shared through getInstance, and the fixture
 * destroys it after each test so that no scene, hook or pause carries over.
 */
#include "eng/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "eng/Action.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

// A scene that writes "name+" on enter, "name-" on exit and "~name" when it is destroyed.
class RecordingScene : public Scene {
 public:
  static RecordingScene* create(const std::string& name, Log* log) {
    auto* s = createAutoreleased<RecordingScene>();
    s->setName(name);
    s->log_ = log;
    return s;
  }
  // Writes through log_ without a check, so create must have set it and the log must outlive the
  // scene. getName() still works here because the base classes are destroyed only after this body.
  ~RecordingScene() override { log_->push_back("~" + getName()); }
  void onEnter() override {
    Scene::onEnter();
    log_->push_back(getName() + "+");
  }
  void onExit() override {
    Scene::onExit();
    log_->push_back(getName() + "-");
  }

 private:
  Log* log_ = nullptr;
};

// A node that notes when it is destroyed.
class Tracked : public Node {
 public:
  static Tracked* create(bool* gone) {
    auto* n = createAutoreleased<Tracked>();
    n->gone_ = gone;
    return n;
  }
  ~Tracked() override { *gone_ = true; }

 private:
  bool* gone_ = nullptr;
};

// An action that counts its steps and never ends.
class CountSteps : public Action {
 public:
  explicit CountSteps(int* steps) : steps_(steps) {}
  void step(float) override { ++*steps_; }
  // Never done, so a count of 0 in the pause test means the action was not stepped, not that it
  // had already finished.
  bool isDone() const override { return false; }

 private:
  int* steps_;
};

class DirectorTest : public testing::Test {
 protected:
  // Must happen here, while the fixture's members are still alive: scenes the Director lets go of
  // write to log_ as they are destroyed. One test has already destroyed the Director itself, so
  // this also has to work as a second call.
  void TearDown() override { Director::destroyInstance(); }
  static Director* director() { return Director::getInstance(); }

  // The scene is autoreleased, so it outlives the next step only if the Director has taken it by
  // then. Names are all the log and the stack checks compare, so keep them distinct within a test.
  Scene* scene(const std::string& name) {
    Scene* s = RecordingScene::create(name, &log_);
    scenes_[name] = s;
    return s;
  }
  std::string running() const {
    Scene* s = director()->getRunningScene();
    return s ? s->getName() : "";
  }
  // The stack from the bottom up, found by popping it down to its last scene.
  std::vector<std::string> popAll() {
    std::vector<std::string> top;
    // Each pop needs its own step before running() can name the scene below. The last scene is
    // read without popping, since popping it is ignored. These steps write to log_ too, so callers
    // take the log first.
    while (director()->getSceneStackSize() > 1) {
      top.insert(top.begin(), running());
      director()->popScene();
      director()->step(0);
    }
    top.insert(top.begin(), running());
    return top;
  }
  // Empties the log as it hands it over, so the next comparison sees only what happened since.
  Log takeLog() { return std::exchange(log_, {}); }

  Log log_;
  std::map<std::string, Scene*> scenes_;
};

TEST_F(DirectorTest, RunWithSceneStartsItAtTheNextStep) {
  director()->runWithScene(scene("A"));
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_TRUE(log_.empty());
  director()->step(0);
  EXPECT_EQ(running(), "A");
  EXPECT_EQ(takeLog(), Log{"A+"});
}

struct ChangeCase {
  const char* name;
  std::vector<std::string> before;  // pushed one per frame, bottom first
  // "push X", "replace X", "run X", "pop": all asked for within one frame
  std::vector<std::string> ops;
  Log log;                         // what the next step does
  std::vector<std::string> after;  // the stack after that step, bottom first
};

class SceneChanges : public DirectorTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneChanges, TakeEffectAtTheNextStepInTheOrderAsked) {
  const ChangeCase& c = GetParam();
  for (const std::string& name : c.before) {
    director()->pushScene(scene(name));
    // One step per push, so each of these scenes has really been entered before the next covers
    // it; the entries this logs are thrown away below.
    director()->step(0);
  }
  takeLog();
  const std::string top = running();
  for (const std::string& op : c.ops) {
    // "pop" has no space: find returns npos, adding 1 wraps to 0, and arg is the whole word, which
    // that branch does not use. A new verb needs its own branch below.
    const std::string arg = op.substr(op.find(' ') + 1);
    if (op == "pop")
      director()->popScene();
    else if (op.starts_with("push "))
      director()->pushScene(scene(arg));
    else if (op.starts_with("replace "))
      director()->replaceScene(scene(arg));
    else if (op.starts_with("run "))
      director()->runWithScene(scene(arg));
  }
  EXPECT_EQ(running(), top) << "nothing changes before the step";
  director()->step(0);
  EXPECT_EQ(takeLog(), c.log);
  EXPECT_EQ(popAll(), c.after);
}

// Only the scene on top when the step comes is entered. With A running, "replace B" then "replace
// C" logs "~B" but never "B+" or "B-". After A, B, "pop" then "replace C" acts on A, so A is
// destroyed without being entered again and C is left alone. In every case that leaves a running
// scene, its exit comes first and destruction comes after the new scene's entry.
INSTANTIATE_TEST_SUITE_P(
    Director, SceneChanges,
    testing::Values(
        ChangeCase{"Replace", {"A"}, {"replace B"}, {"A-", "B+", "~A"}, {"B"}},
        ChangeCase{"RunWhileRunningReplaces", {"A"}, {"run B"}, {"A-", "B+", "~A"}, {"B"}},
        ChangeCase{"Push", {"A"}, {"push B"}, {"A-", "B+"}, {"A", "B"}},
        ChangeCase{"Pop", {"A", "B"}, {"pop"}, {"B-", "A+", "~B"}, {"A"}},
        ChangeCase{"PopOfTheLastSceneIsIgnored", {"A"}, {"pop"}, {}, {"A"}},
        ChangeCase{
            "ReplaceKeepsTheSceneBelow", {"A", "B"}, {"replace C"}, {"B-", "C+", "~B"}, {"A", "C"}},
        ChangeCase{"ReplaceTwiceEntersOnlyTheLast",
                   {"A"},
                   {"replace B", "replace C"},
                   {"A-", "C+", "~A", "~B"},
                   {"C"}},
        ChangeCase{
            "PushTwiceStacksBoth", {"A"}, {"push B", "push C"}, {"A-", "C+"}, {"A", "B", "C"}},
        ChangeCase{"PushThenPopLeavesTheStackAlone", {"A"}, {"push B", "pop"}, {"~B"}, {"A"}},
        ChangeCase{"PopThenPush", {"A", "B"}, {"pop", "push C"}, {"B-", "C+", "~B"}, {"A", "C"}},
        ChangeCase{
            "PopThenReplace", {"A", "B"}, {"pop", "replace C"}, {"B-", "C+", "~B", "~A"}, {"C"}}),
    [](const testing::TestParamInfo<ChangeCase>& p) { return p.param.name; });

TEST_F(DirectorTest, PendingScenesAreReleasedWhenTheDirectorGoes) {
  director()->runWithScene(scene("A"));
  director()->step(0);
  director()->pushScene(scene("B"));
  director()->replaceScene(scene("C"));
  takeLog();
  // No step has run since the push and the replace, so B and C go without ever being entered,
  // while A, which is running, still gets its exit.
  Director::destroyInstance();
  Log got = takeLog();
  // Sorted because the order of release is not what is tested; "A-" comes first since '~' sorts
  // after the letters.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"A-", "~A", "~B", "~C"}));
}

TEST_F(DirectorTest, PauseStopsTimeButNotTasksOrSceneChanges) {
  director()->runWithScene(scene("A"));
  director()->step(0);
  Node* n = Node::create();
  director()->getRunningScene()->addChild(n);
  int updates = 0, steps = 0, tasks = 0;
  n->schedule([&](float) { ++updates; }, "u");
  auto* action = new CountSteps(&steps);
  n->runAction(action);
  // Made with new, the action starts with a reference owned by the test. It may be given up only
  // once runAction has taken its own.
  action->release();

  director()->pause();
  director()->runOnEngineThread([&] { ++tasks; });
  director()->replaceScene(scene("B"));
  director()->step(1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(tasks, 1);
  EXPECT_EQ(running(), "B");

  // The first node went with scene A, so a new one in B shows that time is still stopped there.
  // After resume one step gives one update: the paused steps are not made up.
  Node* m = Node::create();
  director()->getRunningScene()->addChild(m);
  m->schedule([&](float) { ++updates; }, "u");
  director()->step(1);
  EXPECT_EQ(updates, 0);
  director()->resume();
  director()->step(1);
  EXPECT_EQ(updates, 1);
}

TEST_F(DirectorTest, TasksFromAnotherThreadRunOnTheEngineThreadInOrder) {
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i)
      director()->runOnEngineThread([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  // After the join all fifty tasks are queued and no other thread is left, so ran can be read
  // without a lock. The worker was the first to ask for the Director here, yet the tasks must run
  // on the thread that calls step.
  worker.join();
  EXPECT_TRUE(ran.empty());
  director()->step(0);
  ASSERT_EQ(ran.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(DirectorTest, TaskPostedByATaskWaitsForTheNextStep) {
  std::vector<std::string> ran;
  director()->runOnEngineThread([&] {
    ran.push_back("first");
    // Posting from inside a task must not extend the batch being run, or a task that posts itself
    // again would keep the step from ending.
    director()->runOnEngineThread([&] { ran.push_back("second"); });
  });
  director()->step(0);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  director()->step(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DirectorTest, TasksSeeTheSceneOfTheirFrame) {
  director()->runWithScene(scene("A"));
  std::string seen;
  // Posted before any scene runs, yet it sees "A": a step applies scene changes before it runs
  // tasks.
  director()->runOnEngineThread([&] { seen = running(); });
  director()->step(0);
  EXPECT_EQ(seen, "A");
}

TEST_F(DirectorTest, FrameHooksRunEveryFrameAfterTheTasksEvenWhilePaused) {
  std::vector<std::string> ran;
  const int a = director()->addFrameHook([&] { ran.push_back("a"); });
  director()->addFrameHook([&] { ran.push_back("b"); });
  director()->runOnEngineThread([&] { ran.push_back("task"); });
  director()->step(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"task", "a", "b"}));

  ran.clear();
  director()->pause();
  director()->step(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

  ran.clear();
  director()->removeFrameHook(a);
  director()->step(0);
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
}

TEST_F(DirectorTest, AHookMayAddAndRemoveHooks) {
  std::vector<std::string> ran;
  int later = 0;
  int self = 0;
  // self and later get their values only after this lambda is made, so they are captured by
  // reference and read when the hook runs.
  self = director()->addFrameHook([&] {
    ran.push_back("first");
    director()->removeFrameHook(self);
    director()->removeFrameHook(later);
    // Enough new hooks to move the vector the running hook lives in.
    for (int i = 0; i < 16; ++i)
      director()->addFrameHook([&ran, i] {
        if (i == 0) ran.push_back("added");
      });
  });
  later = director()->addFrameHook([&] { ran.push_back("later"); });
  director()->step(0);
  // "first" alone shows two rules: a hook removed during the pass is skipped, and hooks added
  // during it wait for the next step.
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  ran.clear();
  director()->step(0);
  EXPECT_EQ(ran, std::vector<std::string>{"added"});
}

struct VisibleCase {
  ResolutionPolicy policy;
  Size frame;
  Size visibleSize;
  Vec2 origin;
};

class VisibleArea : public DirectorTest, public testing::WithParamInterface<VisibleCase> {};

TEST_P(VisibleArea, OfThe1080By1920Design) {
  const VisibleCase& c = GetParam();
  director()->setDesignResolutionSize(1080, 1920, c.policy);
  director()->setFrameSize(c.frame.width, c.frame.height);
  EXPECT_EQ(director()->getWinSize(), Size(1080, 1920));
  const Size v = director()->getVisibleSize();
  // Compared with a tolerance because a scale such as 1200/1080 has no exact floating point value.
  EXPECT_NEAR(v.width, c.visibleSize.width, 0.01);
  EXPECT_NEAR(v.height, c.visibleSize.height, 0.01);
  EXPECT_TRUE(director()->getVisibleOrigin().equals(c.origin, 0.01f));
}

// No border uses the larger ratio of frame to design. For 1080x2400 that is 2400/1920 = 1.25, so
// 1080/1.25 = 864 of the width shows and the origin is (1080-864)/2 = 108. For 1200x1920 it is
// 1200/1080, which leaves 1728 of the height and an origin of 96.
INSTANTIATE_TEST_SUITE_P(
    Director, VisibleArea,
    testing::Values(
        // Show-all: the whole design area, whatever the frame.
        VisibleCase{ResolutionPolicy::SHOW_ALL, {1080, 1920}, {1080, 1920}, {0, 0}},
        VisibleCase{ResolutionPolicy::SHOW_ALL, {720, 1280}, {1080, 1920}, {0, 0}},
        VisibleCase{ResolutionPolicy::SHOW_ALL, {1080, 2400}, {1080, 1920}, {0, 0}},
        VisibleCase{ResolutionPolicy::SHOW_ALL, {1920, 1080}, {1080, 1920}, {0, 0}},
        // No border: the frame is covered, so a taller frame cuts the sides.
        VisibleCase{ResolutionPolicy::NO_BORDER, {1080, 2400}, {864, 1920}, {108, 0}},
        VisibleCase{ResolutionPolicy::NO_BORDER, {1200, 1920}, {1080, 1728}, {0, 96}}),
    [](const testing::TestParamInfo<VisibleCase>& p) {
      const VisibleCase& c = p.param;
      // GoogleTest accepts only letters, digits and underscores in these names, so the sizes are
      // cut to int to avoid a decimal point, as in "NoBorder1080x2400".
      return (c.policy == ResolutionPolicy::SHOW_ALL ? "ShowAll" : "NoBorder") +
             std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height));
    });

TEST_F(DirectorTest, AutoreleasePoolIsDrainedEveryFrame) {
  director()->runWithScene(scene("A"));
  director()->step(0);
  bool looseGone = false, addedGone = false, heldGone = false, removedGone = false;
  // Held by nothing but the pool, so the next step frees it; the others also have a parent or a
  // RefPtr.
  Tracked::create(&looseGone);
  Node* added = Tracked::create(&addedGone);
  director()->getRunningScene()->addChild(added);
  RefPtr<Node> held = Tracked::create(&heldGone);
  Node* removed = Tracked::create(&removedGone);
  director()->getRunningScene()->addChild(removed);
  director()->step(0);
  EXPECT_TRUE(looseGone);
  EXPECT_FALSE(addedGone);
  EXPECT_FALSE(heldGone);

  removed->removeFromParent();
  EXPECT_FALSE(removedGone) << "kept until the frame ends";
  director()->step(0);
  EXPECT_TRUE(removedGone);
  EXPECT_FALSE(addedGone);
  // Gone at once, with no step: the pool gave up its reference earlier, so this was the last one.
  held.reset();
  EXPECT_TRUE(heldGone);
}

TEST_F(DirectorTest, StepCountsFramesAndTime) {
  // Frames and time count even with no scene running. Both steps are exact in binary, so their sum
  // is exactly 0.75.
  director()->step(0.5f);
  director()->step(0.25f);
  EXPECT_EQ(director()->getTotalFrames(), 2u);
  EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.75);
}

}  // namespace
}  // namespace eng
