/*
 * Tests a ProgressTimer drawn as a bar and the actions that move its percentage. The bar cases
 * check which part of a sprite frame stays uncovered, both in the timer's own space and as a
 * rectangle of the atlas image, for frames stored upright, turned or trimmed. Later tests follow
 * that part into a draw command, check how out-of-range values are clamped, and step the Director
 * to see the actions interpolate.
 */
#include "eng/ProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetSceneFixture.h"
#include "eng/ProgressFromTo.h"
#include "eng/ProgressTo.h"
#include "eng/Sprite.h"

namespace eng {
namespace {

class ProgressTimerTest : public WidgetSceneFixture {
 public:
  // A 200 x 40 bar stored at (10, 20) of its atlas, upright or turned, or trimmed to its right
  // half (100 x 40 stored, centred 50 to the right of the frame's centre).
  enum class Storage { Upright, Turned, RightHalf };

 protected:
  // All three storages stand for the same 200 x 40 frame. The turned one gives its rect as it lies
  // in the atlas, 40 wide and 200 high; the trimmed one adds the offset and the full size. EXPECT
  // is used because a fatal ASSERT can't appear in a function that returns a value.
  ProgressTimer* makeTimer(Storage storage) {
    SpriteFrame* frame = nullptr;
    const std::string image = path("atlas.png");
    switch (storage) {
      case Storage::Upright:
        frame = SpriteFrame::create(image, Rect(10, 20, 200, 40));
        break;
      case Storage::Turned:
        frame = SpriteFrame::create(image, Rect(10, 20, 40, 200), true);
        break;
      case Storage::RightHalf:
        frame =
            SpriteFrame::create(image, Rect(10, 20, 100, 40), false, Vec2(50, 0), Size(200, 40));
        break;
    }
    EXPECT_NE(frame, nullptr);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    EXPECT_NE(timer, nullptr);
    return timer;
  }
};

// The visible rect is in the timer's space with y going up, and the source rect is in image pixels
// with y going down. The lower half of the upright frame is therefore y 0 to 20 in one and 40 to
// 60 in the other.
struct BarCase {
  const char* name;
  ProgressTimerTest::Storage storage;
  Vec2 midpoint, rate;
  float percent;
  Rect visible, source;
};

class Bars : public ProgressTimerTest, public testing::WithParamInterface<BarCase> {};

TEST_P(Bars, ShowTheUncoveredPartOfTheFrame) {
  const BarCase& c = GetParam();
  ProgressTimer* timer = makeTimer(c.storage);
  timer->setType(ProgressTimer::Type::BAR);
  timer->setMidpoint(c.midpoint);
  timer->setBarChangeRate(c.rate);
  timer->setPercentage(c.percent);
  EXPECT_EQ(timer->getContentSize(), Size(200, 40));
  EXPECT_EQ(timer->getVisibleRect(), c.visible);
  EXPECT_EQ(timer->getVisibleSourceRect(), c.source);
}

using S = ProgressTimerTest::Storage;
// The midpoint is the point the bar grows from, and a rate of 0 keeps that axis full. At 25 % from
// the right, 200 × 0.25 = 50 stay visible from x 150, which is 10 + 150 = 160 in the atlas. Turned
// frames swap the axes, so half the width becomes 100 stored rows. For the trimmed frame the
// uncovered part is cut to the stored half, x 100 to 200: at 25 % it ends at 50 and nothing is
// left, at 75 % it ends at 150 and 50 remain.
INSTANTIATE_TEST_SUITE_P(
    ProgressTimerTest, Bars,
    testing::Values(
        BarCase{"LeftAt0", S::Upright, {0, 0}, {1, 0}, 0, Rect::ZERO, Rect::ZERO},
        BarCase{"LeftAt50", S::Upright, {0, 0}, {1, 0}, 50, {0, 0, 100, 40}, {10, 20, 100, 40}},
        BarCase{"LeftAt100", S::Upright, {0, 0}, {1, 0}, 100, {0, 0, 200, 40}, {10, 20, 200, 40}},
        BarCase{"RightAt25", S::Upright, {1, 0}, {1, 0}, 25, {150, 0, 50, 40}, {160, 20, 50, 40}},
        BarCase{"MiddleAt50",
                S::Upright,
                {0.5f, 0.5f},
                {1, 0},
                50,
                {50, 0, 100, 40},
                {60, 20, 100, 40}},
        BarCase{"UpAt50", S::Upright, {0, 0}, {0, 1}, 50, {0, 0, 200, 20}, {10, 40, 200, 20}},
        BarCase{"BothAt50", S::Upright, {0, 0}, {1, 1}, 50, {0, 0, 100, 20}, {10, 40, 100, 20}},
        BarCase{
            "RateZeroShowsAll", S::Upright, {0, 0}, {0, 0}, 0, {0, 0, 200, 40}, {10, 20, 200, 40}},
        BarCase{
            "TurnedLeftAt50", S::Turned, {0, 0}, {1, 0}, 50, {0, 0, 100, 40}, {10, 20, 40, 100}},
        BarCase{"TurnedUpAt50", S::Turned, {0, 0}, {0, 1}, 50, {0, 0, 200, 20}, {10, 20, 20, 200}},
        BarCase{"TrimmedLeftAt25", S::RightHalf, {0, 0}, {1, 0}, 25, Rect::ZERO, Rect::ZERO},
        BarCase{"TrimmedLeftAt75",
                S::RightHalf,
                {0, 0},
                {1, 0},
                75,
                {100, 0, 50, 40},
                {10, 20, 50, 40}},
        BarCase{"TrimmedLeftAt100",
                S::RightHalf,
                {0, 0},
                {1, 0},
                100,
                {100, 0, 100, 40},
                {10, 20, 100, 40}}),
    [](const testing::TestParamInfo<BarCase>& p) { return p.param.name; });

TEST_F(ProgressTimerTest, DrawsOneImageOfTheUncoveredPart) {
  ProgressTimer* timer = makeTimer(Storage::Upright);
  // With this anchor the position is the lower left corner, so the half bar reaches from (300,
  // 500) to (300 + 100, 500 + 40).
  timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  timer->setPosition(Vec2(300, 500));
  timer->setMidpoint(Vec2(0, 0));
  timer->setBarChangeRate(Vec2(1, 0));
  timer->setOpacity(128);
  scene_->addChild(timer);

  // An empty bar must add no command at all, not one with an empty quad.
  EXPECT_TRUE(render().empty());  // 0 % at start
  timer->setPercentage(50);
  const auto commands = render();
  ASSERT_EQ(commands.size(), 1u);
  const DrawCommand& c = commands[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Image);
  EXPECT_EQ(c.image, path("atlas.png"));
  EXPECT_EQ(c.source, Rect(10, 20, 100, 40));
  EXPECT_EQ(c.quad[0], Vec2(300, 500));
  EXPECT_EQ(c.quad[2], Vec2(400, 540));
  EXPECT_EQ(c.color.a, 128);
  EXPECT_EQ(timer->getFrameName(), "");  // a frame made here has no cache name
}

TEST_F(ProgressTimerTest, PercentageAndShapeAreKeptInRange) {
  ProgressTimer* timer = makeTimer(Storage::Upright);
  // NaN compares false with everything, so it can slip through a plain range check; it has to end
  // up as 0.
  const std::vector<std::pair<float, float>> cases = {
      {-5, 0}, {23, 23}, {140, 100}, {std::nanf(""), 0}};
  for (auto [given, kept] : cases) {
    timer->setPercentage(given);
    EXPECT_FLOAT_EQ(timer->getPercentage(), kept) << given;
  }
  // Each component is clamped to 0..1 by itself.
  timer->setMidpoint(Vec2(-1, 2));
  EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
  timer->setBarChangeRate(Vec2(3, -1));
  EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
  EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
  EXPECT_TRUE(logged("no sprite"));
}

TEST_F(ProgressTimerTest, ProgressToRunsFromTheCurrentValue) {
  ProgressTimer* timer = makeTimer(Storage::Upright);
  scene_->addChild(timer);
  timer->setPercentage(20);
  // The start value is the 20 set before the action runs, so halfway is 20 + 60 × 0.5 = 50.
  timer->runAction(ProgressTo::create(1, 80));
  director()->step(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
  director()->step(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
  EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
  // The action holds only its target, so there is no known value to go back to and reverse() gives
  // null.
  EXPECT_EQ(ProgressTo::create(1, 10)->reverse(), nullptr);
}

TEST_F(ProgressTimerTest, ProgressFromToIgnoresTheCurrentValue) {
  ProgressTimer* timer = makeTimer(Storage::Upright);
  scene_->addChild(timer);
  timer->setPercentage(10);
  // The RefPtr keeps the action alive across the frames, since only its reverse and its clone are
  // run.
  RefPtr<ProgressFromTo> action = ProgressFromTo::create(2, 100, 0);
  timer->runAction(action->reverse());
  director()->step(0.5f);
  // Reversed, it runs from 0 to 100 in 2 s, so 0.5 s gives 25; the 10 set before plays no part.
  EXPECT_FLOAT_EQ(timer->getPercentage(), 25);
  timer->runAction(action->clone());
  director()->step(0.1f);  // both run: the clone is stepped last
  // The clone has gone from 100 to 95 after 0.1 s. The reversed action would give 30 at 0.6 s, but
  // the last write wins.
  EXPECT_FLOAT_EQ(timer->getPercentage(), 95);
}

TEST_F(ProgressTimerTest, ProgressActionsOnOtherNodesDoNothing) {
  Node* plain = Node::create();
  scene_->addChild(plain);
  plain->runAction(ProgressTo::create(1, 50));
  EXPECT_TRUE(logged("not a ProgressTimer"));
  // The full duration passes, after which the action must be gone from the node even though it had
  // nothing to change.
  director()->step(1);
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(ProgressTo::create(-1, 50), nullptr);
}

}  // namespace
}  // namespace eng
