// The chest area against a loopback server: what the counters offer, the slots' looks and
// their taps (start the unlock, open at once for diamonds, open an unlocked chest), the
// refusals that send nothing, and the opening through to the card display and back.
#include "collection/LayerTreasure.h"

#include <gtest/gtest.h>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "collection/ItemBox.h"
#include "eng/Clock.h"
#include "eng/SpriteFrame.h"
#include "ui/LayerLoad.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace {

namespace in = wire::msg::in;

// The clock is set to this moment, so unlock ends can be given as offsets from it.
constexpr std::int32_t kNow = 1'800'000'000;

// Plays both sides of the chest area: build() dispatches a chest state and creates the area from
// it, a test taps its nodes, and request() and answerWith() act as the server. An answer replaces
// the area, so nodes must be looked up again through area(), named() and slot() after it; area_
// keeps pointing at the first one.
class LayerTreasureTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
    }
    eng::Clock::set(kNow);
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
  }
  void TearDown() override {
    eng::Clock::reset();
    MenuScreenFixture::TearDown();
  }

  // The chest state as the server sends it (unlock ends relative to now).
  static in::Treasure chests(int small, int gold, std::array<std::pair<int, int>, 3> slots) {
    in::Treasure state;
    state.smallProgress = static_cast<std::int16_t>(small);
    state.goldProgress = static_cast<std::int16_t>(gold);
    for (size_t i = 0; i < 3; ++i) {
      state.slots[i].type = static_cast<std::int16_t>(slots[i].first);
      // Zero stays zero and stands for a chest whose unlock has not been started. Other offsets
      // count from kNow: 1800 ends in half an hour, -600 ended ten minutes ago. An end at exactly
      // kNow cannot be written this way.
      state.slots[i].unlockEnd = slots[i].second == 0 ? 0 : kNow + slots[i].second;
    }
    return state;
  }
  void build(const in::Treasure& state) {
    received::dispatch(state);
    // Clears any response flag left by the dispatch, so the new area does not take the starting
    // state for an answer to a request of its own.
    client()->hasResponse = false;
    area_ = LayerTreasure::createLayerTreasure();
    ASSERT_NE(area_, nullptr);
    scene_->addChild(area_);
    step();
  }
  // The chest area on the scene now (it is rebuilt after each answer).
  LayerTreasure* area() { return static_cast<LayerTreasure*>(ofType(running(), "LayerTreasure")); }
  eng::Node* named(const std::string& name) { return eng::query::byName(running(), name); }
  // Slots count from 1 here but from 0 in the chest state: slot(1) shows boxList[0]. The result is
  // null when the slot holds no chest.
  ItemBox* slot(int n) { return dynamic_cast<ItemBox*>(named("chestSlot" + std::to_string(n))); }
  size_t lights(const char* frame) {
    return eng::query::findAll(area(),
                               [frame](const eng::Node* n) {
                                 return n->getName() == "chestLight" && n->getFrameName() == frame;
                               })
        .size();
  }
  // A missing node gives false, so the caller's ASSERT_TRUE fails instead of the test crashing.
  bool tap(eng::Node* node) { return node && eng::input::tapNode(node); }
  // Answers the last request with the chest state under its number.
  template <typename A>
  void answerWith(const in::Treasure& state) {
    A answer;
    // Copies only the chest part that the answer types have in common; the answer's own fields
    // keep their defaults.
    static_cast<wire::msg::ChestState&>(answer) = state;
    push(answer);
  }
  static std::vector<uint8_t> body(const received::Bytes& packet) {
    // Drops the first four bytes, since Peer::packet() is given the number and the body
    // separately. The packet must be at least that long.
    return std::vector<uint8_t>(packet.begin() + 4, packet.end());
  }
  template <wire::msg::Message M>
  void push(const M& message) {
    ASSERT_TRUE(peer_.write(Peer::packet(M::kNumber, body(received::bytesOf(message)))));
  }
  bool nothingSent() { return !peer_.readPacket(0.05); }

  eng::Scene* scene_ = nullptr;
  LayerTreasure* area_ = nullptr;
};

