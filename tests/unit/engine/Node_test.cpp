/*
 * Tests the node tree: drawing order, transforms, opacity, lookup of children, and entering and
 * leaving the stage. Each test hangs nodes under a scene that is already running and then reads
 * their state, renders into a RenderQueue or steps the director. The removal tests let callbacks,
 * actions and exit hooks take nodes out of the tree while it is being walked. They watch lifetimes
 * through a log that a node's destructor writes to, and a director step gives released nodes the
 * chance to be destroyed.
 */
#include "eng/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/Action.h"
#include "eng/Director.h"
#include "eng/RenderQueue.h"
#include "eng/Scene.h"

namespace eng {
namespace {

// Turns node lists into names, so a failed comparison prints readable text instead of pointers.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
  std::vector<std::string> out;
  for (const Node* n : nodes) out.push_back(n->getName());
  return out;
}

// The zero-length step is taken before a test begins, so children added to scene_ enter a stage
// that is already running. Destroying the director afterwards keeps one test's scene and scheduled
// work out of the next.
class NodeTest : public testing::Test {
 protected:
  void SetUp() override {
    scene_ = Scene::create();
    director()->runWithScene(scene_);
    director()->step(0);
  }
  void TearDown() override { Director::destroyInstance(); }
  static Director* director() { return Director::getInstance(); }

  static Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
  }

  Scene* scene_ = nullptr;
};

