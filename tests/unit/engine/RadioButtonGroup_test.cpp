/*
 * Tests that a group keeps its radio buttons to one selection, and which events it sends on the
 * way. The fixture builds three tabs in a scene and writes button and group events into one shared
 * log, so their order can be compared. The tests then select by tap and by code, remove buttons,
 * allow an empty selection, and clear the scene from inside a listener.
 */
#include "eng/ui/RadioButtonGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"

namespace eng {
namespace {

using ui::RadioButton;
using ui::RadioButtonGroup;

// Three 80 x 40 tabs in a row at y 500, centred at x 100, 200, 300.
Vec2 tabAt(int i) { return Vec2(100.0f + 100.0f * static_cast<float>(i), 500); }

class RadioButtonGroupTest : public WidgetSceneFixture {
 protected:
  // Each button gets its listener before it joins the group, so an event sent by the automatic
  // first selection would show up in the log. Tags are the index plus one, which keeps tag and
  // index apart in entries such as group:3@2.
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    writePng("tab_off.png", 80, 40);
    writePng("tab_on.png", 80, 40);
    group_ = RadioButtonGroup::create();
    scene_->addChild(group_);
    for (int i = 0; i < 3; ++i) {
      RadioButton* b = RadioButton::create("tab_off.png", "tab_on.png");
      ASSERT_NE(b, nullptr);
      b->setTag(i + 1);
      b->setPosition(tabAt(i));
      b->addEventListener([this](RadioButton* sender, RadioButton::EventType t) {
        log_.push_back(std::to_string(sender->getTag()) +
                       (t == RadioButton::EventType::SELECTED ? ":selected" : ":unselected"));
      });
      scene_->addChild(b);
      group_->addRadioButton(b);
      buttons_.push_back(b);
    }
    group_->addEventListener([this](RadioButton* b, int index, RadioButtonGroup::EventType) {
      log_.push_back("group:" + std::to_string(b->getTag()) + "@" + std::to_string(index));
    });
  }

  // Follows the order of creation, which stays the same when a button leaves the group.
  std::vector<bool> selection() const {
    std::vector<bool> out;
    for (RadioButton* b : buttons_) out.push_back(b->isSelected());
    return out;
  }
  // Empties the log as it returns it, so each check sees only the events since the one before.
  std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

  RadioButtonGroup* group_ = nullptr;
  std::vector<RadioButton*> buttons_;
  std::vector<std::string> log_;
};

TEST_F(RadioButtonGroupTest, FirstButtonStartsSelectedWithoutEvents) {
  EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(RadioButtonGroupTest, TapSelectsOneAndReportsInOrder) {
  tap(tabAt(2));
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
  // The old button reports first, then the new one, and the group last, when both buttons have
  // changed.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"1:unselected", "3:selected", "group:3@2"}));

  tap(tabAt(2));  // already selected: stays, says nothing
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(RadioButtonGroupTest, ProgrammaticSelection) {
  group_->setSelectedButton(1);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"1:unselected", "2:selected", "group:2@1"}));
  // Neither this call nor setSelected() on a button may send events; the empty log further down
  // covers both.
  group_->setSelectedButtonWithoutEvent(buttons_[2]);
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
  buttons_[0]->setSelected(true);  // a member keeps the group to one selection
  EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
  EXPECT_TRUE(takeLog().empty());

  // An index out of range is logged and leaves the selection as it was.
  group_->setSelectedButton(7);
  EXPECT_TRUE(logged("no radio button at index 7"));
  EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
  EXPECT_EQ(group_->getRadioButtonByIndex(-1), nullptr);
}

TEST_F(RadioButtonGroupTest, RemovingTheSelectedButtonSelectsTheFirstLeft) {
  RefPtr<RadioButton> first = buttons_[0];
  group_->removeRadioButton(first.get());
  EXPECT_EQ(first->getGroup(), nullptr);
  EXPECT_EQ(group_->getNumberOfRadioButtons(), 2);
  // The indices have moved up: 0 now means the second tab, which took over the selection.
  EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
  EXPECT_TRUE(buttons_[1]->isSelected());
  EXPECT_TRUE(first->isSelected());  // it keeps its own state

  RadioButtonGroup* other = RadioButtonGroup::create();
  // A button must leave its group before it can join another, so this call adds nothing.
  other->addRadioButton(buttons_[2]);  // still in the first group
  EXPECT_TRUE(logged("already in another group"));
  EXPECT_EQ(other->getNumberOfRadioButtons(), 0);
}

TEST_F(RadioButtonGroupTest, GroupThatAllowsNoSelectionStartsEmpty) {
  RadioButtonGroup* group = RadioButtonGroup::create();
  group->setAllowedNoSelection(true);
  RadioButton* b = RadioButton::create("tab_off.png", "tab_on.png");
  group->addRadioButton(b);
  // Here -1 means that no button is selected; joining such a group doesn't select the first
  // button.
  EXPECT_EQ(group->getSelectedButtonIndex(), -1);
  EXPECT_FALSE(b->isSelected());
}

TEST_F(RadioButtonGroupTest, ListenerMayRebuildTheScreen) {
  // The listener removes the group and all the buttons while the tap on one of them is still being
  // handled. After that the fixture's pointers may dangle, so the test touches only the scene, and
  // the second tap lands where no button is left.
  group_->addEventListener(
      [this](RadioButton*, int, RadioButtonGroup::EventType) { scene_->removeAllChildren(); });
  tap(tabAt(1));
  director()->step(0);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  tap(tabAt(1));
}

}  // namespace
}  // namespace eng
