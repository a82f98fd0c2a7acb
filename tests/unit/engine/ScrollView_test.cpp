/*
 * Drives a scroll view with simulated touches and checks where its inner container ends up and who
 * receives the touch. The fixture puts one view in a scene; tests add rows or a menu to it, turn
 * list positions into world points, touch those, and compare the container's position with the
 * phases and clicks that were recorded. Tables cover the drag directions and the distance at which
 * a press turns into a drag. The last test reads the draw commands to check clipping and the
 * scroll bar.
 */
#include "eng/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"
#include "eng/ui/Button.h"

namespace eng {
namespace {

using ui::Button;
using ui::ScrollView;
using ui::Widget;

// A 400 x 500 view at (100, 100) over a 400 x 1000 list: the view shows world y 100..600, and
// at the top of the list the inner container sits at y -500.
constexpr Rect kView(100, 100, 400, 500);
constexpr Size kInner(400, 1000);

class ScrollViewTest : public WidgetSceneFixture {
 protected:
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    // Rows are 200 x 80 and centred on their position, so a row at y covers y - 40 to y + 40.
    writePng("row.png", 200, 80);
    view_ = ScrollView::create();
    view_->setContentSize(kView.size);
    view_->setPosition(kView.origin);
    view_->setInnerContainerSize(kInner);
    scene_->addChild(view_);
  }

  // A button in the list at inner-container point `at`, recording its phases.
  Button* addRow(const Vec2& at) {
    Button* b = Button::create("row.png");
    b->setPosition(at);
    b->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
      static const char* names[] = {"BEGAN", "MOVED", "ENDED", "CANCELED"};
      // The enum value is used as an index, so names must stay in the order of TouchEventType.
      phases_ += names[static_cast<int>(t)];
      phases_ += ' ';
    });
    b->addClickEventListener([this](Ref*) { ++clicks_; });
    // Children of the view land in its inner container, which is why `at` is in that container's
    // coordinates.
    view_->addChild(b);
    return b;
  }

  // World point of an inner-container point.
  Vec2 world(const Vec2& inner) const {
    // Depends on the current scroll position, so a point must be worked out again after the list
    // has moved. At the top, inner (200, 900) is world (100 + 200, 100 - 500 + 900) = (300, 500).
    return view_->getInnerContainer()->convertToWorldSpace(inner);
  }

  ScrollView* view_ = nullptr;
  std::string phases_;
  int clicks_ = 0;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndKeepsTheTopWhenTheListGrows) {
  EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -500));
  EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 0);
  // The list can travel 1000 - 500 = 500, and half of that from -500 is -250.
  view_->jumpToPercentVertical(50);
  EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -250));
  view_->setInnerContainerSize(Size(400, 1200));  // 250 from the top stays 250 from the top
  // The top is now at 500 - 1200 = -700; adding the 250 already scrolled gives -450.
  EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -450));
  view_->jumpToBottom();
  EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 100);
  view_->jumpToTop();
  EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -700));
  // Never smaller than the view.
  view_->setInnerContainerSize(Size(10, 10));
  // Both sides are raised to the view's size, which leaves nothing to scroll, so the position
  // becomes 0.
  EXPECT_EQ(view_->getInnerContainerSize(), kView.size);
  EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, 0));
}

struct DragCase {
  const char* name;
  ScrollView::Direction direction;
  Vec2 from, to;
  Vec2 expected;  // inner container position after the drag
};

class ScrollDrags : public ScrollViewTest, public testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDrags, ContentFollowsTheFingerWithinBounds) {
  const DragCase& c = GetParam();
  view_->setDirection(c.direction);
  // Twice the view's width gives the horizontal cases 400 points to travel; the height stays at
  // 1000, so y still starts at -500.
  view_->setInnerContainerSize(Size(800, 1000));
  // The midpoint splits the drag into two moves, so the result has to add up over several events.
  touchPath({c.from, (c.from + c.to) / 2, c.to});
  EXPECT_EQ(view_->getInnerContainerPosition(), c.expected);
  EXPECT_FALSE(view_->isDragging());
}