TEST_F(LayerTreasureTest, TheCountersOfferTheKindsTheyHaveReached) {
  struct Case {
    int small, gold;
    bool copper, silver, goldChest;
    size_t first, later, goldLights;
  };
  // Up to five battles light the first kind of lamp and the rest the second, so 7 battles give 5
  // and 2. Wins use the first kind too, so 8 battles and 3 wins show 5 + 3 of it and 3 of the
  // other. Copper is offered from 5 battles, silver at 8, gold at 3 wins.
  for (Case c : {Case{4, 2, false, false, false, 4, 0, 2}, Case{5, 0, true, false, false, 5, 0, 0},
                 Case{6, 0, true, false, false, 5, 1, 0}, Case{7, 0, true, false, false, 5, 2, 0},
                 Case{8, 3, true, true, true, 5, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << c.small << " battles, " << c.gold << " wins");
    // named() searches the whole scene, so the area of the case before must be gone or its claim
    // buttons would be found.
    if (area()) area()->removeFromParent();
    build(chests(c.small, c.gold, {}));
    EXPECT_EQ(named("chestClaim1") != nullptr, c.copper);
    EXPECT_EQ(named("chestClaim2") != nullptr, c.silver);
    EXPECT_EQ(named("chestClaim3") != nullptr, c.goldChest);
    EXPECT_EQ(lights("light1.png"), c.first + c.goldLights);
    EXPECT_EQ(lights("light2.png"), c.later);
  }
}

TEST_F(LayerTreasureTest, AClaimIsSentAndTheAreaShowsTheChestTheAnswerHolds) {
  build(chests(5, 0, {}));
  ASSERT_TRUE(tap(named("chestClaim1")));
  std::vector<uint8_t> sent = request(10003);
  EXPECT_EQ(Peer::shortAt(sent, 12), 1);
  // The answer sets the battle count back from 5 to 0, so the claim button has to disappear as the
  // chest comes into the first slot.
  answerWith<in::TreasureGetBox>(chests(0, 0, {{{1, 0}, {0, 0}, {0, 0}}}));
  ASSERT_TRUE(stepUntil([&] { return slot(1) != nullptr; }));
  EXPECT_EQ(named("chestClaim1"), nullptr);
  EXPECT_EQ(slot(1)->getFrameName(), "treasure_large_1.png");
}

TEST_F(LayerTreasureTest, NoClaimIsSentWhenEverySlotHoldsAChest) {
  // These counters offer all three kinds, so the full slots are what holds the claim back.
  build(chests(8, 3, {{{1, 0}, {2, 0}, {3, 0}}}));
  ASSERT_TRUE(tap(named("chestClaim2")));
  step();
  EXPECT_NE(labelWith(global()->texts.at(44)), nullptr);
  EXPECT_TRUE(nothingSent());
}

TEST_F(LayerTreasureTest, ALockedChestOffersItsUnlockUnlessAnotherChestIsActive) {
  build(chests(0, 0, {{{1, 0}, {2, 0}, {0, 0}}}));
  ASSERT_TRUE(tap(slot(2)));
  ASSERT_TRUE(slot(2)->getOpenButton()->isVisible());
  ASSERT_TRUE(tap(slot(2)->getOpenButton()));
  std::vector<uint8_t> sent = request(10005);
  EXPECT_EQ(Peer::shortAt(sent, 12), 2);
  answerWith<in::TreasureOpenBox>(chests(0, 0, {{{1, 0}, {2, 1800}, {0, 0}}}));
  ASSERT_TRUE(stepUntil([&] { return slot(2) && slot(2)->getTimer(); }));
  steps(2);
  // A few frames have passed, so slightly less than 1800 s is left. The minutes are cut off, not
  // rounded: 29, not 30.
  EXPECT_EQ(slot(2)->getTimer()->getLabel()->getString(), "0 : 29");
  // The result is false while a chest is unlocking, and it is in this state that the copper chest
  // is refused below.
  EXPECT_FALSE(global()->checkBoxActive());

  // The copper chest cannot start while the silver one unlocks.
  ASSERT_TRUE(tap(slot(1)));
  ASSERT_TRUE(tap(slot(1)->getOpenButton()));
  step();
  EXPECT_NE(labelWith("有宝箱正在解锁中"), nullptr);
  EXPECT_TRUE(nothingSent());
}

TEST_F(LayerTreasureTest, AnUnlockingChestCostsDiamondsByTheMinuteLeft) {
  struct Case {
    float seconds;
    int cost;
  };
  // One diamond for each full 100 seconds left: 99 s cost nothing, 100 s cost 1, and three hours
  // are 10800 s, so 108. Time already run out costs 0, not a negative sum.
  for (Case c : {Case{99, 0}, Case{100, 1}, Case{3 * 3600, 108}, Case{-1, 0}}) {
    EXPECT_EQ(ItemBox::costFor(c.seconds), c.cost) << c.seconds;
  }
  build(chests(0, 0, {{{3, 3 * 3600}, {0, 0}, {0, 0}}}));
  ASSERT_TRUE(tap(slot(1)));
  ItemBox* box = slot(1);
  ASSERT_TRUE(box->getDiamondButton()->isVisible());
  // Just under 10800 s remain, and the last hundred is no longer full.
  EXPECT_EQ(box->getCost(), 107);  // a frame has passed
  auto* label = dynamic_cast<eng::Label*>(box->getDiamondButton()->getChildByName("cost"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "107");

  // One diamond short: nothing sent. Exactly the cost: the opening.
  global()->selfUser->setDiamond(106);
  ASSERT_TRUE(tap(box->getDiamondButton()));
  step();
  EXPECT_NE(labelWith("钻石不够"), nullptr);
  EXPECT_TRUE(nothingSent());
  global()->selfUser->setDiamond(107);
  ASSERT_TRUE(tap(box));
  ASSERT_TRUE(tap(box->getDiamondButton()));
  std::vector<uint8_t> sent = request(10009);
  EXPECT_EQ(Peer::shortAt(sent, 12), 1);
  // The request carries the slot and then the price. The chest is of type 3 in slot 1, so the 1
  // before it is the slot and not the type.
  EXPECT_EQ(Peer::shortAt(sent, 14), 107);
  EXPECT_NE(named("effect"), nullptr) << "the opening animation";
}

TEST_F(LayerTreasureTest, AChestUnlockedWhileTheGameWasClosedOpensIntoTheCardDisplay) {
  build(chests(0, 0, {{{0, 0}, {2, -600}, {0, 0}}}));
  ItemBox* box = slot(2);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(eng::query::byFrame(box, "treasure_2_light.png"), nullptr);
  EXPECT_NE(eng::query::byFrame(box, "yijiesuo.png"), nullptr);
  EXPECT_FALSE(global()->checkBoxActive());

  ASSERT_TRUE(tap(box));
  std::vector<uint8_t> sent = request(10007);
  EXPECT_EQ(Peer::shortAt(sent, 12), 2);
  ASSERT_NE(named("effect"), nullptr);
  // The state, then the slate the chest held.
  answerWith<in::TreasureTimeUp>(chests(0, 0, {}));
  push(in::AddNewCard{.code = 0, .slateId = 12});
  ASSERT_TRUE(stepUntil([] { return ofType(running(), "LayerShow") != nullptr; }));
  EXPECT_EQ(named("effect"), nullptr);
  ASSERT_EQ(global()->newSlates.size(), 1u);
  EXPECT_EQ(global()->newSlates[0].getSlateID(), 12);

  // Closing asks for the chests again and the area is rebuilt from them.
  ASSERT_TRUE(tap(named("showClose")));
  request(10001);
  answerWith<in::Treasure>(chests(1, 0, {}));
  // The area before had both counters at 0, so a single light proves that the new one has been
  // built from this answer.
  ASSERT_TRUE(stepUntil([&] { return lights("light1.png") == 1; }));
  EXPECT_EQ(slot(2), nullptr);
  EXPECT_EQ(ofType(running(), "LayerLoad"), nullptr);
  EXPECT_EQ(ofType(running(), "LayerShow"), nullptr);
}

TEST_F(LayerTreasureTest, TheCountdownEndingShowsTheChestUnlocked) {
  build(chests(0, 0, {{{1, 2}, {0, 0}, {0, 0}}}));
  ASSERT_NE(slot(1)->getTimer(), nullptr);
  // At 60 steps to the second this is 2.5 s, enough for the 2 s unlock to run out.
  steps(150);
  ASSERT_NE(slot(1), nullptr);
  EXPECT_NE(eng::query::byFrame(slot(1), "yijiesuo.png"), nullptr);
  EXPECT_LT(global()->boxList[0].getTime(), 0) << "the count belongs to the chest state";
}

}  // namespace
