// One row of the friends screen: its cup badge, the gold toggle's faces and the requests
// they send, removing with its confirmation (down to the last friend), accepting, adding, and
// the deck viewer the look button opens.
#include "social/ItemFriend.h"

#include <gtest/gtest.h>

#include "FriendScreenFixture.h"
#include "eng/Input.h"
#include "menus/MenuKit.h"
#include "social/GroupFriend.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

// Drives single rows of the friends screen by touch and checks the request sent, the shared lists
// in global() and what the row then shows. userAnd() builds the expected body, a user id followed
// by shorts, for comparison with what bodyOf() returns. Where a row waits for the server, the test
// feeds the answer with answerWith() and lets answered() finish before it reads the new state.
// face() and tapGold() fetch row 0 on each call, so the friend under test has to come first.
class ItemFriendTest : public FriendScreenFixture {
 protected:
  static std::vector<uint8_t> userAnd(int32_t id, std::initializer_list<int16_t> more = {}) {
    std::vector<uint8_t> body;
    testsupport::LoopbackPeer::putInt(body, id);
    for (int16_t v : more) testsupport::LoopbackPeer::putShort(body, v);
    return body;
  }
  unsigned face() const { return row(0)->getGoldToggle()->getSelectedIndex(); }
  void tapGold() {
    ASSERT_TRUE(eng::input::tapNode(row(0)->getGoldToggle()));
    step();
  }
};

TEST_F(ItemFriendTest, TheCupBadgeGrowsEveryFiveHundredCupsFromOneToFive) {
  struct Case {
    int cups;
    const char* badge;
  };
  // The cases fit cups / 500 rounded down and held between 1 and 5: 0 gives 0, raised to 1; 999
  // gives 1; 1000 gives 2; 2499 gives 4; 90000 gives 180, cut to 5. The first badge therefore
  // covers 1000 cups, not 500.
  for (Case c : {Case{0, "xiao1.png"}, Case{499, "xiao1.png"}, Case{999, "xiao1.png"},
                 Case{1000, "xiao2.png"}, Case{1500, "xiao3.png"}, Case{2499, "xiao4.png"},
                 Case{2600, "xiao5.png"}, Case{90000, "xiao5.png"}}) {
    EXPECT_EQ(ItemFriend::cupBadge(c.cups), c.badge) << c.cups;
  }
  // The row shows it on the name frame with the name, level and cups.
  DataUser* user = addFriend(1, "小红", 2600);
  user->setLevel(7);
  open();
  eng::Sprite* frame = row(0)->getNameFrame();
  ASSERT_NE(eng::query::byFrame(frame, "xiao5.png"), nullptr);
  EXPECT_NE(eng::query::byText(frame, "小红"), nullptr);
  EXPECT_NE(eng::query::byText(frame, "2600"), nullptr);
  EXPECT_NE(eng::query::byText(frame, "7"), nullptr);
}

TEST_F(ItemFriendTest, TheGoldFaceFollowsTheTwoStates) {
  struct Case {
    int send, receive;
    unsigned face;
    bool enabled;
  };
  // A receive state of 1 decides first and gives face 1, whatever was sent. Otherwise the send
  // state decides: 0 gives face 0, and 1 gives face 2 with the toggle disabled.
  for (Case c : {Case{0, 0, 0, true}, Case{0, 2, 0, true}, Case{0, 1, 1, true}, Case{1, 1, 1, true},
                 Case{1, 0, 2, false}, Case{1, 2, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.send) + "/" + std::to_string(c.receive));
    // Leaves this case's friend as the only one, so that row(0) is the row being checked.
    global()->friendList.clear();
    addFriend(1, "A", 0, c.send, c.receive);
    open();
    EXPECT_EQ(face(), c.face);
    EXPECT_EQ(row(0)->getGoldToggle()->isEnabled(), c.enabled);
    screen_->removeFromParent();
  }
}

TEST_F(ItemFriendTest, CollectingThenSendingWalksTheFacesToDone) {
  addFriend(31, "A", 0, 0, 1);
  open();
  ASSERT_EQ(face(), 1u);

  // The first tap collects; the face stays until the answer.
  tapGold();
  // Collecting and sending share request 5011 and differ in the short after the id: 2 collects, 1
  // sends.
  EXPECT_EQ(bodyOf(5011), userAnd(31, {2}));
  EXPECT_EQ(face(), 1u);
  answerWith(in::RecvGold{{0}});
  ASSERT_TRUE(answered());
  EXPECT_EQ(global()->friendList[0]->getReceive(), 2);
  EXPECT_EQ(face(), 0u);
  EXPECT_NE(labelWith(MenuKit::text(40)), nullptr);

  // The second sends.
  tapGold();
  EXPECT_EQ(bodyOf(5011), userAnd(31, {1}));
  EXPECT_EQ(face(), 0u);
  // The same answer as for collecting, carrying only a code, so the state it changes depends on
  // which request went before: here send becomes 1, earlier receive became 2.
  answerWith(in::RecvGold{{0}});
  ASSERT_TRUE(answered());
  EXPECT_EQ(global()->friendList[0]->getSend(), 1);
  EXPECT_EQ(face(), 2u);
  EXPECT_NE(labelWith(MenuKit::text(41)), nullptr);

  // Nothing is left to do: the toggle takes no tap.
  EXPECT_FALSE(row(0)->getGoldToggle()->isEnabled());
  // The result of the tap is ignored on purpose; what counts is that no request follows.
  eng::input::tapNode(row(0)->getGoldToggle());
  EXPECT_FALSE(anyRequest());
}

