/*
 * Tests how menus turn touches into item activations. The fixture puts a menu into a running
 * scene, the tests send touches through the event dispatcher, and the results are read from
 * counters, from the visibility of the item's images and from a listener lying under the menu.
 * Toggle items build on the same setup and record the index seen by their callback. The last test
 * removes the menu from inside its own callback, where object lifetime matters.
 */
#include "eng/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"
#include "eng/MenuItemImage.h"
#include "eng/MenuItemToggle.h"
#include "eng/Sprite.h"

namespace eng {
namespace {

// Items are 100 x 50 and sit centred at (200, 300): they cover x 150..250, y 275..325.
constexpr Vec2 kItemAt(200, 300);
// kOnEdge lies one unit inside the right and top edges, so it catches a hit area that is slightly
// too small or shifted. kOff is 150 units beyond the right edge.
constexpr Vec2 kOn(200, 300), kOnEdge(249, 324), kOff(400, 300);

// Writes the images before a test creates items, since the item factories return null for files
// that are missing. All of them are 100 x 50, the size on which the touch points rely.
class MenuTest : public WidgetSceneFixture {
 protected:
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    for (const char* name : {"item.png", "item_sel.png", "item_dis.png", "a.png", "b.png", "c.png"})
      writePng(name, 100, 50);
  }

  // A menu at the origin holding one image item that counts its activations.
  MenuItemImage* addItem(const std::string& disabled = "") {
    auto* item = MenuItemImage::create("item.png", "item_sel.png", disabled,
                                       [this](Ref*) { ++activations_; });
    // This does not stop the helper, so a null item would still be used on the next line.
    EXPECT_NE(item, nullptr);
    item->setPosition(kItemAt);
    // The nullptr ends the list of items. With the menu moved to the origin below, item positions
    // and touch points share the same coordinates.
    menu_ = Menu::create(item, nullptr);
    menu_->setPosition(Vec2::ZERO);
    scene_->addChild(menu_);
    return item;
  }

  Menu* menu_ = nullptr;
  int activations_ = 0;
};

// One finger's route: it goes down at the first point, passes through those between and lifts at
// the last. A single point is a plain tap.
struct PathCase {
  const char* name;
  std::vector<Vec2> path;
  int activations;
};

class MenuPaths : public MenuTest, public testing::WithParamInterface<PathCase> {};

// Both ends of the touch have to be on the item. Sliding off in between is forgiven if the finger
// comes back, but a touch that began elsewhere does not pick the item up on its way.
TEST_P(MenuPaths, ActivateOnlyWhenLiftedOnTheItem) {
  addItem();
  touchPath(GetParam().path);
  EXPECT_EQ(activations_, GetParam().activations);
}

INSTANTIATE_TEST_SUITE_P(MenuTest, MenuPaths,
                         testing::Values(PathCase{"Tap", {kOn}, 1},
                                         PathCase{"TapNearTheEdge", {kOnEdge}, 1},
                                         PathCase{"TapBesideIt", {kOff}, 0},
                                         PathCase{"PressedThenLiftedOutside", {kOn, kOff}, 0},
                                         PathCase{"SlidOffAndBackOn", {kOn, kOff, kOnEdge}, 1},
                                         PathCase{"BegunOutsideLiftedOn", {kOff, kOn}, 0}),
                         [](const testing::TestParamInfo<PathCase>& p) { return p.param.name; });

// The phases are dispatched one by one, so the images can be checked while the finger is still
// down.
TEST_F(MenuTest, SelectedImageShowsOnlyWhileTheFingerIsOnTheItem) {
  MenuItemImage* item = addItem();
  Node* normal = item->getNormalImage();
  Node* selected = item->getSelectedImage();
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());

  events()->dispatchTouchBegan(0, kOn);
  EXPECT_TRUE(item->isSelected());
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(selected->isVisible());
  events()->dispatchTouchMoved(0, kOff);
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(normal->isVisible());
  events()->dispatchTouchMoved(0, kOn);
  EXPECT_TRUE(item->isSelected());
  // The cancel arrives at a point on the item, where a lift would have activated it, and still
  // only clears the selection.
  events()->dispatchTouchCancelled(0, kOn);
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(normal->isVisible());
  EXPECT_EQ(activations_, 0);
}

