/*
 * Drives actions on nodes through the Director one step at a time and checks node state, callbacks
 * and log lines after each step. A shared fixture builds a running scene with one node for each
 * test and destroys the director afterwards. A test starts an action with runAction and then calls
 * step or frames, which is where time passes. Two table-driven suites run one body over many rows:
 * one compares timed actions at half time and at their end, the other lets callbacks stop or
 * remove their own node. The other tests cover time carried between parts, repeats, pausing,
 * reversing, cloning and refused arguments.
 */
#include "eng/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {
namespace {

// One frame at 60 a second. 1/60 has no exact float form, so thirty of these can miss 0.5 by a
// rounding error, yet the tween tests demand an end on exactly the 30th frame.
constexpr float kFrame = 1.0f / 60;

// A node that tells when it is gone, so tests can check that removal really frees it.
class ProbeNode : public Node {
 public:
  // The flag must outlive the node, because the destructor writes through the pointer. Tests
  // therefore pass elements of the fixture's destroyed_ and not locals of the test body.
  static ProbeNode* create(bool* destroyed) {
    ProbeNode* n = createAutoreleased<ProbeNode>();
    n->destroyed_ = destroyed;
    return n;
  }
  ~ProbeNode() override {
    if (destroyed_) *destroyed_ = true;
  }

 private:
  bool* destroyed_ = nullptr;
};

// A running scene with one node in it; tests drive time frame by frame.
class ActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::setEcho(false);
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    // A step of no time with the new scene, so that it is already running when the test adds its
    // node and no time has passed yet.
    step(0);
    node_ = Node::create();
    scene_->addChild(node_);
    // Drops whatever the set-up logged, so that a test asking for new log lines gets its own.
    LogCapture::takeNew();
  }
  void TearDown() override { Director::destroyInstance(); }

  static void step(float dt) { Director::getInstance()->step(dt); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) step(kFrame);
  }

  // Neither pointer owns anything: the director holds the scene and the scene holds node_. A test
  // that takes node_ off the scene and goes on using it must retain it first.
  Scene* scene_ = nullptr;
  Node* node_ = nullptr;
  // Set by ProbeNodes, which may outlive the test body until the director goes.
  bool destroyed_[2] = {false, false};
};

// --- Timed actions: one shape, many properties ---------------------------------------

struct TweenCase {
  // Serves twice: as the expected getTypeName() and as the start of the gtest name, so it has to
  // be valid in both places.
  const char* name;
  // Runs before runAction, so this is the state the action starts from.
  std::function<void(Node*)> setup;
  // A factory and not a finished action, because the table is built during static initialisation,
  // before a fixture or director exists.
  std::function<FiniteTimeAction*()> make;
  // Reads the property as a list of floats, so that one test body can compare points, colours and
  // single values. It must return as many numbers as middle and end hold.
  std::function<std::vector<float>(const Node*)> probe;
  std::vector<float> middle;  // after half the time
  std::vector<float> end;     // exactly, after the last frame
};