// --- Drawing order ---------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival) {
  Node* parent = named("parent");
  const std::pair<const char*, int> kids[] = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
  for (auto [name, z] : kids) parent->addChild(named(name), z);
  // Sorted by z, with ties in order of arrival: b and e at -1, a and d at 0, c at 2.
  EXPECT_EQ(names(parent->sortedChildren()), (std::vector<std::string>{"b", "e", "a", "d", "c"}));

  // Reordering to the same z puts a child behind its new peers: it arrives again.
  parent->getChildByName("a")->setLocalZOrder(0);
  // Both calls set the z order the child already had. a moves behind d, while e was last of its
  // group and stays there. getChildren keeps the order of adding and is not affected.
  parent->reorderChild(parent->getChildByName("e"), -1);
  EXPECT_EQ(names(parent->sortedChildren()), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
  EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(NodeTest, RenderQueueIsBackToFront) {
  // Negative children under their parent, the rest over it, each subtree in one piece.
  auto fill = [](const std::string& name) {
    LayerColor* l = LayerColor::create(Color4B(10, 20, 30, 255), 10, 10);
    l->setName(name);
    return l;
  };
  LayerColor* root = fill("root");
  scene_->addChild(root);
  LayerColor* over = fill("over");
  root->addChild(over, 1);
  // The -5 counts only among the children of "over": it puts this node below "over", but still
  // above "root".
  over->addChild(fill("over.under"), -5);
  over->addChild(fill("over.over"), 0);
  root->addChild(fill("under"), -1);
  LayerColor* hidden = fill("hidden");
  root->addChild(hidden, 0);
  hidden->addChild(fill("hidden.child"));
  // Invisible differs from opacity 0: here the whole subtree drops out, so hidden.child is absent
  // from the expected order, while clear.child is present.
  hidden->setVisible(false);
  LayerColor* clear = fill("clear");
  clear->setOpacity(0);  // draws nothing, its children still draw
  root->addChild(clear, 3);
  clear->addChild(fill("clear.child"));

  RenderQueue queue;
  director()->render(queue);
  std::vector<std::string> order;
  for (const DrawCommand& c : queue.commands())
    order.push_back(static_cast<const Node*>(c.owner)->getName());
  EXPECT_EQ(order, (std::vector<std::string>{"under", "root", "over.under", "over", "over.over",
                                             "clear.child"}));
}

// --- Geometry --------------------------------------------------------------------------------

struct BoxCase {
  const char* name;
  // Runs after the child has its size of 40 x 20 and both nodes are in the scene, so the box has
  // to follow changes made in place.
  std::function<void(Node* parent, Node* child)> setup;
  Rect expected;  // the child's world bounding box
};

class WorldBox : public NodeTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(WorldBox, FollowsPositionAnchorScaleAndRotation) {
  Node* parent = Node::create();
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  parent->addChild(child);
  scene_->addChild(parent);
  GetParam().setup(parent, child);
  const Rect got = child->getWorldBoundingBox();
  // Compared with a tolerance, because sines and cosines of a right angle are not exact in
  // floating point.
  EXPECT_NEAR(got.origin.x, GetParam().expected.origin.x, 1e-3);
  EXPECT_NEAR(got.origin.y, GetParam().expected.origin.y, 1e-3);
  EXPECT_NEAR(got.size.width, GetParam().expected.size.width, 1e-3);
  EXPECT_NEAR(got.size.height, GetParam().expected.size.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Node, WorldBox,
    testing::Values(
        BoxCase{"Position", [](Node*, Node* c) { c->setPosition(100, 200); }, {100, 200, 40, 20}},
        BoxCase{"AnchorMiddle",
                [](Node*, Node* c) {
                  // The middle of the 40 x 20 box lands on the position, so its corner is at 100 -
                  // 20 = 80 and 200 - 10 = 190.
                  c->setPosition(100, 200);
                  c->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                },
                {80, 190, 40, 20}},
        BoxCase{"ScaleAboutTheAnchor",
                [](Node*, Node* c) {
                  // The anchor stays at (100, 200) while the box doubles to 80 x 40, which puts
                  // the corner at 100 - 40 = 60 and 200 - 20 = 180.
                  c->setPosition(100, 200);
                  c->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                  c->setScale(2);
                },
                {60, 180, 80, 40}},
        BoxCase{"ScaleXY",
                [](Node*, Node* c) {
                  c->setScaleX(0.5f);
                  c->setScaleY(3);
                },
                {0, 0, 20, 60}},
        // Clockwise: the node's x axis turns to point down the screen.
        BoxCase{
            "Rotation90IsClockwise", [](Node*, Node* c) { c->setRotation(90); }, {0, -40, 20, 40}},
        BoxCase{"RotationAboutTheAnchor",
                [](Node*, Node* c) {
                  // The quarter turn swaps width and height around a fixed centre: 20 x 40 about
                  // (100, 100) starts at (90, 80).
                  c->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                  c->setPosition(100, 100);
                  c->setRotation(-90);
                },
                {90, 80, 20, 40}},
        BoxCase{"IgnoringTheAnchorForPosition",
                [](Node*, Node* c) {
                  // The position now places the corner instead of the anchor. Without the flag the
                  // box would start at (-20, -10).
                  c->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                  c->setIgnoreAnchorPointForPosition(true);
                },
                {0, 0, 40, 20}},
        BoxCase{"ParentMovedAndScaled",
                [](Node* p, Node* c) {
                  // The parent's scale applies to the child's position as well as its size: 100 +
                  // 2 x 10 = 120.
                  p->setPosition(100, 100);
                  p->setScale(2);
                  c->setPosition(10, 10);
                },
                {120, 120, 80, 40}},
        BoxCase{"ParentRotated",
                [](Node* p, Node* c) {
                  // Half a turn about the parent's origin negates both axes, so x 10..50 becomes
                  // -50..-10 and y 10..30 becomes -30..-10.
                  p->setRotation(180);
                  c->setPosition(10, 10);
                },
                {-50, -30, 40, 20}}),
    [](const testing::TestParamInfo<BoxCase>& p) { return p.param.name; });

// Both nodes have uneven positions, rotations and scales, and the parent's scale differs per axis,
// so a step applied in the wrong order would show.
TEST_F(NodeTest, ConvertToNodeSpaceUndoesConvertToWorldSpace) {
  Node* a = Node::create();
  a->setPosition(300, 400);
  a->setRotation(30);
  a->setScale(1.5f, 0.75f);
  Node* b = Node::create();
  b->setContentSize(Size(50, 80));
  b->setAnchorPoint(Vec2(0.25f, 0.75f));
  b->setPosition(-20, 35);
  b->setRotation(-110);
  b->setScale(0.4f);
  a->addChild(b);
  scene_->addChild(a);
  for (const Vec2 p : {Vec2(0, 0), Vec2(540, 960), Vec2(-100, 3000), Vec2(12.5f, -7)}) {
    // A round trip also passes when two wrong conversions undo each other, so the checks after the
    // loop tie them to the node's known position. The tolerance is wider here because coordinates
    // run up to 3000.
    const Vec2 local = b->convertToNodeSpace(p);
    EXPECT_TRUE(b->convertToWorldSpace(local).equals(p, 1e-2f)) << p.x << ", " << p.y;
  }
  // The node's origin sits at its position less the anchor offset, in its parent's space.
  const Vec2 originInA = a->convertToNodeSpace(b->convertToWorldSpace(Vec2::ZERO));
  const Vec2 anchorInA = a->convertToNodeSpace(b->convertToWorldSpace(b->getAnchorPointInPoints()));
  EXPECT_TRUE(anchorInA.equals(b->getPosition(), 1e-3f));
  EXPECT_FALSE(originInA.equals(b->getPosition(), 1e-3f));
}

// --- Opacity ---------------------------------------------------------------------------------

struct OpacityCase {
  // A cascade flag belongs to the node that passes its opacity on to its children, not to the one
  // receiving it.
  const char* name;
  uint8_t grand, parent, child;
  bool grandCascades, parentCascades;
  uint8_t displayed;
};

class OpacityCascade : public NodeTest, public testing::WithParamInterface<OpacityCase> {};

// Checks the value the node reports against the alpha that reaches the render queue, so the two
// ways of working it out cannot drift apart.
TEST_P(OpacityCascade, DisplayedOpacityMatchesWhatIsDrawn) {
  const OpacityCase& c = GetParam();
  LayerColor* grand = LayerColor::create(Color4B(0, 0, 0, c.grand), 10, 10);
  LayerColor* parent = LayerColor::create(Color4B(0, 0, 0, c.parent), 10, 10);
  LayerColor* child = LayerColor::create(Color4B(0, 0, 0, c.child), 10, 10);
  grand->setCascadeOpacityEnabled(c.grandCascades);
  parent->setCascadeOpacityEnabled(c.parentCascades);
  scene_->addChild(grand);
  grand->addChild(parent);
  parent->addChild(child);
  EXPECT_EQ(child->getDisplayedOpacity(), c.displayed);

  RenderQueue queue;
  director()->render(queue);
  const DrawCommand* drawn = nullptr;
  for (const DrawCommand& d : queue.commands())
    if (d.owner == child) drawn = &d;
  // A fully transparent layer issues no command at all, so there is no alpha to compare.
  if (c.displayed == 0) {
    EXPECT_EQ(drawn, nullptr);
  } else {
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->color.a, c.displayed);
  }
}

// Opacities multiply as fractions of 255 and are cut to whole numbers: 200 x 128 / 255 gives 100,
// and two cascading levels of 128 turn 255 into 128 and then 64. In CutByTheParent the
// grandparent's 0 reaches the parent but not the child.
INSTANTIATE_TEST_SUITE_P(
    Node, OpacityCascade,
    testing::Values(OpacityCase{"NoCascade", 128, 128, 200, false, false, 200},
                    OpacityCase{"ParentCascades", 128, 128, 200, false, true, 100},
                    OpacityCase{"BothCascade", 128, 128, 255, true, true, 64},
                    // A parent that does not cascade cuts off the grandparent too.
                    OpacityCase{"CutByTheParent", 0, 255, 255, true, false, 255},
                    OpacityCase{"FadedOut", 255, 0, 255, false, true, 0}),
    [](const testing::TestParamInfo<OpacityCase>& p) { return p.param.name; });

// --- Removal from inside callbacks (run under ASan) ------------------------------------------

// Runs fn on its target at its first step, then finishes.
class RunOnTarget : public Action {
 public:
  explicit RunOnTarget(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  void step(float) override {
    // Set before the call, so that no member is touched after fn_ returns. The callback may remove
    // the target and, with it, this action.
    done_ = true;
    fn_(target_);
  }
  bool isDone() const override { return done_; }

 private:
  std::function<void(Node*)> fn_;
  bool done_ = false;
};

// Notes its destruction, and what it was doing in its life.
class Tracked : public Node {
 public:
  // The log belongs to the test and must outlive the node, since the destructor writes to it.
  // TearDown runs after the test's locals are gone, so a tracked node has to be destroyed before
  // the test body ends.
  static Tracked* create(std::vector<std::string>* log) {
    auto* n = createAutoreleased<Tracked>();
    n->log_ = log;
    return n;
  }
  ~Tracked() override { log_->push_back("gone"); }
  std::vector<std::string>* log_ = nullptr;
};

// The callback goes on using the node after removing it, so the node has to stay alive until the
// callback returns. Its second callback must not run, although it was due in the same step.
TEST_F(NodeTest, RemovingItselfFromItsOwnScheduledCallback) {
  std::vector<std::string> log;
  Tracked* n = Tracked::create(&log);
  scene_->addChild(n);
  n->schedule(
      [n](float) {
        n->removeFromParent();
        n->log_->push_back("still here: " + std::to_string(n->isRunning()));
      },
      "bye");
  n->schedule([n](float) { n->log_->push_back("later callback"); }, "later");
  director()->step(1);
  // The second step shows that nothing scheduled survives the removal: the log gains no further
  // line.
  director()->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"still here: 0", "gone"}));
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RemovingItselfFromInsideAnAction) {
  std::vector<std::string> log;
  Tracked* n = Tracked::create(&log);
  scene_->addChild(n);
  auto* remove = new RunOnTarget([](Node* target) {
    // Removal stops all the node's actions, including the one now running, so the count read right
    // afterwards is 0 and the second action does not get its turn.
    target->removeFromParent();
    static_cast<Tracked*>(target)->log_->push_back(
        "stopped: " + std::to_string(target->getNumberOfRunningActions()));
  });
  n->runAction(remove);
  // Gives up the reference that came with new. The action still runs in the step below, so
  // runAction holds one of its own.
  remove->release();
  auto* after = new RunOnTarget([&log](Node*) { log.push_back("second action"); });
  n->runAction(after);
  after->release();
  director()->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"stopped: 0", "gone"}));
}

