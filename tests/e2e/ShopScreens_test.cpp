// The shop in the real headless game against the real server, paid through the host's dev
// payment platform and the server's payment endpoint: a recharge tier paid on the pay screen
// credits its doubled diamonds and loses its badge, a gift pack bought with diamonds sells
// out, the monthly card is paid and activated and its diamonds claimed, a mofen chest opens
// into the card display; then a payment cancelled on the pay screen credits nothing, and the
// player leaves the shop for the home page. The server's balances agree at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Defaults.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"

namespace {

using namespace std::chrono_literals;

// How many nodes of that name are shown: visible, under visible parents.
int countShown(const Json::Value& node, const std::string& name, bool parentShown = true) {
  const bool shown = parentShown && node["visible"].asBool();
  int count = shown && node["name"].asString() == name ? 1 : 0;
  for (const Json::Value& child : node["children"]) count += countShown(child, name, shown);
  return count;
}
namespace in = wire::msg::in;
namespace out = wire::msg::out;

class ShopScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA},
                             dir.file("server.log")))
        << server.log();
    ASSERT_NE(server.payPort(), 0);
  }
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    EXPECT_EQ(testsupport::ledgerMismatches(dir.file("korvel.db")), std::vector<std::string>{});
    if (HasFailure()) std::cerr << "--- server log ---\n" << server.log();
  }
  bool startClient(const std::string& pay) {
    return client.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(server.port()),
         "--pay-server", "127.0.0.1:" + std::to_string(server.payPort()), "--pay", pay, "--account",
         "shopper", "--screenshot-dir", dir.path()},
        dir.file("client-" + pay + ".log"));
  }
  bool tap(const std::string& selector) {
    return client.ask(R"({"cmd":"tap",)" + selector.substr(1))["ok"].asBool();
  }
  int badges() { return countShown(client.ask(R"({"cmd":"tree"})")["tree"], "czDouble"); }
  void openShop() {
    ASSERT_TRUE(tap(R"({"frame":"anniuchongzhi1.png"})"));
    ASSERT_TRUE(client.waitFor(R"({"class":"LayerGiftbag"})", 10)) << server.log();
  }
  void screenshot(const std::string& name) {
    EXPECT_TRUE(
        client.ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.5})")["ok"].asBool());
  }

  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  e2e::GameClientProcess client;
};