std::vector<float> position(const Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::vector<float> scale(const Node* n) { return {n->getScaleX(), n->getScaleY()}; }
// Opacity and colour channels are small whole numbers, which a float holds exactly, so the exact
// comparison at the end of a tween works for them too.
std::vector<float> opacity(const Node* n) { return {static_cast<float>(n->getOpacity())}; }
std::vector<float> rotation(const Node* n) { return {n->getRotation()}; }
std::vector<float> color(const Node* n) {
  return {static_cast<float>(n->getColor().r), static_cast<float>(n->getColor().g),
          static_cast<float>(n->getColor().b)};
}

const TweenCase kTweens[] = {
    {"MoveBy",
     [](Node* n) { n->setPosition(10, 20); },
     [] { return MoveBy::create(0.5f, Vec2(30, -5)); },
     position,
     {25, 17.5f},
     {40, 15}},
    {"MoveTo",
     [](Node* n) { n->setPosition(0.1f, 0.7f); },
     [] { return MoveTo::create(0.5f, Vec2(0.3f, 0.9f)); },
     position,
     {0.2f, 0.8f},
     {0.3f, 0.9f}},
    {"ScaleTo",
     [](Node* n) { n->setScale(0); },
     [] { return ScaleTo::create(0.5f, 1.1f); },
     scale,
     {0.55f, 0.55f},
     {1.1f, 1.1f}},
    {"ScaleTo",
     [](Node* n) { n->setScale(1); },
     [] { return ScaleTo::create(0.5f, 2.0f, 0.5f); },
     scale,
     {1.5f, 0.75f},
     {2, 0.5f}},
    {"ScaleBy",
     [](Node* n) { n->setScale(0.5f, 2); },
     [] { return ScaleBy::create(0.5f, 3.0f); },
     scale,
     {1.0f, 4.0f},
     {1.5f, 6.0f}},
    {"FadeIn",
     [](Node* n) { n->setOpacity(55); },
     [] { return FadeIn::create(0.5f); },
     opacity,
     {155},
     {255}},
    {"FadeOut",
     [](Node* n) { n->setOpacity(200); },
     [] { return FadeOut::create(0.5f); },
     opacity,
     {100},
     {0}},
    {"FadeTo",
     [](Node* n) { n->setOpacity(200); },
     [] { return FadeTo::create(0.5f, 100); },
     opacity,
     {150},
     {100}},
    {"RotateBy",
     [](Node* n) { n->setRotation(10); },
     [] { return RotateBy::create(0.5f, -360); },
     rotation,
     {-170},
     {-350}},
    // From 10 to 350 the short way is 20 degrees back through 0.
    {"RotateTo",
     [](Node* n) { n->setRotation(10); },
     [] { return RotateTo::create(0.5f, 350); },
     rotation,
     {0},
     {350}},
    {"TintTo",
     [](Node* n) { n->setColor(Color3B(255, 100, 0)); },
     [] { return TintTo::create(0.5f, 55, 0, 200); },
     color,
     {155, 50, 100},
     {55, 0, 200}},
    {"DelayTime",
     [](Node* n) { n->setPosition(3, 4); },
     [] { return DelayTime::create(0.5f); },
     position,
     {3, 4},
     {3, 4}},
};

class TweenTest : public ActionsTest, public ::testing::WithParamInterface<TweenCase> {};

// Looks at each row after 15, 29, 30 and 35 frames: half way, still running, ended on the exact
// value, and unchanged afterwards.
TEST_P(TweenTest, EndsOnItsLastFrameExactlyOnTheEndValue) {
  const TweenCase& c = GetParam();
  c.setup(node_);
  FiniteTimeAction* action = c.make();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->getTypeName(), c.name);
  node_->runAction(action);

  // 15 frames are 0.25 s, half of the 0.5 s that each row lasts.
  frames(15);
  const std::vector<float> mid = c.probe(node_);
  // The loop below indexes both vectors with one counter, so their sizes have to agree first.
  ASSERT_EQ(mid.size(), c.middle.size());
  for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], c.middle[i], 1e-3f) << i;

  frames(14);  // 29 of the 30 frames of 0.5 s
  // The action is asked only while the node still runs it. The test holds no reference of its own,
  // so after the last frame it asks the node instead.
  EXPECT_FALSE(action->isDone());
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);

  frames(1);
  // Comparing the vectors with == leaves no room for rounding, unlike the 1e-3 allowed half way:
  // the action has to land on the target itself.
  EXPECT_EQ(c.probe(node_), c.end);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  frames(5);
  EXPECT_EQ(c.probe(node_), c.end);
}

// ScaleTo stands in the table twice and gtest needs unique names, so the index is appended: the
// two rows become ScaleTo2 and ScaleTo3.
INSTANTIATE_TEST_SUITE_P(Actions, TweenTest, ::testing::ValuesIn(kTweens), [](const auto& p) {
  return std::string(p.param.name) + std::to_string(p.index);
});