// The floor listener counts touches that the menu did not swallow. A disabled item behaves as if
// it were absent for touches, so the tap reaches the floor.
TEST_F(MenuTest, DisabledItemShowsItsImageAndLetsTheTouchThrough) {
  addFloorListener();
  MenuItemImage* item = addItem("item_dis.png");
  item->setEnabled(false);
  EXPECT_TRUE(item->getDisabledImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  tap(kOn);
  EXPECT_EQ(activations_, 0);
  EXPECT_EQ(floorTouches_, 1);

  item->setEnabled(true);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  tap(kOn);
  EXPECT_EQ(activations_, 1);
  EXPECT_EQ(floorTouches_, 1);  // swallowed by the menu
}

// Being enabled when the touch began is not enough: the state at the lift decides.
TEST_F(MenuTest, ItemDisabledWhileHeldIsNotActivated) {
  MenuItemImage* item = addItem();
  events()->dispatchTouchBegan(0, kOn);
  item->setEnabled(false);
  events()->dispatchTouchEnded(0, kOn);
  EXPECT_EQ(activations_, 0);
}

TEST_F(MenuTest, SwallowsOnlyTouchesThatBeginOnAnItem) {
  addFloorListener();
  addItem();
  tap(kOn);
  EXPECT_EQ(floorTouches_, 0);
  tap(kOff);
  EXPECT_EQ(floorTouches_, 1);

  // Without swallowing, the tap reaches both the item and the floor, so the two counters rise
  // together. The floor's 2 is made up of the tap at kOff and this one.
  menu_->setSwallowTouches(false);
  tap(kOn);
  EXPECT_EQ(floorTouches_, 2);
  EXPECT_EQ(activations_, 2);
}

// Each of the three taps hits the item's place with one thing turned off, and the earlier switch
// is restored first. One floor touch per tap shows that nothing was swallowed.
TEST_F(MenuTest, DisabledOrHiddenMenusAndHiddenItemsTakeNothing) {
  addFloorListener();
  MenuItemImage* item = addItem();
  menu_->setEnabled(false);
  tap(kOn);
  menu_->setEnabled(true);
  menu_->setVisible(false);
  tap(kOn);
  menu_->setVisible(true);
  item->setVisible(false);
  tap(kOn);
  EXPECT_EQ(activations_, 0);
  EXPECT_EQ(floorTouches_, 3);
}

// The low item covers x 150..250 and the high one 200..300, so 230 is on both and 160 on one. The
// high item is passed to the menu first, so it is its z order, not the order of arrival, that puts
// it on top.
TEST_F(MenuTest, TopmostOfOverlappingItemsIsActivated) {
  std::vector<std::string> hits;
  auto* low = MenuItemImage::create("a.png", "", [&](Ref*) { hits.push_back("low"); });
  auto* high = MenuItemImage::create("b.png", "", [&](Ref*) { hits.push_back("high"); });
  low->setPosition(kItemAt);
  high->setPosition(kItemAt + Vec2(50, 0));
  Menu* menu = Menu::create(high, low, nullptr);
  high->setLocalZOrder(1);
  menu->setPosition(Vec2::ZERO);
  scene_->addChild(menu);
  tap(Vec2(230, 300));  // on both
  tap(Vec2(160, 300));  // on the low one only
  EXPECT_EQ(hits, (std::vector<std::string>{"high", "low"}));
}

TEST_F(MenuTest, FactoriesRefuseMissingImagesAndSkipNullItems) {
  EXPECT_EQ(MenuItemImage::create("missing.png", "item_sel.png"), nullptr);
  EXPECT_TRUE(logged("missing.png"));
  EXPECT_EQ(MenuItemImage::create("item.png", "missing_sel.png"), nullptr);
  // An empty name is accepted for the selected image, meaning none, but an empty normal image is
  // refused.
  EXPECT_EQ(MenuItemImage::create("", ""), nullptr);
  EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr), nullptr);

  MenuItemImage* plain = MenuItemImage::create("item.png", "");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getSelectedImage(), nullptr);
  EXPECT_EQ(plain->getContentSize(), Size(100, 50));
  EXPECT_EQ(plain->getFrameName(), "item.png");
  EXPECT_EQ(plain->getTypeName(), "MenuItemImage");

  // A null typed as an item adds no child, so the menu holds the plain item alone.
  Menu* menu = Menu::create(plain, static_cast<MenuItem*>(nullptr), nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getChildrenCount(), 1u);
}

