// The shop's three pages against a loopback server: the gift packs' price check, confirmation
// and sold-out rules, the monthly card's days and diamonds, the recharge tiers' first-purchase
// badges through the payment path (a tier's badge, or the monthly card activated instead),
// and the mofen chests' price check.
#include "shop/LayerRecharge.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <ctime>
#include <span>
#include <string>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "eng/Clock.h"
#include "eng/Input.h"
#include "shop/LayerChong.h"
#include "shop/LayerGiftbag.h"
#include "shop/LayerMofen.h"
#include "shop/ShopPayment.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// giftValues with no card, nothing bought and every tier's bonus open.
std::vector<int> openState() { return std::vector<int>(12, 0); }

class LayerRechargeTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    ASSERT_TRUE(
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Item/layerrecharge.plist"));
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
          "Item/slateitem" + std::to_string(i) + ".plist"));
    }
    ScreenFactories::rechargeVerified() = [] { LayerRecharge::afterVerify(); };
    global()->selfUser->setUserID(25);
    global()->sdkAccountId = "alice";
    global()->giftValues = openState();
    connect();
    scene_ = runPlainScene();
  }
  void open() {
    shop_ = LayerRecharge::create();
    ASSERT_NE(shop_, nullptr);
    scene_->addChild(shop_, 0, LayerRecharge::kShopTag);
    step();
  }
  LayerGiftbag* gifts() { return dynamic_cast<LayerGiftbag*>(shop_->getPage(1)); }
  LayerChong* chong() {
    shop_->radioButtonsCallBack(3);
    return dynamic_cast<LayerChong*>(shop_->getPage(3));
  }
  LayerMofen* mofen() {
    shop_->radioButtonsCallBack(2);
    return dynamic_cast<LayerMofen*>(shop_->getPage(2));
  }
  static bool tap(const eng::Node* node) { return node && eng::input::tapNode(node); }
  static eng::Node* named(const char* name) { return eng::query::byName(running(), name); }
  bool nothingSent() { return !peer_.readPacket(0.05); }
  // Answers the waiting layer's request and runs the frames that release it.
  template <class M>
  void answerWith(const M& message) {
    received::dispatch(message);
    steps(3);
  }
  // Buys pack `tag` through its confirmation, the server answering `code`.
  void buyPack(int tag, std::int16_t code) {
    ASSERT_TRUE(tap(gifts()->getButton(tag)));
    ASSERT_TRUE(tap(named("giftConfirmYes")));
    EXPECT_EQ(sent<out::BuyGiftBag>().giftBagId, tag);
    answerWith(in::BuyGiftBag{{code}});
  }
  // A payment whose order is accepted, paid on the pay screen and credited.
  void payAndConfirm(std::function<void()> startPayment, const std::string& amount) {
    startPayment();
    EXPECT_EQ(sent<out::Recharge>().amount, amount);
    answerWith(in::Recharge{.code = 0, .callbackInfo = "cb", .orderId = "K1", .sign = "s"});
    global()->RechargeVerfy();
    EXPECT_EQ(sent<out::RechargeFinish>().orderId, "K1");
    answerWith(in::RechargeFinish{.code = 0, .diamonds = 900, .rechargeState = 1});
  }

  eng::Scene* scene_ = nullptr;
  LayerRecharge* shop_ = nullptr;
};

TEST_F(LayerRechargeTest, APackNeedsItsDiamondsAndAConfirmationAndARefusalChangesNothing) {
  global()->selfUser->setDiamond(148);
  open();
  // One short of pack 2's 149: its text, no confirmation, nothing sent.
  ASSERT_TRUE(tap(gifts()->getButton(2)));
  EXPECT_EQ(gifts()->getConfirmation(), nullptr);
  EXPECT_NE(labelWith(global()->texts[48]), nullptr);
  EXPECT_TRUE(nothingSent());

  global()->selfUser->setDiamond(149);
  ASSERT_TRUE(tap(gifts()->getButton(2)));
  ASSERT_NE(gifts()->getConfirmation(), nullptr);
  EXPECT_NE(eng::query::byText(gifts()->getConfirmation(), "149"), nullptr);
  ASSERT_TRUE(tap(named("giftConfirmNo")));
  EXPECT_EQ(gifts()->getConfirmation(), nullptr);
  EXPECT_TRUE(nothingSent());

  buyPack(2, 2);  // refused by the server
  EXPECT_NE(labelWith(global()->texts[51]), nullptr);
  EXPECT_EQ(gifts()->getConfirmation(), nullptr);
  EXPECT_TRUE(gifts()->getButton(2)->isEnabled());

  buyPack(2, 0);
  EXPECT_NE(labelWith(global()->texts[50]), nullptr);
  EXPECT_FALSE(gifts()->getButton(2)->isEnabled());
  EXPECT_NE(eng::query::byName(gifts(), "giftSoldOut"), nullptr);
}