// With a duration of 0 the share of time elapsed cannot be found by division. The move has to
// finish on its first step, even when that step is 0 s long as well.
TEST_F(ActionsTest, ZeroDurationLandsOnTheFirstStep) {
  node_->runAction(MoveTo::create(0, Vec2(7, 8)));
  step(0);
  EXPECT_EQ(node_->getPosition(), Vec2(7, 8));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FramesThatAddUpJustShortStillEndOnTime) {
  // 0.07 + 0.03 is a hair under 0.1 in floating point; the move still ends on that frame.
  node_->runAction(MoveTo::create(0.1f, Vec2(10, 0)));
  step(0.07f);
  step(0.03f);
  EXPECT_EQ(node_->getPosition(), Vec2(10, 0));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MoveByAddsUpWithOtherMoves) {
  // Two moves at once, and the player's drag in between: all of them count.
  node_->runAction(MoveBy::create(1, Vec2(100, 0)));
  node_->runAction(MoveBy::create(1, Vec2(0, 50)));
  step(0.5f);
  // At half time the node is at (50, 25), and the drag makes that (50, 1025). The second half adds
  // (50, 25) to reach (100, 1050). A move that set its position from a remembered start would wipe
  // out both the drag and the other move.
  node_->setPosition(node_->getPosition() + Vec2(0, 1000));
  step(0.5f);
  EXPECT_TRUE(node_->getPosition().equals(Vec2(100, 1050)));
}

TEST_F(ActionsTest, FinishedActionRunsAgainFromTheNewState) {
  // The reference keeps the action alive once the node has dropped it at the end of the first run;
  // the second runAction needs it.
  RefPtr<MoveBy> move = MoveBy::create(0.1f, Vec2(10, 0));
  node_->runAction(move.get());
  step(0.1f);
  node_->runAction(move.get());
  step(0.05f);
  // The second run starts at x = 10, so half of it gives 15. A start kept from the first run would
  // give 5.
  EXPECT_NEAR(node_->getPositionX(), 15, 1e-4f);
  step(0.05f);
  EXPECT_NEAR(node_->getPositionX(), 20, 1e-4f);
}

// --- Sequences and spawns ------------------------------------------------------------

TEST_F(ActionsTest, SequenceCarriesSurplusTimeIntoTheNextAction) {
  // The closing nullptr ends the argument list and is not a part of the sequence.
  node_->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)),
                                    MoveBy::create(0.2f, Vec2(0, 10)), nullptr));
  step(0.15f);  // 0.1 s for the first, 0.05 s of the second
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-4f);
  // 0.05 s is a quarter of the second move's 0.2 s, and a quarter of 10 is 2.5.
  EXPECT_NEAR(node_->getPositionY(), 2.5f, 1e-4f);
}

TEST_F(ActionsTest, OneLongFrameEndsAWholeSequence) {
  // Held by the test so that isDone can still be asked after the node has let the finished
  // sequence go.
  RefPtr<Sequence> seq = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)),
                                          MoveBy::create(0.1f, Vec2(0, 10)), nullptr);
  ASSERT_TRUE(seq);
  EXPECT_FLOAT_EQ(seq->getDuration(), 0.2f);
  node_->runAction(seq.get());
  step(0.25f);
  EXPECT_TRUE(seq->isDone());
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(node_->getPosition().equals(Vec2(10, 10)));
}

TEST_F(ActionsTest, LaterMoveToStartsWhereTheNodeIsThen) {
  node_->runAction(
      Sequence::create({MoveTo::create(0.1f, Vec2(100, 0)), MoveTo::create(0.1f, Vec2(100, 100))}));
  step(0.15f);
  EXPECT_NEAR(node_->getPositionX(), 100, 1e-4f);
  // The second move is half way from (100, 0) to (100, 100). Had it taken its start when the
  // sequence began, at (0, 0), x would be 50 here.
  EXPECT_NEAR(node_->getPositionY(), 50, 1e-3f);
}

