#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"

namespace eng {
namespace {

// A sprite in a running scene showing frame "start", and five numbered frames to animate.
class AnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::setEcho(false);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step(0);
    start_ = SpriteFrame::create("start.png", Rect(0, 0, 8, 8));
    for (int i = 0; i < 5; ++i) {
      frames_.emplace_back(
          SpriteFrame::create("f" + std::to_string(i) + ".png", Rect(0, 0, 10.0f + i, 10)));
    }
    sprite_ = Sprite::createWithSpriteFrame(start_.get());
    ASSERT_NE(sprite_, nullptr);
    scene->addChild(sprite_);
    LogCapture::takeNew();
  }
  void TearDown() override {
    frames_.clear();
    start_.reset();
    SpriteFrameCache::destroyInstance();
    Director::destroyInstance();
  }

  static void step(float dt) { Director::getInstance()->step(dt); }
  std::vector<SpriteFrame*> first(size_t n) const {
    std::vector<SpriteFrame*> out;
    for (size_t i = 0; i < n; ++i) out.push_back(frames_[i].get());
    return out;
  }
  // Index of the frame the sprite shows: 0..4, -1 for "start", -2 for anything else.
  int shown() const {
    const SpriteFrame* f = sprite_->getSpriteFrame();
    if (f == start_.get()) return -1;
    for (size_t i = 0; i < frames_.size(); ++i)
      if (frames_[i].get() == f) return static_cast<int>(i);
    return -2;
  }

