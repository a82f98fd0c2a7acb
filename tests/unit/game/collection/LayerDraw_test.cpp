// The card draw against a loopback server: each button's requirement (one short of it refuses
// with its text and sends nothing, meeting it sends the draw kind), the press layer, the card
// display waiting for both the answer and the summoning, and the ticket counts following
// their events.
#include "collection/LayerDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "collection/LayerShow.h"
#include "wire/messages/Reward.h"

namespace {

namespace in = wire::msg::in;

// The summoning: 13 frames of 0.05 s, then the circle's 20 frames of 0.1 s.
constexpr int kSummoningFrames = 159;

class LayerDrawTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The summoning's cover is a frame of the deck book's atlas.
    for (const char* atlas : {"Item/layerdraw.plist", "Item/layerbook2.plist"}) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas));
    }
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
    }
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
    open();
  }
  void open() {
    draw_ = LayerDraw::createLayerDraw();
    ASSERT_NE(draw_, nullptr);
    scene_->addChild(draw_);
    step();
  }
  void tapButton(const char* name) {
    ASSERT_TRUE(eng::input::tapNode(eng::query::byName(draw_, name))) << name;
  }
  // The draw kind of the 7001 that arrives next.
  int drawRequested() {
    std::vector<uint8_t> packet = request(7001);
    if (packet.size() < 14) return -1;
    return static_cast<int16_t>(packet[12] | packet[13] << 8);
  }
  bool nothingSent() { return !peer_.readPacket(0.05); }
  // The answer's body: what follows its message number.
  void answerDraw(const in::DrawCard& draw) {
    const received::Bytes bytes = received::bytesOf(draw);
    answer(in::DrawCard::kNumber, std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
  }
  static LayerShow* shown() { return dynamic_cast<LayerShow*>(ofType(running(), "LayerShow")); }
  static std::vector<int> ids(const std::vector<DataSlate>& list) {
    std::vector<int> out;
    for (const DataSlate& s : list) out.push_back(s.getSlateID());
    return out;
  }
  void setCounts(int ran, int yin, int jin, int gold, int diamonds) {
    DataUser& u = *global()->selfUser;
    u.setRanCount(ran);
    u.setYinCount(yin);
    u.setJinCount(jin);
    u.setGold(gold);
    u.setDiamond(diamonds);
  }

  eng::Scene* scene_ = nullptr;
  LayerDraw* draw_ = nullptr;
};

TEST_F(LayerDrawTest, EachButtonRefusesOneShortOfItsRequirementAndSendsItsKindAtIt) {
  struct Case {
    const char* button;
    void (DataUser::*set)(int);
    int required;
    int kind;
    int mode;
    size_t refusal;  // text-table entry
  };
  const Case cases[] = {
      {"drawRan", &DataUser::setRanCount, 1, 5, 1, 46},
      {"drawYin", &DataUser::setYinCount, 1, 6, 2, 46},
      {"drawJin", &DataUser::setJinCount, 1, 7, 3, 46},
      {"drawGoldOne", &DataUser::setGold, 100, 1, 4, 47},
      {"drawDiamondOne", &DataUser::setDiamond, 50, 2, 4, 48},
      {"drawGoldTen", &DataUser::setGold, 1000, 3, 5, 47},
      {"drawDiamondTen", &DataUser::setDiamond, 1000, 4, 5, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    setCounts(0, 0, 0, 0, 0);
    (global()->selfUser.get()->*c.set)(c.required - 1);
    tapButton(c.button);
    eng::Label* refusal = labelWith(global()->texts[c.refusal]);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->getPosition(), eng::Vec2(540, 0.75f * 1920));
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(draw_->drawMode, 0);
    EXPECT_EQ(draw_->getSwallow(), nullptr);
    steps(70);  // the text rises and goes
    EXPECT_EQ(labelWith(global()->texts[c.refusal]), nullptr);

    (global()->selfUser.get()->*c.set)(c.required);
    tapButton(c.button);
    EXPECT_EQ(drawRequested(), c.kind);
    EXPECT_EQ(draw_->drawMode, c.mode);
    ASSERT_NE(draw_->getSwallow(), nullptr);
    // The first picture of the mode's summoning plays.
    EXPECT_NE(eng::query::byFrame(draw_, "draw/" + std::to_string(c.mode) + "_1.png"), nullptr);
    answerDraw(in::DrawCard{.cardIndexes = {9}});
    ASSERT_TRUE(stepUntil([] { return shown() != nullptr; }));
    eng::input::tapNode(shown()->getCloseButton());
    step();
    ASSERT_EQ(shown(), nullptr);
  }
}