// The victim is neither the node whose action runs nor the one removed directly: it goes with its
// parent while actions are being stepped.
TEST_F(NodeTest, ActionRemovingAnotherNodesParent) {
  std::vector<std::string> log;
  Node* parent = Node::create();
  scene_->addChild(parent);
  Tracked* victim = Tracked::create(&log);
  parent->addChild(victim);
  int victimSteps = 0;
  Node* killer = Node::create();
  scene_->addChild(killer);
  auto* kill = new RunOnTarget([parent](Node*) { parent->removeFromParent(); });
  killer->runAction(kill);
  kill->release();
  auto* count = new RunOnTarget([&](Node*) { ++victimSteps; });
  victim->runAction(count);
  count->release();
  director()->step(1);
  director()->step(1);
  EXPECT_EQ(log, std::vector<std::string>{"gone"});
  // Whether the victim's action steps before the killer's is left open, so 0 and 1 are both
  // accepted. More than 1 would mean it ran again after the removal.
  EXPECT_LE(victimSteps, 1);
}

// A node that, as it is cleaned up or leaves the stage, removes a sibling or itself.
class Meddler : public Node {
 public:
  static Meddler* create() { return createAutoreleased<Meddler>(); }
  std::function<void(Meddler*)> onCleanup, onLeave;
  // The hooks run after the base class has done its part, so they change the tree while the parent
  // is still walking its children.
  void cleanup() override {
    Node::cleanup();
    if (onCleanup) onCleanup(this);
  }
  void onExit() override {
    Node::onExit();
    if (onLeave) onLeave(this);
  }
};