  RefPtr<SpriteFrame> start_;
  std::vector<RefPtr<SpriteFrame>> frames_;
  Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, ShowsTheFirstFrameAtOnceAndEachNextOneOnItsFrame) {
  // 1/30 s per picture at 60 frames a second: a new picture every second frame, exactly.
  Animation* anim = Animation::createWithSpriteFrames(first(5), 1.0f / 30);
  ASSERT_NE(anim, nullptr);
  EXPECT_NEAR(anim->getDuration(), 5.0f / 30, 1e-6f);
  Animate* animate = Animate::create(anim);
  ASSERT_NE(animate, nullptr);
  EXPECT_EQ(animate->getTypeName(), "Animate");
  sprite_->runAction(animate);
  EXPECT_EQ(shown(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    step(1.0f / 60);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(sprite_->getContentSize(), Size(14, 10));  // the sprite took the frame's size
}

struct LoopCase {
  const char* name;
  unsigned loops;
  bool restore;
  std::vector<float> steps;
  std::vector<int> shown;  // after each step; -1 is the sprite's own frame
};

const LoopCase kLoops[] = {
    {"OneLoopKeepsTheLastFrame", 1, false, {0.05f, 0.05f, 0.1f, 0.1f}, {0, 1, 2, 2}},
    {"TwoLoopsStartOver", 2, false, {0.1f, 0.1f, 0.1f, 0.15f, 0.05f, 1}, {1, 2, 0, 1, 2, 2}},
    {"RestoreAtTheEnd", 1, true, {0.1f, 0.15f, 0.05f}, {1, 2, -1}},
    {"OneLongFrameJumpsToTheEnd", 3, false, {10}, {2}},
    // 0.07 + 0.03 falls a hair short of 0.1 in floating point; it still shows the next frame.
    {"StepsThatAddUpJustShort", 1, false, {0.07f, 0.03f, 0.1f}, {0, 1, 2}},
};

class AnimateLoopTest : public AnimateTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AnimateLoopTest, ShowsTheFrameDueAfterEachStep) {
  const LoopCase& c = GetParam();
  Animation* anim = Animation::createWithSpriteFrames(first(3), 0.1f, c.loops);
  ASSERT_NE(anim, nullptr);
  anim->setRestoreOriginalFrame(c.restore);
  sprite_->runAction(Animate::create(anim));
  std::vector<int> seen;
  for (float dt : c.steps) {
    step(dt);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Animate, AnimateLoopTest, ::testing::ValuesIn(kLoops),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnimateTest, StoppedHalfWayRestoresTheOriginalFrameWhenAsked) {
  Animation* anim = Animation::createWithSpriteFrames(first(3), 0.1f);
  anim->setRestoreOriginalFrame(true);
  sprite_->runAction(Animate::create(anim));
  step(0.15f);
  EXPECT_EQ(shown(), 1);
  sprite_->stopAllActions();
  EXPECT_EQ(shown(), -1);
}

TEST_F(AnimateTest, RepeatedForeverItShowsTheFirstFrameAgainRightAway) {
  Animation* anim = Animation::createWithSpriteFrames(first(2), 0.1f);
  sprite_->runAction(RepeatForever::create(Animate::create(anim)));
  step(0.15f);
  EXPECT_EQ(shown(), 1);
  step(0.05f);  // the pass ends on this step: the next one shows its first frame now
  EXPECT_EQ(shown(), 0);
  step(0.1f);
  EXPECT_EQ(shown(), 1);
  step(0.35f);
  EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, SequenceGoesOnWhenTheAnimationEnds) {
  int calls = 0;
  sprite_->runAction(
      Sequence::create(Animate::create(Animation::createWithSpriteFrames(first(3), 0.05f)),
                       CallFunc::create([&] { ++calls; }), nullptr));
  step(0.1f);
  EXPECT_EQ(calls, 0);
  step(0.05f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, SpriteFreedMidAnimationDoesNotTouchItsFrameAgain) {
  Animation* anim = Animation::createWithSpriteFrames(first(3), 0.1f);
  anim->setRestoreOriginalFrame(true);
  sprite_->runAction(RepeatForever::create(Animate::create(anim)));
  step(0.15f);
  sprite_->removeFromParentAndCleanup(false);  // actions kept, then the node goes away
  step(0.1f);                                  // freed when this frame ends, its actions with it
  // Every frame is held by this test alone again: nothing was released twice or kept.
  EXPECT_EQ(start_->getReferenceCount(), 1u);
  for (const auto& f : frames_) EXPECT_EQ(f->getReferenceCount(), 1u);
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItOnlyKeepsTime) {
  Node* plain = Node::create();
  sprite_->getParent()->addChild(plain);
  plain->runAction(Animate::create(Animation::createWithSpriteFrames(first(2), 0.1f)));
  EXPECT_FALSE(LogCapture::takeNew().empty());
  step(0.1f);
  EXPECT_EQ(plain->getNumberOfRunningActions(), 1u);
  step(0.1f);
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, FramesCanComeFromTheCacheByName) {
  SpriteFrameCache::getInstance().addSpriteFrame(frames_[3].get(), "shuidi4.png");
  Animation* anim = Animation::create();
  EXPECT_TRUE(anim->addSpriteFrameWithName("shuidi4.png"));
  EXPECT_FALSE(anim->addSpriteFrameWithName("nothere.png"));
  ASSERT_EQ(anim->getFrames().size(), 1u);
  EXPECT_EQ(anim->getFrames()[0].get(), frames_[3].get());
}

TEST_F(AnimateTest, BadAnimationsAreRefused) {
  EXPECT_EQ(Animation::createWithSpriteFrames(first(2), -0.1f), nullptr);
  EXPECT_EQ(Animation::createWithSpriteFrames(first(2), 0.1f, 0), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  EXPECT_EQ(Animate::create(Animation::create()), nullptr);
  // A missing frame (a name the cache did not know) is left out, the rest still plays.
  Animation* gappy = Animation::createWithSpriteFrames({frames_[0].get(), nullptr}, 0.1f);
  ASSERT_NE(gappy, nullptr);
  EXPECT_EQ(gappy->getFrames().size(), 1u);
  Animation* anim = Animation::create();
  anim->setDelayPerUnit(-1);
  anim->setLoops(0);
  EXPECT_EQ(anim->getDelayPerUnit(), 0);
  EXPECT_EQ(anim->getLoops(), 1u);
  EXPECT_FALSE(LogCapture::takeNew().empty());
}

}  // namespace
}  // namespace eng
