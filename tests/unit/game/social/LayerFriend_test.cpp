// The friends screen: its layout, the tabs and the requests they send, the search by name
// (an empty one sends nothing), the list rebuilt from each answer, and closing.
#include "social/LayerFriend.h"

#include <gtest/gtest.h>

#include "FriendScreenFixture.h"
#include "eng/Input.h"
#include "menus/MenuKit.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
using testsupport::LoopbackPeer;

// Taps and typed text drive a real friends screen, and each check looks at either what it shows or
// the bytes it sent. A round trip runs in a fixed order: the tap, bodyOf() for the request,
// answerWith() for the reply, and answered() before the rows are read. The dot and the find
// results live in global(), so tests set them by hand first and then see whether the screen
// cleared them.
class LayerFriendTest : public FriendScreenFixture {
 protected:
  // A failed ASSERT in this helper ends only the helper, and the calling test carries on with its
  // next line.
  void tapTab(int tag) {
    ASSERT_TRUE(eng::input::tapNode(screen_->getTab(tag)));
    step();
  }
  void typeName(const std::string& name) {
    ASSERT_TRUE(eng::input::tapNode(screen_->getNameBox()));
    eng::input::typeText(name);
    step();
  }
  // Keeps the order of rows(), so comparing the result checks the order of the rows as well as who
  // is in them.
  std::vector<int> rowIds() const {
    std::vector<int> ids;
    for (ItemFriend* r : screen_->rows()) ids.push_back(r->getUserID());
    return ids;
  }
};

TEST_F(LayerFriendTest, TheFriendListIsLaidOutUnderTheTabs) {
  addFriend(1, "A");
  addFriend(2, "B");
  addFriend(3, "C");
  open();
  eng::ui::ScrollView* scroll = screen_->getScroll();
  EXPECT_EQ(scroll->getContentSize(), eng::Size(821, 1317));
  EXPECT_EQ(scroll->getPosition(), eng::Vec2(130, 220));
  EXPECT_FALSE(scroll->isScrollBarEnabled());
  EXPECT_EQ(screen_->getFrame()->getFrameName(), "friendframe.png");

  struct Tab {
    int tag;
    float x;
    bool selected;
  };
  for (Tab t : {Tab{1, 0.23f, true}, Tab{2, 0.52f, false}, Tab{3, 0.8f, false}}) {
    eng::ui::RadioButton* tab = screen_->getTab(t.tag);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getTag(), t.tag);
    // Positions are fractions of a 1080 by 1920 screen: the first tab stands at about (248.4,
    // 1626.2).
    EXPECT_EQ(tab->getPosition(), eng::Vec2(t.x * 1080, 0.847f * 1920));
    EXPECT_EQ(tab->isSelected(), t.selected);
  }
  EXPECT_EQ(screen_->getCloseButton()->getPosition(), eng::Vec2(0.91f * 1080, 0.97f * 1920));
  EXPECT_FALSE(screen_->getFindButton()->isVisible());
  EXPECT_FALSE(screen_->getNameBox()->isVisible());
  EXPECT_EQ(screen_->getNameBox()->getMaxLength(), 12);

  // Three rows from the top, later rows under earlier ones.
  ASSERT_EQ(rowIds(), (std::vector<int>{1, 2, 3}));
  // Row heights count down from the top of the inner container, so each expected y starts from its
  // height and not from that of the visible part.
  const float top = scroll->getInnerContainerSize().height;
  for (int i = 0; i < 3; ++i) {
    ItemFriend* r = row(static_cast<size_t>(i));
    EXPECT_EQ(r->getType(), FRIEND_CURRENT);
    // Half the width of 821 plus 10 puts every row at x 420.5.
    EXPECT_FLOAT_EQ(r->getPosition().x, 821.0f / 2 + 10);
    EXPECT_FLOAT_EQ(r->getPosition().y,
                    top - 20 - r->getContentSize().height / 2 - i * LayerFriend::kRowHeight);
    // The order falls 3, 2, 1 down the list, so an earlier row is drawn over the one below it.
    EXPECT_EQ(r->getLocalZOrder(), 3 - i);
  }
}

TEST_F(LayerFriendTest, TheRequestsTabAsksForThemAndClearsTheDotEvenWhenThereAreNone) {
  open();
  // The dot is lit after the screen opens, so it can only be the tab that puts it out.
  global()->friendDot = true;
  tapTab(LayerFriend::kRequestsTab);
  EXPECT_FALSE(global()->friendDot);
  // The body is one four-byte integer with the low byte first: 2 here for the requests, and 1
  // further down for the friends.
  EXPECT_EQ(bodyOf(5005), (std::vector<uint8_t>{2, 0, 0, 0}));
  EXPECT_NE(ofType(running(), "LayerLoad"), nullptr);
  answerWith(in::LoadFriend{.kind = 2});
  ASSERT_TRUE(answered());
  EXPECT_TRUE(screen_->rows().empty());

  // With a request waiting: one row with its accept button.
  global()->friendDot = true;
  tapTab(LayerFriend::kFriendsTab);
  EXPECT_EQ(bodyOf(5005), (std::vector<uint8_t>{1, 0, 0, 0}));
  answerWith(in::LoadFriend{.kind = 1});
  ASSERT_TRUE(answered());
  EXPECT_TRUE(global()->friendDot) << "only the requests tab clears it";
  tapTab(LayerFriend::kRequestsTab);
  // The bytes were checked above, so this call only takes the request before the answer goes out.
  bodyOf(5005);
  answerWith(
      in::LoadFriend{.kind = 2, .friends = {wire::msg::FriendEntry{.userId = 8, .name = "W"}}});
  ASSERT_TRUE(answered());
  ASSERT_EQ(rowIds(), std::vector<int>{8});
  EXPECT_EQ(row(0)->getType(), FRIEND_WAITING);
  EXPECT_EQ(row(0)->getAddButton()->getFrameName(), "acceptfriend.png");
}