TEST_F(ShopScreensTest, APlayerRechargesBuysPacksTheCardAndAChestAndCancelsAPayment) {
  ASSERT_TRUE(startClient("accept"));
  ASSERT_TRUE(client.enterAsNewPlayer("Shopper")) << server.log();
  ASSERT_TRUE(client.waitFor(R"({"text":"100"})", 5));  // the starting diamonds

  openShop();
  screenshot("shop-gifts.png");
  // Too few diamonds for pack 2 (149): refused on the spot, no confirmation.
  ASSERT_TRUE(tap(R"({"name":"giftPack2"})"));
  EXPECT_FALSE(client.found(R"({"name":"giftConfirm"})"));

  // The 6-yuan tier through the pay screen: its first purchase credits 120, the badge goes.
  ASSERT_TRUE(tap(R"({"name":"shopTabRecharge"})"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerChong"})", 5));
  screenshot("shop-recharge.png");
  ASSERT_TRUE(client.waitFor(R"({"name":"czDouble"})", 5));
  EXPECT_EQ(badges(), 6);
  ASSERT_TRUE(tap(R"({"name":"chong1"})"));
  ASSERT_TRUE(client.waitFor(R"({"text":"220"})", 10)) << server.log();
  EXPECT_TRUE(client.waitFor(R"({"text":"充值成功，钻石已到账"})", 5));
  EXPECT_EQ(badges(), 5);

  // Pack 2 for 149 diamonds, confirmed: it sells out.
  ASSERT_TRUE(tap(R"({"name":"shopTabGifts"})"));
  ASSERT_TRUE(tap(R"({"name":"giftPack2"})"));
  ASSERT_TRUE(client.waitFor(R"({"name":"giftConfirm"})", 5));
  ASSERT_TRUE(tap(R"({"name":"giftConfirmYes"})"));
  ASSERT_TRUE(client.waitFor(R"({"name":"giftSoldOut"})", 10)) << server.log();
  EXPECT_TRUE(client.waitGone(R"({"name":"giftConfirm"})", 5));
  EXPECT_TRUE(client.waitFor(R"({"text":"71"})", 5));

  // The monthly card: 30 yuan paid (its tier's first purchase: 600), then activated; its
  // diamonds of the day are claimed once.
  ASSERT_TRUE(tap(R"({"name":"giftCard"})"));
  ASSERT_TRUE(client.waitFor(R"({"name":"giftCardDiamonds"})", 10)) << server.log();
  EXPECT_TRUE(client.waitFor(R"({"frame":"yueka2.png"})", 5));
  EXPECT_TRUE(client.waitFor(R"({"text":"671"})", 5));
  ASSERT_TRUE(tap(R"({"name":"giftCardDiamonds"})"));
  EXPECT_TRUE(client.waitFor(R"({"frame":"lingqu2.png"})", 10)) << server.log();
  EXPECT_TRUE(client.waitFor(R"({"text":"771"})", 5));
  screenshot("shop-gifts-bought.png");

  // Pack 3 brings 50 mofen; the copper chest costs 10 of them and opens into the display.
  ASSERT_TRUE(tap(R"({"name":"giftPack3"})"));
  ASSERT_TRUE(tap(R"({"name":"giftConfirmYes"})"));
  ASSERT_TRUE(client.waitFor(R"({"text":"572"})", 10)) << server.log();
  ASSERT_TRUE(tap(R"({"name":"shopTabMofen"})"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerMofen"})", 5));
  screenshot("shop-mofen.png");
  ASSERT_TRUE(tap(R"({"name":"mofenChest1"})"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerShow"})", 10)) << server.log();
  ASSERT_TRUE(client.waitFor(R"({"name":"showClose"})", 5));
  client.ask(R"({"cmd":"wait","seconds":0.6})");
  ASSERT_TRUE(tap(R"({"name":"showClose"})"));
  EXPECT_TRUE(client.waitGone(R"({"class":"LayerShow"})", 5));
  client.stop();

  // Again with a player who cancels on the pay screen: nothing is credited, the badge stays.
  ASSERT_TRUE(startClient("cancel"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerMenuUI"})")) << server.log();
  ASSERT_TRUE(client.waitFor(R"({"text":"572"})", 5));
  openShop();
  // The state the shop opened with: pack 2 sold out, the card held.
  EXPECT_TRUE(client.waitFor(R"({"name":"giftSoldOut"})", 5));
  EXPECT_TRUE(client.found(R"({"frame":"yueka2.png"})"));
  ASSERT_TRUE(tap(R"({"name":"shopTabRecharge"})"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerChong"})", 5));
  // The 6 and 30 tiers were credited (the card was paid as 30 yuan).
  EXPECT_EQ(badges(), 4);
  ASSERT_TRUE(tap(R"({"name":"chong3"})"));
  // The confirmation's waiting layer comes and goes; the diamonds stay.
  EXPECT_TRUE(client.waitGone(R"({"class":"LayerLoad"})", 10));
  client.ask(R"({"cmd":"wait","seconds":0.5})");
  EXPECT_TRUE(client.found(R"({"text":"572"})"));
  EXPECT_FALSE(client.found(R"({"text":"充值成功，钻石已到账"})"));
  EXPECT_EQ(badges(), 4);

  // Free to go on: back to the home page.
  ASSERT_TRUE(tap(R"({"frame":"anniu_zhuye1.png"})"));
  EXPECT_TRUE(client.waitFor(R"({"class":"LayerMain"})", 5));
  EXPECT_FALSE(client.found(R"({"class":"LayerRecharge"})"));
  client.stop();

  testsupport::WireClient player;
  ASSERT_TRUE(player.connect(server.port()));
  ASSERT_TRUE(player.send(out::SendToken{wire::makeSid("shopper", wire::kDefaultPlatformSecret)}));
  std::optional<in::UserInfo> info = player.receive<in::UserInfo>(5s);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->diamond, 572);
  EXPECT_GE(info->mofen, 40);
}

}  // namespace