TEST_F(ActionsTest, InstantActionsFireOnceEvenWhenTheFrameJumpsPastThem) {
  int first = 0, second = 0;
  node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++first; }),
                                    DelayTime::create(0.1f), CallFunc::create([&] { ++second; }),
                                    DelayTime::create(0.1f), nullptr));
  // One step passes both callbacks, due at 0.1 s and 0.2 s, and the end at 0.3 s. Neither may be
  // skipped because the clock never stopped on its time.
  step(1.0f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Further frames show that a callback already passed does not fire a second time.
  frames(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ActionsTest, CallbackAtTheEndOfAMoveSeesTheEndPosition) {
  // The floating text: move up, then go away; the callback sees the finished move.
  Vec2 seen;
  node_->runAction(Sequence::create(MoveBy::create(1, Vec2(0, 300)),
                                    CallFuncN::create([&](Node* n) { seen = n->getPosition(); }),
                                    nullptr));
  frames(59);
  // One frame before the end the callback has not run, so seen still holds its initial value.
  EXPECT_EQ(seen, Vec2());
  // The 60th frame finishes the move and runs the callback in the same step, with the final
  // position already set.
  frames(1);
  EXPECT_TRUE(seen.equals(Vec2(0, 300)));
}

TEST_F(ActionsTest, SpawnRunsTogetherAndLastsAsLongAsItsLongestAction) {
  int calls = 0;
  node_->setOpacity(0);
  // The spawn lasts 0.2 s, the length of its longest part. The callback is due then, and the last
  // move runs from 0.2 s to 0.4 s.
  node_->runAction(Sequence::create(
      Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10)),
                    FadeIn::create(0.1f), nullptr),
      CallFunc::create([&] { ++calls; }), MoveBy::create(0.2f, Vec2(0, 20)), nullptr));
  step(0.15f);
  EXPECT_EQ(node_->getOpacity(), 255);
  EXPECT_NEAR(node_->getPositionY(), 10, 1e-4f);
  // The two parts of 0.1 s are over, but the sideways move is not, so the sequence may not go on
  // yet.
  EXPECT_EQ(calls, 0);
  step(0.1f);  // the spawn ends 0.05 s into this frame; the rest goes to the last move
  EXPECT_EQ(calls, 1);
  // At 0.25 s the last move has had 0.05 of its 0.2 s, a quarter of 20, which adds 5 to the y of
  // 10.
  EXPECT_TRUE(node_->getPosition().equals(Vec2(10, 15), 1e-3f));
}

// --- Repeats -------------------------------------------------------------------------

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  int calls = 0;
  // One pass takes 0.1 s with the callback at its end. After 0.25 s two passes are complete; by
  // 0.5 s there would be time for five, but the count stops at three.
  RefPtr<Repeat> rep = Repeat::create(
      Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr), 3);
  ASSERT_TRUE(rep);
  node_->runAction(rep.get());
  step(0.25f);
  EXPECT_EQ(calls, 2);
  step(0.25f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(rep->getCompletedTimes(), 3u);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  step(1);
  EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, RepeatOfAnInstantActionFiresEveryTimeInOneFrame) {
  int calls = 0;
  node_->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
  // The passes take no time, so all four fit into a step of 0 s.
  step(0);
  EXPECT_EQ(calls, 4);
}

TEST_F(ActionsTest, RepeatRestartsEachPassFromWhereTheLastEnded) {
  node_->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
  // More than the 0.3 s of three passes. Each pass adds 10 to where the last one ended; passes
  // that all began at 0 would leave x at 10.
  step(0.35f);
  EXPECT_NEAR(node_->getPositionX(), 30, 1e-4f);
}

TEST_F(ActionsTest, RepeatForeverIsNeverDoneAndCarriesTimeAcrossPasses) {
  int calls = 0;
  // This plain pointer stays valid until stopAction, because the action does not end by itself and
  // the node holds it. It is not used after that.
  RepeatForever* forever = RepeatForever::create(
      Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr));
  ASSERT_NE(forever, nullptr);
  node_->runAction(forever);
  // Three passes use 0.3 s, and the 0.05 s left over counts for the fourth, which therefore ends
  // after another 0.05 s.
  step(0.35f);
  EXPECT_EQ(calls, 3);
  step(0.05f);
  EXPECT_EQ(calls, 4);
  frames(600);
  EXPECT_FALSE(forever->isDone());
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  // What matters is that the count stands still after the stop, so it is read here and not
  // predicted from 600 rounded frame times.
  const int before = calls;
  node_->stopAction(forever);
  frames(60);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverSpinnerKeepsTurning) {
  node_->runAction(RepeatForever::create(RotateBy::create(6, -360)));
  // 14 steps make 7 s: one full turn in 6 s and a sixth of the next, so -360 - 60 = -420. The
  // angle is not wrapped back into a single turn.
  for (int i = 0; i < 14; ++i) step(0.5f);
  EXPECT_NEAR(node_->getRotation(), -420, 1e-3f);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantActionRunsOncePerFrame) {
  int calls = 0;
  // Passes that take no time would never use up a frame, so an endless repeat has to stop after
  // one pass per step. A counted Repeat has an end and runs all its passes at once.
  node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
  frames(3);
  EXPECT_EQ(calls, 3);
}

