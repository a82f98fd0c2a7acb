// The activities pop-up against a loopback server: each tab asks for its activity and shows
// its page; the items' states decide what a touch does; claims send the item's number and
// mark it claimed once paid; refusals close the pop-up, or only the page, or (first recharge)
// leave it open and empty.
#include "shop/LayerActivity.h"

#include <gtest/gtest.h>

#include "MenuScreenFixture.h"
#include "eng/Input.h"
#include "shop/ChongBack.h"
#include "shop/ChongFirst.h"
#include "shop/LayerDaySign.h"
#include "shop/LayerLvLup.h"
#include "shop/VictoryBack.h"

namespace {

using testsupport::LoopbackPeer;

class LayerActivityTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    for (const char* atlas : {"Item/layerrecharge.plist", "Item/layerdraw.plist"}) {
      ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas));
    }
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
  }

  // Opens the pop-up; it asks for the sign-in at once.
  void open() {
    activity_ = LayerActivity::create();
    ASSERT_TRUE(activity_);
    scene_->addChild(activity_.get());
  }
  // The next 13001 must ask for `kind`; the server answers with these values (or refuses).
  void answerState(std::int16_t kind, const std::vector<std::int16_t>& values, int code = 0) {
    const std::vector<uint8_t> asked = request(13001);
    ASSERT_GE(asked.size(), 14u);
    EXPECT_EQ(Peer::shortAt(asked, 12), kind);
    std::vector<uint8_t> body = this->code(static_cast<std::int16_t>(code));
    if (code == 0) {
      Peer::putShort(body, kind);
      for (std::int16_t v : values) Peer::putShort(body, v);
    }
    answer(13002, body);
    ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  }
  // The next request must be the claim of (kind, item); answered with `code`.
  void answerClaim(std::int16_t kind, std::int16_t item, int code = 0) {
    const std::vector<uint8_t> asked = request(13003);
    ASSERT_GE(asked.size(), 16u);
    EXPECT_EQ(Peer::shortAt(asked, 12), kind);
    EXPECT_EQ(Peer::shortAt(asked, 14), item);
    answer(13004, this->code(static_cast<std::int16_t>(code)));
    ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  }
  // A tab as a player reaches it: the strip scrolled to the end it lies at.
  void tapTab(int tab) {
    if (tab >= 4) {
      activity_->getStrip()->jumpToRight();
    } else {
      activity_->getStrip()->jumpToLeft();
    }
    step();
    tap(activity_->getTabButton(tab));
  }
  void tap(eng::Node* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(eng::input::tapNode(node));
    step();
  }
  // Nothing was sent, and no waiting layer went up.
  void nothingSent() {
    EXPECT_TRUE(peer_.quietFor(0.1));
    EXPECT_EQ(waiting(), nullptr);
  }
  static eng::Node* waiting() { return ofType(running(), "LayerLoad"); }
  static bool shown(std::size_t entry) { return labelWith(global()->texts[entry]) != nullptr; }
  static void clearTexts() {
    for (std::size_t entry : {55u, 56u, 57u}) {
      while (eng::Label* label = labelWith(global()->texts[entry])) label->removeFromParent();
    }
  }
  template <class Page>
  Page* page() const {
    return dynamic_cast<Page*>(activity_->getPage());
  }

  eng::Scene* scene_ = nullptr;
  // Kept alive past its removal, to look at it.
  eng::RefPtr<LayerActivity> activity_;
};

TEST_F(LayerActivityTest, SignInDaysAnswerByTheirState) {
  open();
  answerState(2, {2, 1, 0, 0, 0, 0, 0, 0, 0});
  LayerDaySign* signIn = page<LayerDaySign>();
  ASSERT_NE(signIn, nullptr);
  EXPECT_EQ(activity_->getTab(), 1);
  EXPECT_NE(signIn->getDay(0)->getChildByName("activity_1_completed.png"), nullptr);
  EXPECT_NE(signIn->getDay(1)->getChildByName("activity_1_highlight.png"), nullptr);

  // A claimed day: text 56, nothing sent.
  tap(signIn->getDay(0));
  EXPECT_TRUE(shown(56));
  nothingSent();
  // A day not reached: text 55.
  tap(signIn->getDay(5));
  EXPECT_TRUE(shown(55));
  nothingSent();

  // The claimable day: its claim, then it shows claimed and a touch is 56 again.
  clearTexts();
  tap(signIn->getDay(1));
  answerClaim(2, 1);
  EXPECT_NE(signIn->getDay(1)->getChildByName("activity_1_completed.png"), nullptr);
  EXPECT_EQ(signIn->getDay(1)->getChildByName("activity_1_highlight.png"), nullptr);
  EXPECT_EQ(global()->activityValues[1], 2);
  tap(signIn->getDay(1));
  EXPECT_TRUE(shown(56));
  nothingSent();
}