// Three changes hit the parent's child list during one removal: the first child removes a later
// sibling on leaving, the last adds a new child on leaving, and then removes itself during
// cleanup. A walk over the live list would skip entries or use a stale iterator.
TEST_F(NodeTest, ChildrenRemovingSiblingsWhileTheParentCleansUpAndLeaves) {
  std::vector<std::string> log;
  Node* parent = Node::create();
  scene_->addChild(parent);
  Meddler* first = Meddler::create();
  Tracked* sibling = Tracked::create(&log);
  Meddler* self = Meddler::create();
  parent->addChild(first);
  parent->addChild(sibling);
  parent->addChild(self);
  first->onLeave = [sibling](Meddler*) { sibling->removeFromParent(); };
  self->onCleanup = [](Meddler* m) { m->removeFromParent(); };
  self->onLeave = [parent](Meddler*) { parent->addChild(Node::create()); };

  parent->removeFromParent();  // leaves the stage, then cleans up, from inside the meddlers
  director()->step(0);
  // A single entry shows that the sibling was destroyed once, though both the hook and the
  // parent's removal dealt with it.
  EXPECT_EQ(log, std::vector<std::string>{"gone"});
}

// The second child is removed by the first while removeAllChildren is still at work, so it must be
// neither removed twice nor left behind.
TEST_F(NodeTest, RemoveAllChildrenWhileAChildRemovesAnother) {
  std::vector<std::string> log;
  Meddler* first = Meddler::create();
  Tracked* second = Tracked::create(&log);
  scene_->addChild(first);
  scene_->addChild(second);
  first->onLeave = [second](Meddler*) { second->removeFromParent(); };
  scene_->removeAllChildren();
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  director()->step(0);
  EXPECT_EQ(log, std::vector<std::string>{"gone"});
}