// --- Stopping, pausing, removal ------------------------------------------------------

TEST_F(ActionsTest, StopAllActionsFreezesWhereTheNodeIs) {
  // Held so that its target can still be read after the stop.
  RefPtr<MoveBy> inner = MoveBy::create(1, Vec2(100, 0));
  node_->runAction(Sequence::create(inner.get(), MoveBy::create(1, Vec2(0, 100)), nullptr));
  node_->runAction(FadeOut::create(1));
  step(0.5f);
  node_->stopAllActions();
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(inner->getTarget(), nullptr);  // the running part of the sequence is stopped too
  step(1);
  EXPECT_NEAR(node_->getPositionX(), 50, 1e-4f);
  // Half way from 255 to 0 is 127.5, which the node keeps as the whole number 128.
  EXPECT_EQ(node_->getOpacity(), 128);
}

TEST_F(ActionsTest, StopActionByTagLeavesTheOthers) {
  Action* a = node_->runAction(MoveBy::create(1, Vec2(100, 0)));
  a->setTag(7);
  node_->runAction(MoveBy::create(1, Vec2(0, 100)));
  step(0.5f);
  // Both moves are half done. The tagged one halts at x = 50, and the other goes on to y = 100.
  node_->stopActionByTag(7);
  step(0.5f);
  EXPECT_NEAR(node_->getPositionX(), 50, 1e-4f);
  EXPECT_NEAR(node_->getPositionY(), 100, 1e-4f);
}

TEST_F(ActionsTest, PausedNodeStandsStillAndGoesOnWhenResumed) {
  node_->runAction(MoveBy::create(1, Vec2(100, 0)));
  step(0.25f);
  node_->pause();
  // Long enough to finish the move many times over. Time that passes during the pause is dropped
  // and not made up on resume.
  step(10);
  EXPECT_NEAR(node_->getPositionX(), 25, 1e-4f);
  node_->resume();
  step(0.25f);
  EXPECT_NEAR(node_->getPositionX(), 50, 1e-4f);
}

TEST_F(ActionsTest, NodeOutsideTheSceneWaitsUntilItEnters) {
  // Without a parent nothing else keeps this node alive through the steps, so the test holds it.
  RefPtr<Node> loose = Node::create();
  loose->runAction(MoveBy::create(1, Vec2(100, 0)));
  step(0.5f);
  EXPECT_EQ(loose->getPositionX(), 0);
  scene_->addChild(loose.get());
  // The half second spent outside the scene does not count, so this step brings the move to 50 and
  // not to its end at 100.
  step(0.5f);
  EXPECT_NEAR(loose->getPositionX(), 50, 1e-4f);
}

TEST_F(ActionsTest, RemoveSelfFreesTheNodeAndEndsTheSequence) {
  bool& destroyed = destroyed_[0];
  int after = 0;
  // n may be used up to the step that removes it. From then on the test reads the flag, because
  // the node is freed.
  Node* n = ProbeNode::create(&destroyed);
  scene_->addChild(n);
  n->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(0, 300)), RemoveSelf::create(),
                                CallFunc::create([&] { ++after; }), nullptr));
  // Half of the move; the removal is not due yet.
  step(0.05f);
  EXPECT_EQ(n->getParent(), scene_);
  step(0.1f);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(after, 0);  // the removal's cleanup stopped the rest
  // The child left is the fixture's node_.
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  frames(3);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupKeepsTheNodeUsable) {
  // The removal gives up the scene's reference, so the test keeps its own until the node has been
  // added again.
  node_->retain();
  node_->runAction(
      Sequence::create(RemoveSelf::create(false), MoveBy::create(1, Vec2(10, 0)), nullptr));
  step(0.5f);
  EXPECT_EQ(node_->getParent(), nullptr);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);  // kept, paused off the scene
  scene_->addChild(node_);
  // A full second is enough for the whole move, however much of it already ran in the step of the
  // removal.
  step(1);
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-4f);
  node_->release();
}