TEST_F(LayerFriendTest, TheFindTabShowsTheFieldAndAnEmptySearchSendsNothing) {
  addFriend(1, "A");
  open();
  // One friend row and one old search result are in place beforehand, so the empty lists below
  // prove that the tab clears both.
  global()->findList.push_back(std::make_unique<DataUser>());
  tapTab(LayerFriend::kFindTab);
  EXPECT_EQ(screen_->getFrame()->getFrameName(), "friendfind.png");
  EXPECT_TRUE(screen_->rows().empty());
  EXPECT_TRUE(global()->findList.empty());
  EXPECT_TRUE(screen_->getFindButton()->isVisible());
  EXPECT_TRUE(screen_->getNameBox()->isVisible());
  EXPECT_FALSE(anyRequest()) << "the find tab itself asks nothing";

  // The name box is still empty here. The tap lands on the button, yet neither a request nor a
  // waiting layer may follow.
  ASSERT_TRUE(eng::input::tapNode(screen_->getFindButton()));
  step();
  EXPECT_FALSE(anyRequest());
  EXPECT_EQ(ofType(running(), "LayerLoad"), nullptr);
}

TEST_F(LayerFriendTest, ASearchShowsTheOnePlayerFoundOrNothing) {
  open();
  tapTab(LayerFriend::kFindTab);
  // Fifteen letters go in and A to L stay. The request below must carry the same shortened name.
  typeName("ABCDEFGHIJKLMNO");
  EXPECT_EQ(screen_->getSearchText(), "ABCDEFGHIJKL") << "twelve characters at most";

  ASSERT_TRUE(eng::input::tapNode(screen_->getFindButton()));
  std::vector<uint8_t> name;
  LoopbackPeer::putString(name, "ABCDEFGHIJKL");
  EXPECT_EQ(bodyOf(5001), name);
  // Code 1 brings no player and leaves the list empty; code 0 below brings the single row.
  answerWith(in::FindFriend{.code = 1});
  ASSERT_TRUE(answered());
  EXPECT_TRUE(screen_->rows().empty());

  // Nothing is typed again: the name stays in the box after a failed search, so the second tap
  // sends a request too.
  ASSERT_TRUE(eng::input::tapNode(screen_->getFindButton()));
  bodyOf(5001);
  answerWith(in::FindFriend{.code = 0, .userId = 44, .exp = 0, .cups = 1600, .name = "Found"});
  ASSERT_TRUE(answered());
  ASSERT_EQ(rowIds(), std::vector<int>{44});
  EXPECT_EQ(row(0)->getType(), FRIEND_FOUND);
  EXPECT_EQ(row(0)->getAddButton()->getFrameName(), "addfriend.png");
}

TEST_F(LayerFriendTest, NothingUnderTheScreenCanBePressed) {
  open();
  // A button of the scene under the screen.
  bool pressed = false;
  eng::ui::Button* under =
      MenuKit::button("flook.png", "", eng::Vec2(540, 960), [&] { pressed = true; });
  ASSERT_NE(under, nullptr);
  scene_->addChild(under, -1);
  // The tap hits the exact centre of the button below, so only the screen above can keep the press
  // from reaching it.
  eng::input::tap(eng::Vec2(540, 960));
  step();
  EXPECT_FALSE(pressed);
}

TEST_F(LayerFriendTest, ClosingPlaysItsSoundAndShrinksTheScreenAway) {
  open();
  ASSERT_TRUE(eng::input::tapNode(screen_->getCloseButton()));
  step();
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/treasure.mp3"});
  // One step after the tap the screen is still there, because it leaves only when its animation
  // ends.
  EXPECT_NE(ofType(running(), "LayerFriend"), nullptr);
  // It grows to 1.1, shrinks to 0.7 and goes, a fifth of a second in all.
  eng::RefPtr<LayerFriend> keep(screen_);
  // The extra reference keeps the screen alive after it leaves the scene, so its parent and scale
  // can still be read. The starting values 0 and 2 lie outside the range from 0.7 to 1.1, so the
  // first sample replaces both.
  float largest = 0, smallest = 2;
  // The loop ends when the screen loses its parent, or after 20 frames if it never does. The scale
  // is read once a frame, so a frame has to land on each turning point for the two checks below to
  // hold.
  for (int frame = 0; frame < 20 && screen_->getParent(); ++frame) {
    step();
    largest = std::max(largest, screen_->getScale());
    smallest = std::min(smallest, screen_->getScale());
  }
  EXPECT_FLOAT_EQ(largest, 1.1f);
  EXPECT_FLOAT_EQ(smallest, 0.7f);
  EXPECT_EQ(ofType(running(), "LayerFriend"), nullptr);
}

}  // namespace