TEST_F(LayerRechargeTest, TheSixthSpecialOfferCannotBeBought) {
  global()->selfUser->setDiamond(100000);
  global()->giftValues[5] = 3;
  open();
  buyPack(4, 0);
  EXPECT_EQ(gifts()->getOfferCount()->getString(), "4");
  for (int tag : {4, 5, 6}) EXPECT_TRUE(gifts()->getButton(tag)->isEnabled()) << tag;
  buyPack(6, 0);
  EXPECT_EQ(gifts()->getOfferCount()->getString(), "5");
  // Pack 6's slates are shown in the card display.
  ASSERT_NE(ofType(running(), "LayerShow"), nullptr);
  EXPECT_EQ(global()->newSlates.size(), 3u);
  for (int tag : {4, 5, 6}) {
    EXPECT_FALSE(gifts()->getButton(tag)->isEnabled()) << tag;
    EXPECT_FALSE(tap(gifts()->getButton(tag)) && gifts()->getConfirmation()) << tag;
  }
  EXPECT_TRUE(nothingSent());

  // A shop opened at five shows them sold out from the start.
  shop_->removeFromParent();
  global()->giftValues[5] = 5;
  open();
  for (int tag : {4, 5, 6}) EXPECT_FALSE(gifts()->getButton(tag)->isEnabled()) << tag;
  EXPECT_TRUE(gifts()->getButton(2)->isEnabled());
}

TEST_F(LayerRechargeTest, TheCardShowsItsDaysAndItsDiamondsAreClaimedOnce) {
  global()->giftValues[0] = 1;
  global()->giftValues[1] = 12;
  open();
  EXPECT_FALSE(gifts()->getButton(LayerGiftbag::kCardTag)->isEnabled());
  EXPECT_EQ(gifts()->getButton(LayerGiftbag::kCardTag)->getFrameName(), "yueka2.png");
  EXPECT_NE(eng::query::byText(gifts(), "12"), nullptr);
  eng::ui::Button* diamonds = gifts()->getButton(LayerGiftbag::kDiamondsTag);
  ASSERT_TRUE(diamonds->isVisible());

  ASSERT_TRUE(tap(diamonds));
  sent<out::MothlyVIP>();
  answerWith(in::MonthlyVIP{{1}});  // refused: still to claim
  EXPECT_TRUE(diamonds->isEnabled());
  ASSERT_TRUE(tap(diamonds));
  sent<out::MothlyVIP>();
  answerWith(in::MonthlyVIP{{0}});
  EXPECT_FALSE(diamonds->isEnabled());
  EXPECT_EQ(diamonds->getFrameName(), "lingqu2.png");
}

TEST_F(LayerRechargeTest, ThirtyYuanAsATierHidesOnlyItsBadgeAndForTheCardActivatesIt) {
  int pays = 0;
  std::string params;
  eng::Jni::getInstance().registerStaticMethod(UCGameSDK::kBridgeClass, "pay",
                                               [&](const std::vector<eng::JniString>& args) {
                                                 ++pays;
                                                 if (!args.empty() && args[0]) params = *args[0];
                                               });
  open();
  LayerChong* page = chong();
  ASSERT_NE(page, nullptr);
  payAndConfirm([&] { tap(page->getButton(2)); }, "30.00");
  EXPECT_EQ(global()->pendingPurchase, ShopPayment::kTier);
  // The pay screen had the six parameters of the order.
  EXPECT_EQ(pays, 1);
  Json::Value json;
  ASSERT_TRUE(Json::Reader().parse(params, json));
  EXPECT_EQ(json["callbackInfo"], "cb");
  EXPECT_EQ(json["amount"], "30.00");
  EXPECT_EQ(json["cpOrderId"], "K1");
  EXPECT_EQ(json["accountId"], "alice");
  EXPECT_EQ(json["signType"], "MD5");
  EXPECT_EQ(json["sign"], "s");
  for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(page->getBadge(tag)->isVisible(), tag != 2) << tag;
  EXPECT_NE(labelWith(global()->texts[53]), nullptr);
  EXPECT_TRUE(nothingSent());  // no activation of a card

  // 30 yuan for the monthly card: no badge changes, the card is activated.
  shop_->radioButtonsCallBack(1);
  payAndConfirm([&] { tap(gifts()->getButton(LayerGiftbag::kCardTag)); }, "30.00");
  EXPECT_EQ(global()->pendingPurchase, ShopPayment::kMonthlyCard);
  EXPECT_EQ(sent<out::BuyGiftBag>().giftBagId, 1);
  answerWith(in::BuyGiftBag{{0}});
  EXPECT_FALSE(gifts()->getButton(LayerGiftbag::kCardTag)->isEnabled());
  EXPECT_EQ(gifts()->getButton(LayerGiftbag::kCardTag)->getFrameName(), "yueka2.png");
  EXPECT_TRUE(gifts()->getButton(LayerGiftbag::kDiamondsTag)->isVisible());
  EXPECT_NE(eng::query::byText(gifts(), "30"), nullptr);
  for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(page->getBadge(tag)->isVisible(), tag != 2) << tag;
}