// Callbacks that tear down the node they run on, each in its own composite.
struct TeardownCase {
  const char* name;
  bool removes;  // whether the node leaves the scene (and, unreferenced, is freed)
  std::function<void(Node*)> teardown;
  // Places the two callbacks so that the second would still run in the same action if the teardown
  // did not end it.
  std::function<Action*(CallFunc* teardown, CallFunc* after)> wrap;
};

// The rows differ in what is in the middle of its work when the teardown comes: a sequence, a
// spawn, a repeat, an endless repeat, or one sequence inside another.
const TeardownCase kTeardowns[] = {
    {"RemoveInSequence", true, [](Node* n) { n->removeFromParent(); },
     [](CallFunc* t, CallFunc* a) { return Sequence::create(t, a, nullptr); }},
    {"StopAllInSequence", false, [](Node* n) { n->stopAllActions(); },
     [](CallFunc* t, CallFunc* a) { return Sequence::create(t, a, nullptr); }},
    {"RemoveInSpawn", true, [](Node* n) { n->removeFromParent(); },
     [](CallFunc* t, CallFunc* a) {
       // The zero delay gives the second part nothing to wait for, so a spawn that went on after
       // the first part would run the second callback in this same step.
       return Spawn::create(t, Sequence::create(DelayTime::create(0), a, nullptr), nullptr);
     }},
    {"RemoveInRepeat", true, [](Node* n) { n->removeFromParent(); },
     [](CallFunc* t, CallFunc* a) { return Repeat::create(Sequence::create(t, a, nullptr), 3); }},
    {"StopAllInRepeatForever", false, [](Node* n) { n->stopAllActions(); },
     [](CallFunc* t, CallFunc* a) {
       // A repeat that missed the stop would begin another pass and call the teardown again.
       return RepeatForever::create(Sequence::create(t, a, nullptr));
     }},
    {"RemoveInNestedSequences", true, [](Node* n) { n->removeFromParent(); },
     [](CallFunc* t, CallFunc* a) {
       // The teardown comes 0.1 s into a step of 0.5 s, deep in the inner sequence. The 0.4 s left
       // over must not reach the outer sequence's next part.
       return Sequence::create(Sequence::create(DelayTime::create(0.1f), t, nullptr), a, nullptr);
     }},
};