TEST_F(LayerDrawTest, TheCardDisplayWaitsForTheAnswerAndTheSummoningWhicheverComesLast) {
  setCounts(3, 0, 0, 5000, 0);
  // The answer arrives at once: the display waits for the summoning.
  tapButton("drawGoldOne");
  EXPECT_EQ(drawRequested(), 1);
  answerDraw(in::DrawCard{.cardIndexes = {9}});
  ASSERT_TRUE(stepUntil([this] { return client()->hasResponse; }));
  EXPECT_EQ(ids(global()->newSlates), (std::vector<int>{9}));
  int summoning = 0;
  for (; draw_->getSwallow() != nullptr && summoning < kSummoningFrames; ++summoning) {
    ASSERT_EQ(shown(), nullptr) << summoning;
    step();
  }
  EXPECT_GT(summoning, kSummoningFrames / 2) << "the answer came late";
  steps(2);
  ASSERT_NE(shown(), nullptr);
  EXPECT_FALSE(client()->hasResponse);
  EXPECT_FALSE(draw_->animationDone);
  eng::input::tapNode(shown()->getCloseButton());
  step();

  // The summoning ends first: the display waits for the answer.
  tapButton("drawRan");
  EXPECT_EQ(drawRequested(), 5);
  steps(kSummoningFrames + 60);
  EXPECT_TRUE(draw_->animationDone);
  EXPECT_EQ(draw_->drawMode, 0);
  EXPECT_EQ(shown(), nullptr);
  answerDraw(in::DrawCard{.cardIndexes = {5, 11, 11}});
  ASSERT_TRUE(stepUntil([] { return shown() != nullptr; }, 2));
  EXPECT_EQ(ids(global()->newSlates), (std::vector<int>{5, 11, 11}));
  eng::input::tapNode(shown()->getCloseButton());
  step();

  // A refused draw opens the display on its error text.
  tapButton("drawRan");
  EXPECT_EQ(drawRequested(), 5);
  answerDraw(in::DrawCard{.code = 2});
  ASSERT_TRUE(stepUntil([] { return shown() != nullptr; }));
  EXPECT_NE(labelWith("信息错误"), nullptr);
}

TEST_F(LayerDrawTest, WhatAnEarlierDrawLeftBehindDoesNotOpenTheDisplayEarly) {
  setCounts(0, 0, 0, 200, 0);
  client()->hasResponse = true;  // raised by some earlier answer nobody waited for
  tapButton("drawGoldOne");
  EXPECT_EQ(drawRequested(), 1);
  steps(kSummoningFrames + 30);
  EXPECT_EQ(shown(), nullptr);

  // That draw's answer never comes (lost with its connection): the next draw's answer still
  // waits for the next summoning.
  tapButton("drawGoldOne");
  EXPECT_EQ(drawRequested(), 1);
  answerDraw(in::DrawCard{.cardIndexes = {9}});
  ASSERT_TRUE(stepUntil([this] { return client()->hasResponse; }));
  EXPECT_EQ(shown(), nullptr);
  EXPECT_NE(draw_->getSwallow(), nullptr);
  ASSERT_TRUE(stepUntil([] { return shown() != nullptr; }));
  EXPECT_EQ(draw_->getSwallow(), nullptr);
}

TEST_F(LayerDrawTest, AHeldButtonAndTheSummoningLetNoTouchThrough) {
  setCounts(1, 0, 0, 5000, 0);
  eng::ui::Button* ticket = draw_->getButton(1);
  draw_->buttonsCallBack(ticket, eng::ui::Widget::TouchEventType::BEGAN);
  ASSERT_NE(draw_->getPressLayer(), nullptr);
  EXPECT_EQ(draw_->getPressLayer()->getLocalZOrder(), 7);
  const std::vector<std::string> played = playedPaths();
  EXPECT_NE(std::find(played.begin(), played.end(), "audio/7.mp3"), played.end());
  draw_->buttonsCallBack(ticket, eng::ui::Widget::TouchEventType::CANCELED);
  EXPECT_EQ(draw_->getPressLayer(), nullptr);
  EXPECT_TRUE(nothingSent());

  // While the summoning plays, another button is not reached.
  tapButton("drawRan");
  EXPECT_EQ(drawRequested(), 5);
  tapButton("drawGoldTen");
  EXPECT_TRUE(nothingSent());
  EXPECT_EQ(draw_->drawMode, 1);
}

TEST_F(LayerDrawTest, TicketCountsFollowTheirEventsWhileTheScreenIsOpen) {
  draw_->removeFromParent();
  setCounts(3, 1, 0, 0, 0);
  open();
  EXPECT_EQ(draw_->getTicketLabel(0)->getString(), "3");
  EXPECT_EQ(draw_->getTicketLabel(1)->getString(), "1");
  EXPECT_EQ(draw_->getTicketLabel(2)->getString(), "0");
  global()->changeMoney(5, 2);
  global()->changeMoney(4, 6);
  global()->changeMoney(3, 4);
  EXPECT_EQ(draw_->getTicketLabel(0)->getString(), "2");
  EXPECT_EQ(draw_->getTicketLabel(1)->getString(), "6");
  EXPECT_EQ(draw_->getTicketLabel(2)->getString(), "4");

  // Gone, the screen hears nothing more.
  draw_->removeFromParent();
  draw_ = nullptr;
  steps(2);
  global()->changeMoney(5, 9);
  global()->changeMoney(4, 9);
  global()->changeMoney(3, 9);
  step();
}

TEST_F(LayerDrawTest, TheHelpPictureShowsAndTheNextTouchHidesIt) {
  ASSERT_FALSE(draw_->getHelpPicture()->isVisible());
  tapButton("drawHelp");
  EXPECT_TRUE(draw_->getHelpPicture()->isVisible());
  // A touch on a draw button only hides the help.
  setCounts(0, 0, 0, 100, 0);
  tapButton("drawGoldOne");
  EXPECT_FALSE(draw_->getHelpPicture()->isVisible());
  EXPECT_TRUE(nothingSent());
}

}  // namespace