TEST_F(LayerActivityTest, ARefusedClaimRemovesThePageOnlyWithText57) {
  open();
  answerState(2, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  tap(page<LayerDaySign>()->getDay(0));
  answerClaim(2, 0, 3);
  EXPECT_EQ(activity_->getPage(), nullptr);
  EXPECT_EQ(activity_->getParent(), static_cast<eng::Node*>(scene_));
  EXPECT_TRUE(shown(57));
}

TEST_F(LayerActivityTest, ARefusedStateClosesThePopUpExceptOnTheFirstRechargeTab) {
  open();
  answerState(2, {}, 1);
  EXPECT_EQ(activity_->getParent(), nullptr);
  EXPECT_TRUE(shown(57));

  clearTexts();
  open();
  answerState(2, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  tapTab(5);
  answerState(1, {}, 1);
  EXPECT_EQ(activity_->getParent(), static_cast<eng::Node*>(scene_));
  EXPECT_EQ(activity_->getPage(), nullptr);
  EXPECT_FALSE(shown(57));
}

TEST_F(LayerActivityTest, VictoryItemZeroSendsItemZeroWhoseStateIsValueOne) {
  open();
  answerState(2, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  tapTab(4);
  answerState(5, {3, 1, 0, 0, 0, 0, 0, 0});
  VictoryBack* victories = page<VictoryBack>();
  ASSERT_NE(victories, nullptr);
  EXPECT_EQ(victories->getCountLabel()->getString(), "3");
  tap(victories->getItem(1));
  EXPECT_TRUE(shown(55));
  nothingSent();
  tap(victories->getItem(0));
  answerClaim(5, 0);
  EXPECT_EQ(global()->activityValues[1], 2);
  EXPECT_NE(victories->getItem(0)->getChildByName("activity_1_completed.png"), nullptr);
  // The tab shown again sends nothing.
  tapTab(4);
  nothingSent();
}

TEST_F(LayerActivityTest, AColumnItemTakesTouchesOnlyWhileClaimable) {
  open();
  answerState(2, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  tapTab(2);
  answerState(3, {2, 1, 0, 0, 0, 0});
  LayerLvLup* levels = page<LayerLvLup>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->getClaimButton(0), nullptr);
  EXPECT_NE(levels->getItem(0)->getChildByName("activity_2_completed.png"), nullptr);
  EXPECT_EQ(levels->getClaimButton(2), nullptr);
  // A touch on an item not earned does nothing.
  tap(levels->getItem(2));
  nothingSent();
  tap(levels->getClaimButton(1));
  answerClaim(3, 1);
  EXPECT_EQ(levels->getClaimButton(1), nullptr);
  EXPECT_NE(levels->getItem(1)->getChildByName("activity_2_completed.png"), nullptr);
  // The values stay as they were.
  EXPECT_EQ(global()->activityValues[1], 1);
  tap(levels->getItem(1));
  nothingSent();

  // The rebate reads item k's state at value k + 1 and sends k.
  tapTab(3);
  answerState(4, {40, 1, 0, 0, 0, 0, 0, 0});
  ChongBack* rebate = page<ChongBack>();
  ASSERT_NE(rebate, nullptr);
  EXPECT_EQ(rebate->getScroll()->getInnerContainerSize().height, 7 * 218.0f);
  ASSERT_NE(rebate->getClaimButton(0), nullptr);
  EXPECT_EQ(rebate->getClaimButton(1), nullptr);
  tap(rebate->getClaimButton(0));
  answerClaim(4, 0);
  EXPECT_EQ(rebate->getClaimButton(0), nullptr);
}

TEST_F(LayerActivityTest, TheFirstRechargeShowsTheGrantedSlateInTheCardDisplay) {
  open();
  answerState(2, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  tapTab(5);
  answerState(1, {1});
  ChongFirst* first = page<ChongFirst>();
  ASSERT_NE(first, nullptr);
  tap(first->getClaim());
  request(13003);
  // The slate comes before the answer, as the server sends it.
  std::vector<uint8_t> slate = code(0);
  Peer::putShort(slate, 41);
  answer(2010, slate);
  answer(13004, code(0));
  ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  EXPECT_EQ(global()->activityValues[0], 2);
  ASSERT_EQ(global()->newSlates.size(), 1u);
  EXPECT_EQ(global()->newSlates[0].getSlateID(), 41);
  EXPECT_NE(ofType(running(), "LayerShow"), nullptr);
}

}  // namespace