TEST_F(LayerRechargeTest, AUsedTierHasNoBadgeAndAnUnpaidOrderChangesNothing) {
  int pays = 0;
  registerSdk("pay", &pays);
  global()->giftValues[6 + 2] = 1;  // the 68 tier's bonus is used
  open();
  LayerChong* page = chong();
  EXPECT_EQ(page->getBadge(3), nullptr);
  payAndConfirm([&] { tap(page->getButton(3)); }, "68.00");
  EXPECT_EQ(page->getBadge(3), nullptr);
  for (int tag : {1, 2, 4, 5, 6}) EXPECT_TRUE(page->getBadge(tag)->isVisible()) << tag;

  // Cancelled on the pay screen: the confirmation credits nothing and nothing changes.
  tap(page->getButton(1));
  sent<out::Recharge>();
  answerWith(in::Recharge{.code = 0, .callbackInfo = "cb", .orderId = "K2", .sign = "s"});
  global()->RechargeVerfy();
  sent<out::RechargeFinish>();
  answerWith(in::RechargeFinish{.code = 0, .diamonds = 900, .rechargeState = 0});
  EXPECT_TRUE(page->getBadge(1)->isVisible());

  // A refused order never reaches the pay screen.
  const int before = pays;
  tap(page->getButton(4));
  sent<out::Recharge>();
  answerWith(in::Recharge{.code = 1});
  EXPECT_EQ(pays, before);
  EXPECT_NE(labelWith(global()->texts[51]), nullptr);
}

TEST_F(LayerRechargeTest, ExactlyTenMofenBuyTheCopperChest) {
  global()->selfUser->setMofen(9);
  open();
  LayerMofen* page = mofen();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(tap(page->getButton(1)));
  EXPECT_NE(labelWith("魔粉不足"), nullptr);
  EXPECT_TRUE(nothingSent());

  global()->selfUser->setMofen(10);
  ASSERT_TRUE(tap(page->getButton(1)));
  EXPECT_EQ(sent<out::ShopDrawSlate>().kind, 8);
  answerWith(in::DrawCard{.code = 0, .cardIndexes = {3}});
  // The opening plays over everything, then the card display comes and the counter follows.
  ASSERT_NE(named(LayerMofen::kEffectName), nullptr);
  ASSERT_NE(running()->getChildByTag(LayerMofen::kOpeningShieldTag), nullptr);
  global()->selfUser->setMofen(0);
  ASSERT_TRUE(stepUntil([] { return ofType(running(), "LayerShow") != nullptr; }));
  EXPECT_EQ(named(LayerMofen::kEffectName), nullptr);
  EXPECT_EQ(running()->getChildByTag(LayerMofen::kOpeningShieldTag), nullptr);
  EXPECT_EQ(shop_->getMofenLabel()->getString(), "0");
}

TEST_F(LayerRechargeTest, TheCardEndingOnTheFirstOfJanuarySeenOnTheLastDayOfTheYearHasOneDay) {
  std::tm dec31{};
  dec31.tm_year = 2026 - 1900;
  dec31.tm_mon = 11;
  dec31.tm_mday = 31;
  dec31.tm_hour = 23;
  dec31.tm_min = 30;
  dec31.tm_isdst = -1;
  std::tm jan1{};
  jan1.tm_year = 2027 - 1900;
  jan1.tm_mday = 1;
  jan1.tm_hour = 1;
  jan1.tm_isdst = -1;
  eng::Clock::set(std::mktime(&dec31));
  received::dispatch(in::GiftBag{.code = 0,
                                 .monthlyCard = 1,
                                 .monthlyCardEnd = static_cast<std::int32_t>(std::mktime(&jan1)),
                                 .gifts = {1, 0, 1, 3},
                                 .rechargeTiers = {0, 1, 0, 0, 0, 1}});
  eng::Clock::reset();
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_EQ(global()->giftValues, (std::vector<int>{1, 1, 1, 0, 1, 3, 0, 1, 0, 0, 0, 1}));
  // A refused state leaves the stored one.
  received::dispatch(in::GiftBag{.code = 3});
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_EQ(global()->giftValues[1], 1);
}

}  // namespace
