// A recharge end to end: the real korvel-server, a protocol client playing the game and the
// desktop host's payment platform paying through the server's HTTP payment endpoint. The
// order is opened, paid (or cancelled, or forged) and confirmed as the game does it after the
// pay screen closes; the server credits a paid order once, survives a restart with it, credits
// nothing for a cancelled or forged payment, and takes a payment while a thousand slow or idle
// connections are open on its endpoint.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "DevPayPlatform.h"
#include "LedgerCheck.h"
#include "LoopbackCrowd.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "WireClient.h"
#include "eng/Director.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Shop.h"

namespace {

using namespace std::chrono_literals;
namespace in = wire::msg::in;
namespace out = wire::msg::out;

constexpr const char* kSecret = "payments-e2e-secret";
constexpr const char* kPaymentKey = "payments-e2e-key";
constexpr auto kWait = 10s;

class PaymentsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_FALSE(dir.path().empty());
    ::setenv("KORVEL_PAYMENT_KEY", kPaymentKey, 1);
    startServer();
  }
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    if (!IsSkipped()) {
      EXPECT_EQ(testsupport::ledgerMismatches(target.location()), std::vector<std::string>{});
    }
    ::unsetenv("KORVEL_PAYMENT_KEY");
    eng::Director::destroyInstance();
    if (HasFailure()) std::cerr << "--- server log ---\n" << server.log();
  }
  void startServer() {
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {target.option(), target.location(), "--platform-secret", kSecret,
                              "--data", KORVEL_RES_DATA},
                             dir.file("server.log")))
        << server.log();
    ASSERT_NE(server.payPort(), 0);
  }
  // Logs alice in (a new account the first time); her player id.
  std::int32_t logIn(testsupport::WireClient& client) {
    if (!client.connect(server.port())) return 0;
    client.send(out::SendToken{wire::makeSid("alice", kSecret)});
    std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
    if (!login) return 0;
    if (login->code == 3) {
      client.send(out::CommitNickName{"Alice"}, login->playerId);
      if (!client.receive<in::NewPlayer>(kWait)) return 0;
    }
    return client.receive<in::UserInfo>(kWait) ? login->playerId : 0;
  }
  // The order as the game hands it to the pay screen.
  static Json::Value payParams(const in::Recharge& order, const std::string& amount) {
    Json::Value params;
    params["callbackInfo"] = order.callbackInfo;
    params["amount"] = amount;
    params["cpOrderId"] = order.orderId;
    params["accountId"] = "alice";
    params["signType"] = "MD5";
    params["sign"] = order.sign;
    return params;
  }
  // Pays through the platform and waits until it has told the server; whether it was taken.
  bool payAndWait(host::DevPayPlatform& platform, const host::PayOrder& order) {
    std::optional<bool> taken;
    platform.pay(order, [&](bool t) { taken = t; });
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (!taken && std::chrono::steady_clock::now() < end) {
      eng::Director::getInstance()->step(1.0f / 60);
      std::this_thread::sleep_for(5ms);
    }
    return taken.value_or(false);
  }
  // Alice opens an order of 30.00 on the game's connection.
  static std::optional<in::Recharge> openOrder(testsupport::WireClient& game, std::int32_t id) {
    game.send(out::Recharge{.amount = "30.00", .accountId = "alice"}, id);
    return game.receive<in::Recharge>(kWait);
  }
  std::optional<in::RechargeFinish> confirm(testsupport::WireClient& client, std::int32_t id,
                                            const std::string& orderId) {
    client.send(out::RechargeFinish{.orderId = orderId}, id);
    return client.receive<in::RechargeFinish>(kWait);
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  testsupport::ServerProcess server;
};