TEST_F(ItemFriendTest, ARefusedGiftCountsAsDoneButIsNotCalledASuccess) {
  addFriend(31, "A");
  open();
  tapGold();
  bodyOf(5011);
  // Any gift not yet sent starts at face 0; code 4 still moves it to face 2, but the refusal's own
  // text appears in place of text 41.
  answerWith(in::RecvGold{{4}});
  ASSERT_TRUE(answered());
  EXPECT_EQ(face(), 2u);
  EXPECT_NE(labelWith("对方不是你的好友"), nullptr);
  EXPECT_EQ(labelWith(MenuKit::text(41)), nullptr);
}

TEST_F(ItemFriendTest, RemovingAsksFirstAndTheLastFriendLeavesAnEmptyList) {
  addFriend(31, "A");
  open();
  // Good only up to the confirming tap, which takes the row off the screen; the checks after it go
  // through screen_ and the list.
  ItemFriend* r = row(0);
  ASSERT_TRUE(eng::input::tapNode(r->getRemoveButton()));
  step();
  for (eng::Node* hidden : std::initializer_list<eng::Node*>{
           r->getNameFrame(), r->getLookButton(), r->getGoldToggle(), r->getRemoveButton()}) {
    EXPECT_FALSE(hidden->isVisible());
  }
  EXPECT_TRUE(r->getConfirmText()->isVisible());
  EXPECT_EQ(r->getConfirmText()->getFrameName(), "aa1.png");

  // Cancel brings the row back and sends nothing.
  ASSERT_TRUE(eng::input::tapNode(r->getCancelButton()));
  step();
  EXPECT_TRUE(r->getNameFrame()->isVisible());
  EXPECT_FALSE(r->getConfirmButton()->isVisible());
  EXPECT_FALSE(anyRequest());

  ASSERT_TRUE(eng::input::tapNode(r->getRemoveButton()));
  step();
  ASSERT_TRUE(eng::input::tapNode(r->getConfirmButton()));
  step();
  EXPECT_EQ(bodyOf(5013), userAnd(31));
  // No answer has been fed in at this point: the friend and the row go as soon as the request is
  // sent.
  EXPECT_TRUE(global()->friendList.empty());
  EXPECT_TRUE(screen_->rows().empty());
  // The list asks for 20 points; the container is never smaller than the view.
  EXPECT_EQ(screen_->getScroll()->getInnerContainerSize().height, 1317);
}

TEST_F(ItemFriendTest, AcceptingTakesTheRequestOffTheListAtOnce) {
  open();
  // Two requests, so the test can tell that only the accepted one goes and that 42 moves up to row
  // 0.
  for (int id : {41, 42}) {
    auto user = std::make_unique<DataUser>();
    user->setUserID(id);
    global()->waitingList.push_back(std::move(user));
  }
  // The list was filled after open(), so the rows have to be rebuilt from it before row(0) can be
  // a request.
  screen_->reloadScroll(LayerFriend::usersOf(FRIEND_WAITING), FRIEND_WAITING);
  ASSERT_TRUE(eng::input::tapNode(row(0)->getAddButton()));
  step();
  EXPECT_EQ(bodyOf(5007), userAnd(41));
  ASSERT_EQ(global()->waitingList.size(), 1u);
  EXPECT_EQ(global()->waitingList[0]->getUserID(), 42);
  ASSERT_EQ(screen_->rows().size(), 1u);
  EXPECT_EQ(row(0)->getUserID(), 42);
}

TEST_F(ItemFriendTest, AddingSendsTheRequestOnceAndSaysSo) {
  open();
  auto user = std::make_unique<DataUser>();
  user->setUserID(51);
  global()->findList.push_back(std::move(user));
  screen_->reloadScroll(LayerFriend::usersOf(FRIEND_FOUND), FRIEND_FOUND);
  ASSERT_TRUE(eng::input::tapNode(row(0)->getAddButton()));
  step();
  EXPECT_EQ(bodyOf(5003), userAnd(51));
  // The disabled button is what keeps a second tap from sending the request again.
  EXPECT_FALSE(row(0)->getAddButton()->isEnabled());
  eng::Node* said = labelWith(MenuKit::text(6));
  ASSERT_NE(said, nullptr);
  // The text hangs beside the row, on the same parent, and not inside it.
  EXPECT_EQ(said->getParent(), row(0)->getParent());
  EXPECT_EQ(ofType(running(), "LayerLoad"), nullptr) << "nobody waits for the answer";
}

TEST_F(ItemFriendTest, TheLookButtonOpensTheFriendsDeck) {
  addFriend(61, "A");
  open();
  ASSERT_TRUE(eng::input::tapNode(row(0)->getLookButton()));
  step();
  EXPECT_EQ(bodyOf(5015), userAnd(61));
  // The first group has two slates and the others none. The viewer starts on the first group,
  // hence the two slates expected below.
  answerWith(in::FriendPacket{.userId = 61, .groups = {{{{7, 0, 3}, {2, 1, 0}}, {}, {}}}});
  ASSERT_TRUE(answered());
  auto* viewer = dynamic_cast<GroupFriend*>(ofType(running(), "GroupFriend"));
  ASSERT_NE(viewer, nullptr);
  // The viewer belongs to the running scene, not to the row or the friends screen.
  EXPECT_EQ(viewer->getParent(), running());
  EXPECT_EQ(viewer->getLocalZOrder(), 20);
  EXPECT_EQ(viewer->getSlates().size(), 2u);
}

}  // namespace