// UpBy300 gives -500 + 300 = -200, the whole distance with nothing held back for the threshold.
// UpPastTheBottom would reach 90 and is held at 0. LeftBy200 also moves up by 150, which a
// horizontal view ignores. BegunOutsideTheView starts at y 50, below the view's lower edge at 100,
// and later moves into the view do not count.
INSTANTIATE_TEST_SUITE_P(
    ScrollViewTest, ScrollDrags,
    testing::Values(
        DragCase{"UpBy300", ScrollView::Direction::VERTICAL, {300, 150}, {300, 450}, {0, -200}},
        DragCase{
            "UpPastTheBottom", ScrollView::Direction::VERTICAL, {300, 110}, {300, 700}, {0, 0}},
        DragCase{
            "DownPastTheTop", ScrollView::Direction::VERTICAL, {300, 500}, {300, 200}, {0, -500}},
        DragCase{"SidewaysInAVerticalList",
                 ScrollView::Direction::VERTICAL,
                 {450, 300},
                 {150, 300},
                 {0, -500}},
        DragCase{
            "LeftBy200", ScrollView::Direction::HORIZONTAL, {450, 300}, {250, 450}, {-200, -500}},
        DragCase{"BothWays", ScrollView::Direction::BOTH, {450, 150}, {250, 350}, {-200, -300}},
        DragCase{"Locked", ScrollView::Direction::NONE, {300, 150}, {300, 450}, {0, -500}},
        DragCase{"BegunOutsideTheView",
                 ScrollView::Direction::VERTICAL,
                 {300, 50},
                 {300, 350},
                 {0, -500}}),
    [](const testing::TestParamInfo<DragCase>& p) { return p.param.name; });

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
  Button* row = addRow(Vec2(200, 960));
  EXPECT_EQ(row->getParent(), view_->getInnerContainer());
  EXPECT_EQ(row->getParent()->getParent(), view_);
  EXPECT_EQ(view_->getChildrenCount(), 1u);  // only the container itself
  // Must empty the inner container and leave the container itself in place, or the view could take
  // no more children.
  view_->removeAllChildren();
  EXPECT_EQ(view_->getInnerContainer()->getChildrenCount(), 0u);
  EXPECT_EQ(view_->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, RowsScrolledOutOfTheViewGetNoTouches) {
  addFloorListener();
  Button* low = addRow(Vec2(200, 100));  // world y -300: below the view
  // World y 550..630: the upper half pokes out above the view's top at 600.
  Button* top = addRow(Vec2(200, 990));
  tap(world(low->getPosition()));
  EXPECT_EQ(phases_, "");
  // The floor listener stands for what lies below: a touch outside the view has to reach it.
  EXPECT_EQ(floorTouches_, 1);
  // Inside the row's box but 15 above the view's top, so neither the row nor the view may take it.
  tap(Vec2(300, 615));
  EXPECT_EQ(phases_, "");
  EXPECT_EQ(floorTouches_, 2);
  // The row's centre is at world y 590, inside the view, so the visible half still takes a click.
  tap(world(top->getPosition()));
  EXPECT_EQ(clicks_, 1);
}

struct PressCase {
  const char* name;
  float moveBy;  // upward, in points
  const char* phases;
  int clicks;
  float innerY;
};

class PressInList : public ScrollViewTest, public testing::WithParamInterface<PressCase> {};

TEST_P(PressInList, DragBeyondTheThresholdCancelsThePress) {
  const PressCase& c = GetParam();
  Button* row = addRow(Vec2(200, 900));
  const Vec2 p = world(row->getPosition());
  // The first move covers half the distance. For Drag that is 15, already enough to cancel, so no
  // MOVED is logged and the list follows by the full 30 to -470. For Jitter the moves reach 4 and
  // 8, the press survives and the list stays still.
  touchPath({p, p + Vec2(0, c.moveBy / 2), p + Vec2(0, c.moveBy)});
  EXPECT_EQ(phases_, c.phases);
  EXPECT_EQ(clicks_, c.clicks);
  EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, c.innerY);
}

INSTANTIATE_TEST_SUITE_P(ScrollViewTest, PressInList,
                         testing::Values(PressCase{"Tap", 0, "BEGAN MOVED MOVED ENDED ", 1, -500},
                                         PressCase{"Jitter", 8, "BEGAN MOVED MOVED ENDED ", 1,
                                                   -500},
                                         PressCase{"Drag", 30, "BEGAN CANCELED ", 0, -470}),
                         [](const testing::TestParamInfo<PressCase>& p) { return p.param.name; });

TEST_F(ScrollViewTest, DragCancelsAMenuItemInTheList) {
  writePng("item.png", 100, 50);
  int activations = 0;
  auto* item = MenuItemImage::create("item.png", "", [&](Ref*) { ++activations; });
  item->setPosition(Vec2(200, 900));
  Menu* menu = Menu::create(item, nullptr);
  // With the menu at zero, the item's position is also its point in the inner container, as
  // world() expects.
  menu->setPosition(Vec2::ZERO);
  view_->addChild(menu);
  const Vec2 p = world(item->getPosition());
  touchPath({p, p + Vec2(0, 40)});
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(item->isSelected());
  EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -460);
  // The list has moved by 40, so the point is computed anew. The tap shows that a cancelled press
  // leaves the item usable.
  tap(world(item->getPosition()));
  EXPECT_EQ(activations, 1);
}

TEST_F(ScrollViewTest, SwallowingDecidesWhetherListenersBelowSeeTheTouch) {
  addFloorListener();
  tap(Vec2(300, 300));
  EXPECT_EQ(floorTouches_, 0);
  view_->setSwallowTouches(false);
  tap(Vec2(300, 300));
  EXPECT_EQ(floorTouches_, 1);
}

TEST_F(ScrollViewTest, DrawsItsChildrenInsideAClipOfTheView) {
  addRow(Vec2(200, 960));
  // The bar would add a Fill command to the list compared below.
  view_->setScrollBarEnabled(false);
  std::vector<DrawCommand::Kind> kinds;
  Rect clip;
  for (const DrawCommand& c : render()) {
    kinds.push_back(c.kind);
    if (c.kind == DrawCommand::Kind::PushClip) clip = c.clip;
  }
  EXPECT_EQ(kinds,
            (std::vector<DrawCommand::Kind>{DrawCommand::Kind::PushClip, DrawCommand::Kind::Image,
                                            DrawCommand::Kind::PopClip}));
  // The clip is in world coordinates and equals the view's own rectangle, not the larger list.
  EXPECT_EQ(clip, kView);

  view_->setScrollBarEnabled(true);
  size_t fills = 0;
  for (const DrawCommand& c : render())
    if (c.kind == DrawCommand::Kind::Fill) ++fills;
  EXPECT_EQ(fills, 1u);
}

}  // namespace
}  // namespace eng