TEST_P(PaymentsTest, APaidOrderIsCreditedOnceAndKeptAcrossARestart) {
  testsupport::WireClient game;
  const std::int32_t id = logIn(game);
  ASSERT_NE(id, 0);
  const std::optional<in::Recharge> order = openOrder(game, id);
  ASSERT_TRUE(order);
  ASSERT_EQ(order->code, 0);

  host::DevPayPlatform platform(kPaymentKey, {"127.0.0.1", server.payPort()});
  std::string why;
  const std::optional<host::PayOrder> payOrder =
      platform.readOrder(payParams(*order, "30.00"), &why);
  ASSERT_TRUE(payOrder) << why;
  // Before the payment the confirmation credits nothing.
  std::optional<in::RechargeFinish> answer = confirm(game, id, order->orderId);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->rechargeState, 0);
  const std::int32_t before = answer->diamonds;

  ASSERT_TRUE(payAndWait(platform, *payOrder));
  // The platform repeats its notification: still one payment.
  ASSERT_TRUE(payAndWait(platform, *payOrder));
  answer = confirm(game, id, order->orderId);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->rechargeState, 1);
  EXPECT_EQ(answer->diamonds, before + 600);  // the first 30 of the tier counts twice

  // Confirmed again after a restart of the server: no second credit, the balance kept.
  ASSERT_EQ(server.terminate(), 0);
  startServer();
  testsupport::WireClient again;
  ASSERT_EQ(logIn(again), id);
  answer = confirm(again, id, order->orderId);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->rechargeState, 0);
  EXPECT_EQ(answer->diamonds, before + 600);
}

TEST_P(PaymentsTest, APaymentIsCreditedWhileAThousandSlowOrIdleConnectionsAreOpen) {
  ASSERT_TRUE(testsupport::raiseDescriptorLimit(1200));
  testsupport::WireClient game;
  const std::int32_t id = logIn(game);
  ASSERT_NE(id, 0);
  const std::optional<in::Recharge> order = openOrder(game, id);
  ASSERT_TRUE(order);
  host::DevPayPlatform platform(kPaymentKey, {"127.0.0.1", server.payPort()});
  std::string why;
  const std::optional<host::PayOrder> payOrder =
      platform.readOrder(payParams(*order, "30.00"), &why);
  ASSERT_TRUE(payOrder) << why;
  const std::int32_t before = confirm(game, id, order->orderId)->diamonds;

  // A thousand connections from forty addresses, each within what one address may hold.
  testsupport::LoopbackCrowd attack(server.payPort(), 1000, 40, 1s);
  ASSERT_EQ(attack.open(), 1000);
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(payAndWait(platform, *payOrder));
  const std::optional<in::RechargeFinish> answer = confirm(game, id, order->orderId);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->rechargeState, 1);
  EXPECT_EQ(answer->diamonds, before + 600);

  // One address holds no more than its share: the connections past it are closed at once.
  std::vector<int> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(testsupport::connectFrom(200, server.payPort()));
  std::this_thread::sleep_for(500ms);
  int closed = 0;
  for (int fd : crowd) {
    char probe = 0;
    closed += fd < 0 || ::recv(fd, &probe, 1, MSG_DONTWAIT) == 0;
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(closed, 8);
}

TEST_P(PaymentsTest, ACancelledOrForgedPaymentCreditsNothing) {
  testsupport::WireClient game;
  const std::int32_t id = logIn(game);
  ASSERT_NE(id, 0);
  game.send(out::Recharge{.amount = "6.00", .accountId = "alice"}, id);
  const std::optional<in::Recharge> order = game.receive<in::Recharge>(kWait);
  ASSERT_TRUE(order && order->code == 0);

  // A platform with another key: its order check fails, and its notification is refused.
  host::DevPayPlatform forger("not the key", {"127.0.0.1", server.payPort()});
  std::string why;
  EXPECT_FALSE(forger.readOrder(payParams(*order, "6.00"), &why));
  host::PayOrder forged{order->callbackInfo, "6.00", order->orderId, "alice", order->sign};
  EXPECT_FALSE(payAndWait(forger, forged));
  // A notification for more yuan than the order is refused too.
  host::DevPayPlatform platform(kPaymentKey, {"127.0.0.1", server.payPort()});
  host::PayOrder inflated = forged;
  inflated.amount = "648.00";
  EXPECT_FALSE(payAndWait(platform, inflated));

  // The player cancelled on the pay screen: nothing was posted, the confirmation says unpaid.
  std::optional<in::RechargeFinish> answer = confirm(game, id, order->orderId);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->code, 0);
  EXPECT_EQ(answer->rechargeState, 0);
  EXPECT_NE(server.log().find("payment notification refused"), std::string::npos);
  // The payment key never reaches the log.
  EXPECT_EQ(server.log().find(kPaymentKey), std::string::npos);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(PaymentsTest);