// An item created without images takes its size and frame name from the normal frame given later:
// 40 x 20, the frame's rectangle, not the 100 x 50 of the file.
TEST_F(MenuTest, SpriteFramesGiveAnEmptyImageItemItsLooks) {
  SpriteFrame* normal = SpriteFrame::create(path("a.png"), Rect(0, 0, 40, 20));
  SpriteFrame* pressed = SpriteFrame::create(path("b.png"), Rect(0, 0, 40, 20));
  SpriteFrameCache::getInstance().addSpriteFrame(normal, "ok_normal.png");
  SpriteFrameCache::getInstance().addSpriteFrame(pressed, "ok_pressed.png");
  MenuItemImage* item = MenuItemImage::create();
  item->setNormalSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName("ok_normal.png"));
  item->setSelectedSpriteFrame(
      SpriteFrameCache::getInstance().getSpriteFrameByName("ok_pressed.png"));
  EXPECT_EQ(item->getContentSize(), Size(40, 20));
  EXPECT_EQ(item->getFrameName(), "ok_normal.png");
  item->selected();
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());

  MenuItemImage* named =
      MenuItemImage::createWithSpriteFrameNames("ok_normal.png", "ok_pressed.png");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->getSelectedImage()->getFrameName(), "ok_pressed.png");
  // item.png exists as a file but was not registered as a sprite frame, so the lookup by name
  // fails.
  EXPECT_EQ(MenuItemImage::createWithSpriteFrameNames("ok_normal.png", "item.png"), nullptr);
  EXPECT_TRUE(logged("sprite frame 'item.png' not found"));
}

class ToggleTest : public MenuTest {
 protected:
  MenuItemToggle* addToggle() {
    toggle_ = MenuItemToggle::createWithCallback(
        [this](Ref* sender) {
          // The index is read inside the callback, so the list shows whether the face had already
          // advanced by then. The sender is the toggle itself, not the face.
          seen_.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
        },
        MenuItemImage::create("a.png", ""), MenuItemImage::create("b.png", ""),
        MenuItemImage::create("c.png", ""), nullptr);
    EXPECT_NE(toggle_, nullptr);
    toggle_->setPosition(kItemAt);
    Menu* menu = Menu::create(toggle_, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene_->addChild(menu);
    return toggle_;
  }

  MenuItemToggle* toggle_ = nullptr;
  std::vector<unsigned> seen_;
};

TEST_F(ToggleTest, TapsAdvanceTheFaceAndWrapBeforeTheCallback) {
  addToggle();
  EXPECT_EQ(toggle_->getSelectedIndex(), 0u);
  EXPECT_EQ(toggle_->getFrameName(), "a.png");
  for (int i = 0; i < 4; ++i) tap(kOn);
  // From face 0 of three, four taps give 1, 2, then 0 by wrapping, then 1.
  EXPECT_EQ(seen_, (std::vector<unsigned>{1, 2, 0, 1}));
  EXPECT_EQ(toggle_->getFrameName(), "b.png");
  // Only the shown face is a child.
  ASSERT_EQ(toggle_->getChildrenCount(), 1u);
  EXPECT_EQ(toggle_->getChildren()[0], toggle_->getSelectedItem());
}

TEST_F(ToggleTest, SetSelectedIndexShowsTheFaceWithoutTheCallback) {
  addToggle();
  toggle_->setSelectedIndex(2);
  EXPECT_EQ(toggle_->getFrameName(), "c.png");
  // Valid indexes are 0 to 2. A bad one is logged and leaves the current face in place, so the
  // later tap goes from 2 to 0.
  toggle_->setSelectedIndex(3);  // out of range
  EXPECT_EQ(toggle_->getSelectedIndex(), 2u);
  EXPECT_TRUE(logged("no face 3"));
  EXPECT_TRUE(seen_.empty());
  tap(kOn);
  EXPECT_EQ(seen_, (std::vector<unsigned>{0}));
}

TEST_F(ToggleTest, DisabledToggleKeepsItsFace) {
  addToggle();
  toggle_->setSelectedIndex(1);
  toggle_->setEnabled(false);
  // Disabling reaches all the faces, including those not shown and so not children at the moment.
  for (MenuItem* face : toggle_->getSubItems()) EXPECT_FALSE(face->isEnabled());
  tap(kOn);
  EXPECT_EQ(toggle_->getSelectedIndex(), 1u);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(MenuTest, CallbackMayRemoveTheWholeMenu) {
  auto* item = MenuItemImage::create("item.png", "item_sel.png", [this](Ref*) {
    ++activations_;
    // The menu is still in the middle of handling this touch, so it and the item have to outlive
    // the call. After the step below, menu_ and item must not be used any more.
    menu_->removeFromParent();
  });
  item->setPosition(kItemAt);
  menu_ = Menu::createWithArray({item});
  menu_->setPosition(Vec2::ZERO);
  scene_->addChild(menu_);
  tap(kOn);
  director()->step(0);  // the menu goes away with the frame's pool
  tap(kOn);
  EXPECT_EQ(activations_, 1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace eng
