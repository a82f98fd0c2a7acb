/*
 * Feeds synthetic touches to the event dispatcher and compares the order of the recorded callbacks
 * with an expected list. A test builds a small node tree in a running scene, attaches listeners
 * that append "name:phase" strings to one shared log, sends the phases of a touch, then takes the
 * log, which also empties it for the next round. Scene and dispatcher are reached through the
 * director singleton, which is destroyed after each test. The last group removes listeners and
 * nodes from inside callbacks, so there the order of removal, pool drain and later phases is what
 * counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {
namespace {

// Only touches inside its rectangle reach its subtree, like a scroll view's window.
class ClipNode : public Node {
 public:
  static ClipNode* create() { return createAutoreleased<ClipNode>(); }
  Rect window;
  // The point arrives in world coordinates and is compared with `window` unconverted, so `window`
  // has to be given in world coordinates too.
  bool acceptsTouchAt(const Vec2& world) const override { return window.containsPoint(world); }
};

class TouchDispatch : public testing::Test {
 protected:
  // The scene is started and stepped once with zero elapsed time before a test adds its nodes, so
  // set-up advances no timing.
  void SetUp() override {
    scene_ = Scene::create();
    director()->runWithScene(scene_);
    director()->step(0);
  }
  // Listeners capture the fixture through `this`, so no touch may be dispatched to them once the
  // fixture is gone. Dropping the singleton also gives the next test a fresh director.
  void TearDown() override { Director::destroyInstance(); }

  static Director* director() { return Director::getInstance(); }
  static EventDispatcher* events() { return director()->getEventDispatcher(); }

  // A 100 x 100 node at the bottom-left corner, so every test touch at (50, 50) hits it.
  static Node* box(const std::string& name) {
    Node* n = Node::create();
    // Set here because listenOn() reads the name back to build the log entries.
    n->setName(name);
    n->setContentSize(Size(100, 100));
    return n;
  }

  // A listener that records every phase as "name:phase" and claims when `claim` says so.
  EventListenerTouchOneByOne* record(const std::string& name, bool claim = true,
                                     bool swallow = false) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // `name` and `claim` are captured by value because the listener outlives this call. The
    // returned bool is the claim: after false, this listener gets no later phase of that touch.
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      log_.push_back(name + ":began");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + ":cancelled"); };
    return l;
  }
  // The node needs its name before this call, since the name is copied into the callbacks. The
  // listener is returned so that a test can replace single callbacks; a replaced one no longer
  // logs unless the new code does so itself, while the others go on recording.
  EventListenerTouchOneByOne* listenOn(Node* node, bool claim = true, bool swallow = false) {
    auto* l = record(node->getName(), claim, swallow);
    events()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }

  // Both phases are sent whether or not anyone claimed the touch, so an "ended" entry in the log
  // proves that a claim was held. No moved phase is sent.
  void tap(const Vec2& p = Vec2(50, 50), int id = 0) {
    events()->dispatchTouchBegan(id, p);
    events()->dispatchTouchEnded(id, p);
  }
  // Leaves the log empty, so a second expectation in the same test sees only what came after the
  // first.
  std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

  Scene* scene_ = nullptr;
  std::vector<std::string> log_;
};

// Touch order is the reverse of draw order, children included: e is drawn under its parent b and
// is therefore asked after it, while d is drawn over a and is asked before it.
TEST_F(TouchDispatch, NodeDrawnOnTopIsAskedFirst) {
  // Drawn: a, a's child d, b's child e (z -1, under b), b, c (z 1, added first).
  Node* c = box("c");
  // Added first but with z 1, so going by insertion order alone would wrongly ask c last among the
  // siblings.
  scene_->addChild(c, 1);
  Node* a = box("a");
  scene_->addChild(a);
  Node* d = box("d");
  a->addChild(d);
  Node* b = box("b");
  scene_->addChild(b);
  Node* e = box("e");
  b->addChild(e, -1);
  // Everyone declines, so the touch travels through the whole list and no "ended" entries mix with
  // the order under test.
  for (Node* n : {a, b, c, d, e}) listenOn(n, false);

  tap();
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"c:began", "b:began", "e:began", "d:began", "a:began"}));

  // The change comes after a first dispatch, so an order remembered from that tap would fail here.
  // With z 2 against c's 1, a moves to the front and d stays ahead of it.
  a->setLocalZOrder(2);  // now above everything, its child with it
  tap();
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"d:began", "a:began", "c:began", "b:began", "e:began"}));
}

TEST_F(TouchDispatch, LaterListenerOnOneNodeIsAskedFirst) {
  Node* n = box("n");
  scene_->addChild(n);
  events()->addEventListenerWithSceneGraphPriority(record("first", false), n);
  events()->addEventListenerWithSceneGraphPriority(record("second", false), n);
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"second:began", "first:began"}));
}

// One combination of the upper listener's two answers, with the log a single tap must leave. The
// lower listener claims and does not swallow in all of them.
struct SwallowCase {
  const char* name;
  bool topClaims;
  bool topSwallows;
  std::vector<std::string> expected;
};

class Swallowing : public TouchDispatch, public testing::WithParamInterface<SwallowCase> {};

TEST_P(Swallowing, OnlyAClaimedSwallowedTouchIsHiddenFromLowerListeners) {
  const SwallowCase& c = GetParam();
  Node* low = box("low");
  scene_->addChild(low);
  Node* top = box("top");
  scene_->addChild(top);
  listenOn(low);
  // `top` was added after `low` with the same z, so it is asked first and decides whether `low`
  // hears of the touch. Swallowing counts only together with a claim: false/true still yields
  // "low:began".
  listenOn(top, c.topClaims, c.topSwallows);
  tap();
  EXPECT_EQ(takeLog(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TouchDispatch, Swallowing,
    testing::Values(
        SwallowCase{"ClaimedAndSwallowed", true, true, {"top:began", "top:ended"}},
        SwallowCase{"ClaimedNotSwallowed",
                    true,
                    false,
                    {"top:began", "low:began", "top:ended", "low:ended"}},
        SwallowCase{"SwallowerThatDeclines", false, true, {"top:began", "low:began", "low:ended"}}),
    [](const testing::TestParamInfo<SwallowCase>& p) { return p.param.name; });

TEST_F(TouchDispatch, OnlyTheClaimerFollowsTheTouch) {
  Node* n = box("n");
  scene_->addChild(n);
  auto* l = listenOn(n);
  Node* m = box("m");
  scene_->addChild(m);
  // m lies above n and is asked first. Its refusal costs it the moves and the end, so it shows up
  // once in the log.
  listenOn(m, false);
  std::vector<Vec2> seen;
  // The recording callback is copied out before being replaced, so the wrapper can call it and the
  // "moved" entries stay in the log.
  auto moved = l->onTouchMoved;
  l->onTouchMoved = [&, moved](Touch* t, Event* e) {
    moved(t, e);
    // Overwritten on each move, so the check below sees the last one: start (10, 10), previous
    // (20, 15), current (500, 500), and delta (500 - 20, 500 - 15) = (480, 485).
    seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
  };

  events()->dispatchTouchBegan(0, Vec2(10, 10));
  events()->dispatchTouchMoved(0, Vec2(20, 15));
  events()->dispatchTouchMoved(0, Vec2(500, 500));  // leaving the node keeps the claim
  events()->dispatchTouchEnded(0, Vec2(500, 500));
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"m:began", "n:began", "n:moved", "n:moved", "n:ended"}));
  EXPECT_EQ(seen, (std::vector<Vec2>{{10, 10}, {20, 15}, {500, 500}, {480, 485}}));
  EXPECT_FALSE(events()->isTouchActive(0));

  // Phases of a touch that never began reach nobody.
  events()->dispatchTouchMoved(0, Vec2(10, 10));
  events()->dispatchTouchEnded(0, Vec2(10, 10));
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(TouchDispatch, FixedPrioritiesAroundTheSceneGraph) {
  Node* n = box("graph");
  scene_->addChild(n);
  // Registered out of order on purpose. The dispatcher must sort them ascending, with negative
  // values before the scene graph and positive ones after it: -5, -1, graph, 3, 7.
  for (int p : {7, -1, 3, -5}) {
    events()->addEventListenerWithFixedPriority(record("p" + std::to_string(p), false), p);
  }
  listenOn(n, false);
  // Priority 0 belongs to scene-graph listeners and is refused here.
  auto* zero = record("zero", false);
  // The listener has a recording callback, so if it were accepted after all, "zero:began" would
  // also spoil the order checked below.
  events()->addEventListenerWithFixedPriority(zero, 0);
  EXPECT_FALSE(zero->isRegistered());

  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"p-5:began", "p-1:began", "graph:began",
                                                 "p3:began", "p7:began"}));
}

// One way to take a node out of play. The callback gets scene, parent and node, and uses whichever
// it needs.
struct InactiveCase {
  const char* name;
  std::function<void(Scene* scene, Node* parent, Node* node)> makeInactive;
};

class InactiveNodes : public TouchDispatch, public testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveNodes, GetNothing) {
  Node* parent = box("parent");
  scene_->addChild(parent);
  // Held by a counted reference because some cases take the node or its parent out of the scene,
  // and the node has to survive that for the listener to remain registered.
  RefPtr<Node> node = box("node");
  parent->addChild(node.get());
  auto* l = listenOn(node.get());
  GetParam().makeInactive(scene_, parent, node.get());
  tap();
  EXPECT_TRUE(takeLog().empty());
  // Being inactive is not the same as being unregistered: the listener stays with the dispatcher
  // and is merely passed over.
  EXPECT_TRUE(l->isRegistered());
}

INSTANTIATE_TEST_SUITE_P(
    TouchDispatch, InactiveNodes,
    testing::Values(
        InactiveCase{"Invisible", [](Scene*, Node*, Node* n) { n->setVisible(false); }},
        InactiveCase{"InvisibleParent", [](Scene*, Node* p, Node*) { p->setVisible(false); }},
        InactiveCase{"RemovedFromTheScene", [](Scene*, Node*, Node* n) { n->removeFromParent(); }},
        InactiveCase{"ParentRemoved", [](Scene*, Node* p, Node*) { p->removeFromParent(); }},
        InactiveCase{"Paused", [](Scene*, Node*, Node* n) { n->pause(); }},
        InactiveCase{"InAnotherScene",
                     [](Scene*, Node*, Node*) {
                       // The node stays untouched in the first scene. The step after the push lets
                       // the director take up the new scene before the tap is sent.
                       Director::getInstance()->pushScene(Scene::create());
                       Director::getInstance()->step(0);
                     }}),
    [](const testing::TestParamInfo<InactiveCase>& p) { return p.param.name; });

TEST_F(TouchDispatch, DisabledListenerIsSkippedAndReturnsWhenEnabled) {
  Node* n = box("n");
  scene_->addChild(n);
  auto* l = listenOn(n);
  l->setEnabled(false);
  tap();
  EXPECT_TRUE(takeLog().empty());
  // Enabling is enough; the listener is not registered a second time.
  l->setEnabled(true);
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(TouchDispatch, ResumedNodeListensAgain) {
  Node* n = box("n");
  scene_->addChild(n);
  listenOn(n);
  n->pause();
  // The log is not taken after this tap, so the single began/ended pair at the end proves both
  // that the paused node got nothing and that the resumed one did.
  tap();
  n->resume();
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(TouchDispatch, ClippingAncestorBlocksItsSubtreeOutsideItsWindow) {
  ClipNode* clip = ClipNode::create();
  // Smaller than the 100 x 100 boxes inside it, so (80, 80) hits the boxes but misses the window,
  // and (30, 30) hits both.
  clip->window = Rect(0, 0, 60, 60);
  scene_->addChild(clip);
  Node* inner = box("inner");
  Node* deeper = box("deeper");
  clip->addChild(inner);
  inner->addChild(deeper);
  Node* outside = box("outside");
  scene_->addChild(outside, -1);  // under the clip, not in it
  listenOn(inner, false);
  listenOn(deeper, false);
  listenOn(outside, false);

  tap(Vec2(30, 30));
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"deeper:began", "inner:began", "outside:began"}));
  // `deeper` is a grandchild of the clip, so the block has to hold at any depth below it.
  // `outside` is a sibling and still gets the touch.
  tap(Vec2(80, 80));
  EXPECT_EQ(takeLog(), std::vector<std::string>{"outside:began"});
}

TEST_F(TouchDispatch, TouchIdsAreTrackedApart) {
  Node* left = box("left");
  scene_->addChild(left);
  Node* right = box("right");
  right->setPosition(200, 0);
  scene_->addChild(right);
  // Each claims only touches that start on it.
  for (Node* n : {left, right}) {
    auto* l = listenOn(n);
    // Replaces only the began callback; moved, ended and cancelled still log through record(). The
    // fixture's default would claim at any point it is asked about.
    l->onTouchBegan = [this, n](Touch* t, Event*) {
      // Touch 0 at (50, 50) is offered to `right` first, which covers x from 200 to 300 and
      // declines without logging, so `left` claims it. Touch 1 at (250, 50) goes to `right`.
      if (!n->getWorldBoundingBox().containsPoint(t->getLocation())) return false;
      log_.push_back(n->getName() + ":began#" + std::to_string(t->getID()));
      return true;
    };
  }

  events()->dispatchTouchBegan(0, Vec2(50, 50));
  events()->dispatchTouchBegan(1, Vec2(250, 50));
  events()->dispatchTouchMoved(1, Vec2(260, 50));
  // Ends touch 0 while touch 1 is still down; the later move and cancel of id 1 must still find
  // their claimer.
  events()->dispatchTouchEnded(0, Vec2(50, 50));
  EXPECT_TRUE(events()->isTouchActive(1));
  EXPECT_FALSE(events()->isTouchActive(0));
  events()->dispatchTouchMoved(1, Vec2(270, 50));
  events()->dispatchTouchCancelled(1, Vec2(270, 50));
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"left:began#0", "right:began#1", "right:moved",
                                                 "left:ended", "right:moved", "right:cancelled"}));
}

TEST_F(TouchDispatch, ANewTouchWithALiveIdCancelsTheOldOne) {
  Node* n = box("n");
  scene_->addChild(n);
  listenOn(n);
  events()->dispatchTouchBegan(0, Vec2(50, 50));
  // The first touch has not ended, so its claimer is cancelled before being asked about the new
  // one. The single "ended" belongs to the second touch.
  events()->dispatchTouchBegan(0, Vec2(60, 60));
  events()->dispatchTouchEnded(0, Vec2(60, 60));
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"n:began", "n:cancelled", "n:began", "n:ended"}));
}

TEST_F(TouchDispatch, ClaimEndsWithTheTouchEvenWhenTheClaimerWasOffStage) {
  // The counted reference keeps the node and its listener alive between removal and re-adding.
  RefPtr<Node> n = box("n");
  scene_->addChild(n.get());
  auto* l = listenOn(n.get());
  events()->dispatchTouchBegan(0, Vec2(50, 50));
  n->removeFromParent();
  events()->dispatchTouchEnded(0, Vec2(50, 50));
  scene_->addChild(n.get());
  // Discards the first touch's entries, so the test leaves open whether the removed node heard the
  // end. Only the next touch matters.
  takeLog();

  // The next touch with the same id is declined: it must not follow it.
  l->onTouchBegan = [&](Touch*, Event*) {
    log_.push_back("n:declined");
    return false;
  };
  // The original ended callback is still in place, so a claim left over from the first touch would
  // add "n:ended" to the log.
  tap();
  EXPECT_EQ(takeLog(), std::vector<std::string>{"n:declined"});
}

TEST_F(TouchDispatch, StoppedPropagationStillEndsEveryClaim) {
  Node* low = box("low");
  scene_->addChild(low);
  Node* top = box("top");
  scene_->addChild(top);
  auto* lowListener = listenOn(low);
  auto* topListener = listenOn(top);
  // Stopping here keeps `low` from hearing the end, yet its claim on touch 0 must be dropped all
  // the same.
  topListener->onTouchEnded = [this](Touch*, Event* e) {
    log_.push_back("top:ended");
    e->stopPropagation();
  };
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"top:began", "low:began", "top:ended"}));

  lowListener->onTouchBegan = [this](Touch*, Event*) {
    log_.push_back("low:declined");
    return false;
  };
  // Both listeners now decline, so an "ended" entry from this tap could only come from a claim
  // kept since the first one.
  topListener->onTouchBegan = [](Touch*, Event*) { return false; };
  tap();
  EXPECT_EQ(takeLog(), std::vector<std::string>{"low:declined"});
}

// --- Listeners and nodes going away in the middle of a touch (run under ASan) ---------------

TEST_F(TouchDispatch, ListenerRemovingItselfGetsNoMoreButOthersDo) {
  Node* low = box("low");
  scene_->addChild(low);
  Node* top = box("top");
  scene_->addChild(top);
  listenOn(low);
  auto* l = listenOn(top);
  l->onTouchBegan = [this, l](Touch*, Event*) {
    log_.push_back("top:began");
    events()->removeEventListener(l);
    // The claim is returned after the removal and must not count: "top:ended" is missing below,
    // while `low` is still asked and followed.
    return true;
  };
  director()->step(0);  // the pool lets go: the dispatcher holds the only reference
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"top:began", "low:began", "low:ended"}));
}

TEST_F(TouchDispatch, NodeDestroyedInItsOwnBeganCallback) {
  Node* low = box("low");
  scene_->addChild(low);
  Node* top = box("top");
  scene_->addChild(top);
  listenOn(low);
  auto* l = listenOn(top);
  // Removing `top` and draining the pool frees the node in the middle of its own callback, so
  // `top` must not be used after the drain. The dispatcher has to go on to `low` regardless.
  l->onTouchBegan = [this, top](Touch*, Event*) {
    log_.push_back("top:began");
    top->removeFromParent();
    AutoreleasePool::instance().drain();  // top is gone now
    return true;
  };
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"top:began", "low:began", "low:ended"}));
}

TEST_F(TouchDispatch, LowerNodeDestroyedByAHigherListener) {
  Node* low = box("low");
  scene_->addChild(low);
  Node* top = box("top");
  scene_->addChild(top);
  listenOn(low);
  auto* l = listenOn(top);
  Node* victim = low;
  // `victim` is captured by reference so that the reset to null lasts into the second tap, where
  // the early return keeps the freed node from being removed again.
  l->onTouchEnded = [this, &victim](Touch*, Event*) {
    log_.push_back("top:ended");
    if (!victim) return;
    victim->removeFromParent();
    victim = nullptr;
    AutoreleasePool::instance().drain();
  };
  tap();
  // `low` had claimed the touch but was destroyed while `top` handled the end, so it gets no
  // "ended". The second tap does not find it at all.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"top:began", "low:began", "top:ended"}));
  tap();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"top:began", "top:ended"}));
}

TEST_F(TouchDispatch, ParentRemovedWhileATouchMoves) {
  Node* parent = box("parent");
  scene_->addChild(parent);
  Node* child = box("child");
  parent->addChild(child);
  listenOn(parent);
  auto* l = listenOn(child);
  // The child is asked before its parent and removes the whole branch on the first move. The
  // parent's claim dies with it: no "parent:moved" follows, and the second move and the end reach
  // nobody.
  l->onTouchMoved = [this, parent](Touch*, Event*) {
    log_.push_back("child:moved");
    parent->removeFromParent();
    AutoreleasePool::instance().drain();
  };
  events()->dispatchTouchBegan(0, Vec2(50, 50));
  events()->dispatchTouchMoved(0, Vec2(55, 55));
  events()->dispatchTouchMoved(0, Vec2(60, 60));
  events()->dispatchTouchEnded(0, Vec2(60, 60));
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"child:began", "parent:began", "child:moved"}));
}

}  // namespace
}  // namespace eng