class TeardownTest : public ActionsTest, public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(TeardownTest, NothingRunsAfterTheCallbackTearsItsNodeDown) {
  bool& destroyed = destroyed_[0];
  int after = 0;
  Node* n = ProbeNode::create(&destroyed);
  scene_->addChild(n);
  Node* raw = n;
  const TeardownCase& c = GetParam();
  Action* a =
      c.wrap(CallFunc::create([&c, raw] { c.teardown(raw); }), CallFunc::create([&] { ++after; }));
  ASSERT_NE(a, nullptr);
  n->runAction(a);
  // A second, unrelated action on the same node: tearing the node down has to stop this one too,
  // not just the action the callback belongs to.
  n->runAction(MoveBy::create(1, Vec2(10, 0)));
  step(0.5f);
  EXPECT_EQ(after, 0);
  // The scene holds the lasting reference to the node, so it is freed in the rows that remove it
  // and lives on in the others.
  EXPECT_EQ(destroyed, c.removes);
  // n may be asked only when it still exists.
  if (!destroyed) {
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
  frames(3);
  EXPECT_EQ(after, 0);
}

// The names in this table are unique, so no index is appended.
INSTANTIATE_TEST_SUITE_P(Actions, TeardownTest, ::testing::ValuesIn(kTeardowns),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ActionsTest, CallbackRemovingAnotherNodeStopsThatNodesActions) {
  // Two nodes whose callbacks, due in the same frame, each remove the other: whichever runs
  // first wins, and the loser's callback must not run on a removed node.
  int calls = 0;
  Node* nodes[2] = {ProbeNode::create(&destroyed_[0]), ProbeNode::create(&destroyed_[1])};
  for (int i = 0; i < 2; ++i) {
    scene_->addChild(nodes[i]);
    // A plain pointer that does not keep the node alive. The first callback to run may use it; a
    // second one would reach a node that has been removed.
    Node* other = nodes[1 - i];
    nodes[i]->runAction(CallFunc::create([&calls, other] {
      ++calls;
      other->removeFromParent();
    }));
  }
  step(kFrame);
  EXPECT_EQ(calls, 1);
  // One flag is set and the other is not. Which one is left open, because the test does not depend
  // on the order of the nodes.
  EXPECT_NE(destroyed_[0], destroyed_[1]);
}

TEST_F(ActionsTest, CallbackRestartingItsNodeStartsAfresh) {
  int calls = 0;
  node_->runAction(Sequence::create(CallFunc::create([&] {
                                      ++calls;
                                      // Stops the sequence that is calling this very function,
                                      // then starts a new move. The sequence's own move by (0, 10)
                                      // must not run, and the new one must survive the stop.
                                      node_->stopAllActions();
                                      node_->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
                                    }),
                                    MoveBy::create(0.1f, Vec2(0, 10)), nullptr));
  // Two steps of 0.1 s finish the new move whether or not it already takes part in the step that
  // started it.
  step(0.1f);
  step(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(node_->getPosition().equals(Vec2(10, 0)));
}

// --- Reverse, clone, names -----------------------------------------------------------

TEST_F(ActionsTest, ReversedSequenceUndoesIt) {
  node_->setPosition(5, 5);
  node_->setScale(2);
  node_->setRotation(30);
  Sequence* seq =
      Sequence::create(MoveBy::create(0.1f, Vec2(10, -20)), ScaleBy::create(0.1f, 4.0f, 0.5f),
                       RotateBy::create(0.1f, 90), DelayTime::create(0.1f), nullptr);
  // The reverse plays the opposite of each part, beginning with the last one.
  Sequence* back = seq->reverse();
  ASSERT_NE(back, nullptr);
  node_->runAction(Sequence::create(seq, back, nullptr));
  // The original takes 0.4 s, so this is 0.05 s into the reverse, which begins with the delay.
  // Position and rotation still stand at 5 + 10 = 15 and 30 + 90 = 120.
  step(0.45f);
  EXPECT_NEAR(node_->getPositionX(), 15, 1e-4f);
  EXPECT_NEAR(node_->getRotation(), 120, 1e-4f);
  step(1);
  EXPECT_TRUE(node_->getPosition().equals(Vec2(5, 5)));
  // The factors 4 and 0.5 took the scale from 2 to 8 and 1; the reverse brings both back to 2.
  EXPECT_NEAR(node_->getScaleX(), 2, 1e-5f);
  EXPECT_NEAR(node_->getScaleY(), 2, 1e-5f);
  EXPECT_NEAR(node_->getRotation(), 30, 1e-4f);
}

TEST_F(ActionsTest, ActionsWithoutAReverseSayNo) {
  // A move to a fixed target does not say where it began, so there is no way back to build.
  EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
  // Undoing a scale by 0 would need the factor 1/0.
  EXPECT_EQ(ScaleBy::create(1, 0.0f)->reverse(), nullptr);
  // One part without a reverse, here the CallFunc, is enough to refuse the whole sequence.
  EXPECT_EQ(
      Sequence::create(MoveBy::create(1, Vec2()), CallFunc::create([] {}), nullptr)->reverse(),
      nullptr);
  EXPECT_FALSE(LogCapture::takeNew().empty());
  EXPECT_NE(Show::create()->reverse(), nullptr);
  EXPECT_EQ(Show::create()->reverse()->getTypeName(), "Hide");
  EXPECT_EQ(FadeIn::create(1)->reverse()->getTypeName(), "FadeOut");
}

TEST_F(ActionsTest, CloneRunsOnAnotherNodeWhileTheOriginalRuns) {
  int calls = 0;
  Node* second = Node::create();
  scene_->addChild(second);
  Sequence* seq = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)),
                                   CallFunc::create([&] { ++calls; }), nullptr);
  node_->runAction(seq);
  step(0.1f);
  // Cloned while the original is half way, but the copy begins at its own start: one step later
  // the original is at 10 and the copy at 5.
  second->runAction(seq->clone());
  step(0.1f);
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-4f);
  EXPECT_NEAR(second->getPositionX(), 5, 1e-4f);
  EXPECT_EQ(calls, 1);
  step(0.1f);
  EXPECT_NEAR(second->getPositionX(), 10, 1e-4f);
  // Both callbacks count in the same variable, the original's at 0.2 s and the clone's at 0.3 s.
  EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, InstantActionsDoWhatTheySay) {
  node_->setVisible(false);
  node_->runAction(Sequence::create(Show::create(), Place::create(Vec2(4, 2)), nullptr));
  // A step of 0 s is enough for a sequence made of instant actions.
  step(0);
  EXPECT_TRUE(node_->isVisible());
  EXPECT_EQ(node_->getPosition(), Vec2(4, 2));
  node_->runAction(Hide::create());
  step(0);
  EXPECT_FALSE(node_->isVisible());
}

