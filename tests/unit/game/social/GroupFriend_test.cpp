// The deck viewer: the 4 x 9 board, a group's slates on their blocks, switching groups with
// the buttons beside the board, a single deck with one button, and closing.
#include "social/GroupFriend.h"

#include <gtest/gtest.h>

#include "FriendScreenFixture.h"
#include "battle/ItemBlock.h"
#include "eng/Input.h"
#include "menus/MenuKit.h"

namespace {

// Builds deck viewers from hand-made groups and checks the nodes they put on the screen. slate()
// places a copy of a known slate on a cell, and show() passes the groups to the viewer's factory,
// adds the result to the scene and runs a frame before a test looks at it. Groups are listed from
// index 0, as are the buttons, but getShownGroup() and loadSlate() count from 1.
class GroupFriendTest : public FriendScreenFixture {
 protected:
  static DataSlate slate(int id, int row, int column) {
    // A copy, so that setting the cell leaves the shared entry as it was; the id must be one
    // getSlateById() knows.
    DataSlate s = *global()->getSlateById(id);
    s.setPosRow(row);
    s.setPosColumn(column);
    return s;
  }
  GroupFriend* show(std::vector<std::vector<DataSlate>> groups) {
    GroupFriend* viewer = GroupFriend::createWithGroups(std::move(groups));
    if (viewer) scene_->addChild(viewer, 20);
    step();
    return viewer;
  }
};

TEST_F(GroupFriendTest, TheBoardIsACheckerboardOfFourRowsOfNine) {
  GroupFriend* viewer = show({{}, {}, {}});
  ASSERT_NE(viewer, nullptr);
  std::vector<eng::Node*> blocks = eng::query::findAll(
      viewer, [](const eng::Node* n) { return dynamic_cast<const ItemBlock*>(n) != nullptr; });
  ASSERT_EQ(blocks.size(), 36u);
  for (eng::Node* node : blocks) {
    auto* block = static_cast<ItemBlock*>(node);
    const int r = block->getRow(), c = block->getColumn();
    // Cell (1, 2), for example, belongs at (200 + 200, 782 + 100) = (400, 882), and its odd sum 3
    // gives map_2.png.
    EXPECT_EQ(block->getPosition(), eng::Vec2(200 + 100 * c, 782 + 100 * r));
    EXPECT_EQ(block->getFrameName(), (r + c) % 2 == 0 ? "map_1.png" : "map_2.png");
    EXPECT_GT(block->getOpacity(), 0) << "the viewer's blocks are its board";
  }
  EXPECT_NE(eng::query::byFrame(viewer, "groupfriend.png"), nullptr);
}

TEST_F(GroupFriendTest, EachGroupButtonShowsItsGroupOnItsBlocks) {
  GroupFriend* viewer = show({{slate(1, 0, 0), slate(32, 1, 2)}, {slate(22, 3, 7)}, {}});
  ASSERT_NE(viewer, nullptr);
  ASSERT_EQ(viewer->getGroupButtons()->getNumberOfRadioButtons(), 3);
  EXPECT_EQ(viewer->getGroupButtons()->getSelectedButtonIndex(), 0);
  // The gaps are 135 and 130, so the heights are listed instead of computed from a step.
  const float ys[] = {1060, 925, 795};
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(viewer->getGroupButtons()->getRadioButtonByIndex(g)->getPosition(),
              eng::Vec2(68, ys[g]));
  }
  EXPECT_EQ(viewer->getShownGroup(), 1);
  ASSERT_EQ(viewer->getSlates().size(), 2u);
  EXPECT_EQ(viewer->getSlates()[0]->getPosition(), GroupFriend::blockPosition(0, 0));
  EXPECT_EQ(viewer->getSlates()[1]->getPosition(), GroupFriend::blockPosition(1, 2));

  ASSERT_TRUE(eng::input::tapNode(viewer->getGroupButtons()->getRadioButtonByIndex(1)));
  step();
  EXPECT_EQ(viewer->getShownGroup(), 2);
  ASSERT_EQ(viewer->getSlates().size(), 1u);
  EXPECT_EQ(viewer->getSlates()[0]->getPosition(), GroupFriend::blockPosition(3, 7));
  // Counts the nodes in the tree as well, since getSlates() alone would not reveal slates of group
  // 1 left on the board.
  EXPECT_EQ(
      eng::query::findAll(
          viewer, [](const eng::Node* n) { return dynamic_cast<const ItemSlate*>(n) != nullptr; })
          .size(),
      1u)
      << "the slates of group 1 went";

  ASSERT_TRUE(eng::input::tapNode(viewer->getGroupButtons()->getRadioButtonByIndex(2)));
  step();
  EXPECT_TRUE(viewer->getSlates().empty());
}

TEST_F(GroupFriendTest, OneDeckGetsOneButtonAndAFriendHisThree) {
  GroupFriend* single = show({{slate(1, 0, 0)}});
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->getGroupButtons()->getNumberOfRadioButtons(), 1);
  EXPECT_EQ(single->getSlates().size(), 1u);
  // No groups at all, or no user, gives null, whereas three empty groups make a valid viewer.
  EXPECT_EQ(GroupFriend::createWithGroups({}), nullptr);
  EXPECT_EQ(GroupFriend::createGroupFriend(nullptr), nullptr);

  DataUser user;
  // Only the third group is filled: all three buttons must still be there, and loadSlate(3) must
  // read index 2.
  user.groups[2] = {slate(1, 0, 0)};
  GroupFriend* three = GroupFriend::createGroupFriend(&user);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->getGroupButtons()->getNumberOfRadioButtons(), 3);
  three->loadSlate(3);
  EXPECT_EQ(three->getSlates().size(), 1u);
}

TEST_F(GroupFriendTest, TheViewerIsModalAndItsCloseButtonRemovesIt) {
  bool pressed = false;
  eng::ui::Button* under =
      MenuKit::button("flook.png", "", eng::Vec2(540, 300), [&] { pressed = true; });
  ASSERT_NE(under, nullptr);
  scene_->addChild(under);
  GroupFriend* viewer = show({{}, {}, {}});
  ASSERT_NE(viewer, nullptr);
  eng::input::tap(eng::Vec2(540, 300));
  step();
  EXPECT_FALSE(pressed);

  eng::Node* close = eng::query::byFrame(viewer, "fclose1.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->getPosition(), eng::Vec2(1033, 1182));
  ASSERT_TRUE(eng::input::tapNode(close));
  step();
  // Looked up by type, because the viewer pointer may no longer be valid after the removal.
  EXPECT_EQ(ofType(running(), "GroupFriend"), nullptr);
}

}  // namespace
