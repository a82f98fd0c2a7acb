/*
 * Sends simulated touches to buttons in a scene and checks what their listeners, their images and
 * a listener below them get to see. The helper addButton creates a button whose touch listener
 * appends phase names to a string and whose click listener counts. Tests move touches through the
 * dispatcher or the fixture's tap and touchPath helpers, then compare the string and the count.
 * The rest covers the image shown in each state, the press zoom, creation from files and sprite
 * frames, the title and removal during a callback.
 */
#include "eng/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"
#include "eng/Label.h"

namespace eng {
namespace {

using ui::Button;
using ui::Widget;

// The button is 100 x 50 centred at (200, 300): it covers x 150..250, y 275..325.
constexpr Vec2 kOn(200, 300), kOnEdge(249, 324), kOff(400, 300);

const char* phaseName(Widget::TouchEventType t) {
  switch (t) {
    case Widget::TouchEventType::BEGAN:
      return "BEGAN";
    case Widget::TouchEventType::MOVED:
      return "MOVED";
    case Widget::TouchEventType::ENDED:
      return "ENDED";
    case Widget::TouchEventType::CANCELED:
      return "CANCELED";
  }
  // Reached for a value outside the four phases above, so the function returns a printable string
  // in that case too.
  return "?";
}

class ButtonTest : public WidgetSceneFixture {
 protected:
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    // The image size gives the button its size, and the touch points above count on 100 x 50.
    for (const char* name : {"btn.png", "btn_down.png", "btn_off.png"}) writePng(name, 100, 50);
  }

  // Without a parent the button goes straight into the scene. Both listeners write to the fixture,
  // so tests that add one button can read the results without touching it.
  Button* addButton(Node* parent = nullptr) {
    Button* b = Button::create("btn.png", "btn_down.png", "btn_off.png");
    EXPECT_NE(b, nullptr);
    b->setPosition(kOn);
    // Each phase is followed by a space, so a plain tap reads "BEGAN ENDED " with the trailing
    // space, and the expected strings must have it too.
    b->addTouchEventListener(
        [this](Ref*, Widget::TouchEventType t) { phases_ += phaseName(t), phases_ += ' '; });
    b->addClickEventListener([this](Ref*) { ++clicks_; });
    (parent ? parent : scene_)->addChild(b);
    return b;
  }

  // Hands over the phases and empties the string, so a later check sees just what came after this
  // one.
  std::string takePhases() { return std::exchange(phases_, {}); }