TEST_F(ActionsTest, ComposedActionsReportTheirOwnNames) {
  // One move can serve in several composites here because none of them is ever run.
  FiniteTimeAction* move = MoveBy::create(1, Vec2());
  const std::vector<std::pair<Action*, std::string>> cases = {
      {Sequence::create(move, nullptr), "Sequence"},
      {Spawn::create(move, nullptr), "Spawn"},
      {Repeat::create(move, 2), "Repeat"},
      {RepeatForever::create(move), "RepeatForever"},
      {CallFunc::create([] {}), "CallFunc"},
      {CallFuncN::create([](Node*) {}), "CallFuncN"},
      {Show::create(), "Show"},
      {Hide::create(), "Hide"},
      {RemoveSelf::create(), "RemoveSelf"},
      {Place::create(Vec2()), "Place"},
  };
  for (const auto& [action, name] : cases) {
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->getTypeName(), name);
  }
}

// --- Refusals ------------------------------------------------------------------------

TEST_F(ActionsTest, BadArgumentsAreRefusedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A valid part shared by the rows, so that a refusal can only come from the bad argument beside
  // it.
  FiniteTimeAction* ok = DelayTime::create(1);
  // Factories, so that each action is made inside the loop and its log line can be matched to its
  // row.
  const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
      {"negative duration", [] { return MoveBy::create(-1, Vec2()); }},
      {"NaN duration", [nan] { return FadeTo::create(nan, 3); }},
      {"infinite duration",
       [] { return DelayTime::create(std::numeric_limits<float>::infinity()); }},
      {"sequence of nothing", [] { return Sequence::create(std::vector<FiniteTimeAction*>()); }},
      {"sequence of null", [] { return Sequence::create(nullptr); }},
      {"null inside a sequence",
       [ok] { return Sequence::create(ok, static_cast<FiniteTimeAction*>(nullptr), ok, nullptr); }},
      {"null inside a spawn",
       [ok] {
         // The braced form has no closing nullptr, so this null is an element of the list and not
         // its end.
         return Spawn::create({ok, nullptr});
       }},
      {"spawn of nothing", [] { return Spawn::create(std::vector<FiniteTimeAction*>()); }},
      {"repeat of null", [] { return Repeat::create(nullptr, 2); }},
      {"repeat 0 times", [ok] { return Repeat::create(ok, 0); }},
      {"forever of null", [] { return RepeatForever::create(nullptr); }},
      {"empty call-back", [] { return CallFunc::create(nullptr); }},
      {"empty node call-back", [] { return CallFuncN::create(nullptr); }},
  };
  for (const auto& [what, make] : cases) {
    // Empties the log first; otherwise a line from the row before could pass for this one's.
    LogCapture::takeNew();
    EXPECT_EQ(make(), nullptr) << what;
    EXPECT_FALSE(LogCapture::takeNew().empty()) << what;
  }
}

TEST_F(ActionsTest, NegativeOrNaNFramesDoNotMoveTime) {
  node_->runAction(MoveBy::create(1, Vec2(100, 0)));
  step(-5);
  // NaN fails every comparison, so a test such as dt < 0 alone would let it through, and once
  // added to an elapsed time it would stay there.
  step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(node_->getPositionX(), 0);
  step(0.5f);
  EXPECT_NEAR(node_->getPositionX(), 50, 1e-4f);
}

}  // namespace
}  // namespace eng
