// The payment messages on the client: the order asked for with its amount and account, the
// answer stored for the pay screen, the confirmation after the pay screen closes, and a
// refused confirmation that never shows an earlier credit.
#include <gtest/gtest.h>

#include <span>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "ui/LayerLoad.h"
#include "wire/Message.h"
#include "wire/messages/Shop.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

class ShopHandlersTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    runPlainScene();
    connect();
    global()->sdkAccountId = "alice";
  }
  static bool waiting() { return ofType(running(), "LayerLoad") != nullptr; }
};

TEST_F(ShopHandlersTest, AnOrderIsAskedForWithTheAmountAndAccountAndStoredForThePayScreen) {
  client()->Recharge(30);
  const out::Recharge asked = sent<out::Recharge>();
  EXPECT_EQ(asked.amount, "30.00");
  EXPECT_EQ(asked.accountId, "alice");
  EXPECT_EQ(global()->sdkOrder.amount, "30.00");

  client()->hasResponse = false;
  received::dispatch(in::Recharge{.code = 0, .callbackInfo = "cb", .orderId = "K1", .sign = "s1"});
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_EQ(global()->sdkOrder.cpOrderId, "K1");
  EXPECT_EQ(global()->sdkOrder.callbackInfo, "cb");
  EXPECT_EQ(global()->sdkOrder.sign, "s1");

  // A refused order leaves the stored one and still releases the waiting screen.
  client()->hasResponse = false;
  received::dispatch(in::Recharge{.code = 1});
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_EQ(global()->sdkOrder.cpOrderId, "K1");
}

TEST_F(ShopHandlersTest, TheConfirmationCreditsAndARefusedOneNeverShowsAnEarlierCredit) {
  global()->sdkOrder.cpOrderId = "K7";
  global()->selfUser->setDiamond(100);
  int diamondEvents = 0;
  director()->getEventDispatcher()->addCustomEventListener(
      "DiamondChange", [&](eng::EventCustom*) { ++diamondEvents; });

  global()->RechargeVerfy();
  EXPECT_EQ(sent<out::RechargeFinish>().orderId, "K7");
  EXPECT_TRUE(waiting());
  received::dispatch(in::RechargeFinish{.code = 0, .diamonds = 700, .rechargeState = 1});
  EXPECT_EQ(global()->selfUser->getDiamond(), 700);
  EXPECT_EQ(global()->rechargeState, 1);
  EXPECT_EQ(diamondEvents, 1);
  steps(3);
  EXPECT_FALSE(waiting());

  // The next payment's confirmation is refused: the credit of the last one is not shown again.
  global()->RechargeVerfy();
  sent<out::RechargeFinish>();
  received::dispatch(in::RechargeFinish{.code = 1});
  EXPECT_EQ(global()->rechargeState, 0);
  EXPECT_EQ(global()->selfUser->getDiamond(), 700);
  EXPECT_EQ(diamondEvents, 1);
  steps(3);
  EXPECT_FALSE(waiting());
}

TEST_F(ShopHandlersTest, AGiftCodeAnswerSetsTheSuccessFlag) {
  for (std::int16_t code : {0, 1}) {
    client()->hasResponse = false;
    received::dispatch(in::CDKEY{{code}});
    EXPECT_TRUE(client()->hasResponse);
    EXPECT_EQ(client()->isSuccess, code == 0);
  }
}

}  // namespace