  std::string phases_;
  int clicks_ = 0;
};

// The touch goes down at the first point of the path, moves through those that follow and is
// released at the last one. An empty phases string means the button must not react at all.
struct PathCase {
  const char* name;
  std::vector<Vec2> path;
  const char* phases;
  int clicks;
};

class ButtonPaths : public ButtonTest, public testing::WithParamInterface<PathCase> {};

TEST_P(ButtonPaths, ReportPhasesAndClickOnlyWhenReleasedOnTheButton) {
  addButton();
  touchPath(GetParam().path);
  EXPECT_EQ(takePhases(), GetParam().phases);
  EXPECT_EQ(clicks_, GetParam().clicks);
}

// What counts is where the finger is released, not where it has been: going off and coming back
// gives two MOVED phases, then ENDED and one click, while staying off gives CANCELED and none. A
// path of a single point has no MOVED phase.
INSTANTIATE_TEST_SUITE_P(
    ButtonTest, ButtonPaths,
    testing::Values(PathCase{"Tap", {kOn}, "BEGAN ENDED ", 1},
                    PathCase{"TapNearTheEdge", {kOnEdge}, "BEGAN ENDED ", 1},
                    PathCase{"TapBesideIt", {kOff}, "", 0},
                    PathCase{"ReleasedOutside", {kOn, kOff}, "BEGAN MOVED CANCELED ", 0},
                    PathCase{"SlidOffAndBackOn", {kOn, kOff, kOn}, "BEGAN MOVED MOVED ENDED ", 1}),
    [](const testing::TestParamInfo<PathCase>& p) { return p.param.name; });

TEST_F(ButtonTest, CancelledTouchEndsThePressWithoutAClick) {
  addButton();
  events()->dispatchTouchBegan(0, kOn);
  // The point is still on the button, so it is the cancel itself that prevents the click.
  events()->dispatchTouchCancelled(0, kOn);
  EXPECT_EQ(takePhases(), "BEGAN CANCELED ");
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, LooksFollowThePressAndTheEnabledState) {
  Button* b = addButton();
  EXPECT_EQ(b->getContentSize(), Size(100, 50));
  EXPECT_EQ(b->getCurrentImage()->getFrameName(), "btn.png");
  events()->dispatchTouchBegan(0, kOn);
  EXPECT_TRUE(b->isHighlighted());
  EXPECT_EQ(b->getCurrentImage()->getFrameName(), "btn_down.png");
  events()->dispatchTouchMoved(0, kOff);
  // The finger is still down here: sliding off is enough to bring the normal image back, before
  // any release.
  EXPECT_EQ(b->getCurrentImage()->getFrameName(), "btn.png");
  events()->dispatchTouchEnded(0, kOff);

  b->setEnabled(false);
  EXPECT_FALSE(b->isBright());
  EXPECT_EQ(b->getCurrentImage()->getFrameName(), "btn_off.png");
  // Brightness sets the look alone, so the normal image returns although the button still takes no
  // touches.
  b->setBright(true);  // enabled stays off
  EXPECT_EQ(b->getCurrentImage()->getFrameName(), "btn.png");
  EXPECT_FALSE(b->isEnabled());
}

TEST_F(ButtonTest, PressedActionZoomsTheImageNotTheButton) {
  Button* b = Button::create("btn.png");
  b->setPosition(kOn);
  b->setPressedActionEnabled(true);
  b->setZoomScale(0.2f);
  scene_->addChild(b);
  // Measures the first image drawn, from its left corner to its right one, so it sees the zoom as
  // it appears on screen. Zero means that no image was drawn.
  const auto widthOfImage = [] {
    for (const DrawCommand& c : render())
      if (c.kind == DrawCommand::Kind::Image) return c.quad[1].x - c.quad[0].x;
    return 0.0f;
  };
  EXPECT_FLOAT_EQ(widthOfImage(), 100);
  events()->dispatchTouchBegan(0, kOn);
  // The zoom scale is added to 1: 100 x (1 + 0.2) = 120.
  EXPECT_FLOAT_EQ(widthOfImage(), 120);
  EXPECT_FLOAT_EQ(b->getScale(), 1);
  events()->dispatchTouchEnded(0, kOn);
  EXPECT_FLOAT_EQ(widthOfImage(), 100);
}

// Turning off either the enabled flag or the touch flag lets a tap fall through, so the listener
// below counts both taps.
TEST_F(ButtonTest, DisabledButtonsLetTouchesThrough) {
  addFloorListener();
  Button* b = addButton();
  b->setEnabled(false);
  tap(kOn);
  b->setEnabled(true);
  b->setTouchEnabled(false);
  tap(kOn);
  EXPECT_EQ(takePhases(), "");
  EXPECT_EQ(floorTouches_, 2);
}

// The press is closed by one CANCELED, and the release that follows adds neither an ENDED nor a
// click.
TEST_F(ButtonTest, ButtonDisabledWhileHeldIsCancelled) {
  Button* b = addButton();
  events()->dispatchTouchBegan(0, kOn);
  b->setEnabled(false);
  events()->dispatchTouchEnded(0, kOn);
  EXPECT_EQ(takePhases(), "BEGAN CANCELED ");
  EXPECT_EQ(clicks_, 0);
}

// Swallowing is on by default, so the first tap stops at the button. With it off the second tap
// reaches both, which gives 2 clicks but 1 floor touch.
TEST_F(ButtonTest, SwallowingHidesTheTouchFromListenersBelow) {
  addFloorListener();
  Button* b = addButton();
  tap(kOn);
  EXPECT_EQ(floorTouches_, 0);
  b->setSwallowTouches(false);
  tap(kOn);
  EXPECT_EQ(floorTouches_, 1);
  EXPECT_EQ(clicks_, 2);
}

// The button's own flags stay untouched; a hidden parent or being detached from the scene is
// enough to keep touches away.
TEST_F(ButtonTest, HiddenAncestorOrStoppedSceneTakesNothing) {
  Node* parent = Node::create();
  scene_->addChild(parent);
  Button* b = addButton(parent);
  parent->setVisible(false);
  tap(kOn);
  parent->setVisible(true);
  parent->removeChild(b, false);  // not in the scene any more
  tap(kOn);
  EXPECT_EQ(takePhases(), "");
}

// While finger 0 holds the button, finger 1 is ignored from its press to its release, so the
// phases of a single tap are reported.
TEST_F(ButtonTest, OneFingerAtATime) {
  addButton();
  events()->dispatchTouchBegan(0, kOn);
  events()->dispatchTouchBegan(1, kOnEdge);
  events()->dispatchTouchEnded(1, kOnEdge);
  events()->dispatchTouchEnded(0, kOn);
  EXPECT_EQ(takePhases(), "BEGAN ENDED ");
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, FactoriesRefuseMissingImages) {
  EXPECT_EQ(Button::create("missing.png"), nullptr);
  EXPECT_TRUE(logged("missing.png"));
  EXPECT_EQ(Button::create("btn.png", "missing_down.png"), nullptr);
  // With PLIST the name is looked up among the sprite frames, so "btn.png" is refused even though
  // a file of that name exists.
  EXPECT_EQ(Button::create("btn.png", "", "", Widget::TextureResType::PLIST), nullptr);

  // The frame covers a 60 x 30 part of the 100 x 50 image, so the size check below tells the frame
  // from the whole file.
  SpriteFrameCache::getInstance().addSpriteFrame(
      SpriteFrame::create(path("btn.png"), Rect(0, 0, 60, 30)), "round_end.png");
  Button* framed =
      Button::create("round_end.png", "round_end.png", "", Widget::TextureResType::PLIST);
  ASSERT_NE(framed, nullptr);
  EXPECT_EQ(framed->getContentSize(), Size(60, 30));
  EXPECT_EQ(framed->getFrameName(), "round_end.png");
  EXPECT_EQ(framed->getTypeName(), "Button");
  // A failed load keeps the look it had.
  EXPECT_FALSE(framed->loadTextureNormal("missing.png"));
  EXPECT_EQ(framed->getFrameName(), "round_end.png");
}

TEST_F(ButtonTest, TitleIsDrawnInTheDefaultFontAndReadable) {
  Button* b = addButton();
  b->setTitleText("OK");
  EXPECT_EQ(b->getDisplayText(), "OK");
  EXPECT_EQ(b->getTitleLabel(), nullptr);  // no font yet: kept, not drawn

  // The default font is set on the Widget class and not on this button.
  ui::Widget::setDefaultFont(path("font.ttf"));
  b->setTitleText("Go");
  ASSERT_NE(b->getTitleLabel(), nullptr);
  EXPECT_FLOAT_EQ(b->getTitleFontSize(), 25);  // half the height
  b->setTitleColor(Color3B::RED);
  std::vector<DrawCommand> texts;
  for (const DrawCommand& c : render())
    if (c.kind == DrawCommand::Kind::Text) texts.push_back(c);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Go");
  EXPECT_EQ(texts[0].color, Color4B(255, 0, 0, 255));
  // Centred on the button.
  EXPECT_NEAR((texts[0].quad[0].x + texts[0].quad[1].x) / 2, 200, 0.01);

  Label* own = Label::createWithTTF("Mine", path("font.ttf"), 10);
  b->setTitleLabel(own);
  EXPECT_EQ(b->getDisplayText(), "Mine");
  // The button writes into the label it was given and does not make a new one, so the change shows
  // through the caller's pointer.
  b->setTitleText("Changed");
  EXPECT_EQ(own->getString(), "Changed");
}

TEST_F(ButtonTest, ListenerMayRemoveTheButton) {
  Button* b = addButton();
  // Removal happens inside the button's own callback, so the button has to stay usable until the
  // rest of the release has been handled.
  b->addTouchEventListener([&](Ref*, Widget::TouchEventType t) {
    if (t == Widget::TouchEventType::ENDED) b->removeFromParent();
  });
  tap(kOn);
  EXPECT_EQ(clicks_, 1);  // the click listener still runs
  director()->step(0);
  tap(kOn);
  EXPECT_EQ(clicks_, 1);
}

}  // namespace
}  // namespace eng