// --- Finding children ------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenByNameAndTag) {
  // The third argument of addChild is a name or a tag depending on its type, so "item" and 38 go
  // to different lookups.
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  parent->addChild(a, 0, "item");
  parent->addChild(b, 0, 38);
  parent->addChild(c, 0, "item");  // a second of that name: the first is found
  Node* grandchild = Node::create();
  b->addChild(grandchild, 0, "deep");
  EXPECT_EQ(parent->getChildByName("item"), a);
  EXPECT_EQ(parent->getChildByTag(38), b);
  EXPECT_EQ(parent->getChildByName("deep"), nullptr) << "children only, not descendants";
  EXPECT_EQ(parent->getChildByTag(7), nullptr);

  // Removes the first match and leaves the second, so the same name now finds c.
  parent->removeChildByName("item");
  EXPECT_EQ(parent->getChildByName("item"), c);
  parent->removeChildByTag(38);
  EXPECT_EQ(parent->getChildByTag(38), nullptr);
  // A removed child forgets its parent. b can still be asked because the test has taken no step
  // since creating it.
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// Both refusals leave the tree as it was: the child stays with its first parent, and p1 still has
// just that one child.
TEST_F(NodeTest, AddChildRefusesANodeThatHasAParentOrIsItself) {
  Node* p1 = Node::create();
  Node* p2 = Node::create();
  Node* child = Node::create();
  p1->addChild(child);
  p2->addChild(child);
  p1->addChild(p1);
  EXPECT_EQ(child->getParent(), p1);
  EXPECT_EQ(p2->getChildrenCount(), 0u);
  EXPECT_EQ(p1->getChildrenCount(), 1u);
}

TEST_F(NodeTest, EnteringTheStageRunsTheSubtree) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  // Having a parent is not enough to run: the child starts when its topmost ancestor joins the
  // running scene.
  EXPECT_FALSE(child->isRunning());
  scene_->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  EXPECT_EQ(child->getScene(), scene_);
  // Even without cleanup the whole subtree stops running and loses its scene, though the child is
  // still attached to its parent.
  parent->removeFromParentAndCleanup(false);
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(child->getScene(), nullptr);
}

}  // namespace
}  // namespace eng
