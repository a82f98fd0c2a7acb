// Recharges on the server: orders only for known tiers and the logged-in account, signed so
// the platform can check them; the platform's notification checked for its signature, order,
// amount and account, and taken once; a paid order credited once, the first of a tier
// doubled, with its ledger row; the payment endpoint over real HTTP.
#include "Payments.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <barrier>
#include <thread>

#include "Economy.h"
#include "PayEndpoint.h"
#include "ResultCodes.h"
#include "StoreTarget.h"
#include "TempDir.h"

namespace {

using server::NotifyResult;
using server::PayNotification;
namespace out = wire::msg::out;

// Shared by the Payments object and by paid(), so a notification verifies unless a test signs it
// with another key.
constexpr const char* kKey = "test-payment-key";

// Plays both sides of a recharge: open and confirm are the player's calls, paid builds what the
// platform would send. A full recharge runs openOrder, notify, confirm, and the diamonds arrive
// only with the last.
class PaymentsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    alice = newPlayer("alice");
    bob = newPlayer("bob");
  }
  std::int32_t newPlayer(const char* name) {
    server::StarterKit kit;
    // Every expected sum below starts from these 100 diamonds.
    kit.balances[static_cast<int>(server::Currency::kDiamond)] = 100;
    std::optional<server::OpenedAccount> opened = store->openAccount(name, kit);
    // 0 marks an account that could not be opened.
    return opened ? opened->account.playerId : 0;
  }
  // Passes the account both as the one logged in and as the one in the request, so they always
  // match here. The test for a wrong account calls openOrder itself.
  wire::msg::in::Recharge open(std::int32_t player, const char* account, const char* amount) {
    return payments.openOrder(*store, player, account,
                              out::Recharge{.amount = amount, .accountId = account});
  }
  // The notification the platform sends for a paid order, signed with key.
  static PayNotification paid(const std::string& orderId, const std::string& amount,
                              const std::string& account, const std::string& key = kKey) {
    PayNotification n;
    // cpOrderId is the id openOrder gave out; orderId is the platform's own, made different by its
    // prefix so that mixing up the two would show.
    n.fields = {{"accountId", account}, {"amount", amount},          {"callbackInfo", "x"},
                {"cpOrderId", orderId}, {"orderId", "P-" + orderId}, {"orderStatus", "S"}};
    // The signature is computed over the finished fields and kept beside them. A test that changes
    // a field afterwards must sign again, or it tests the signature check.
    n.sign = wire::paySign(n.fields, key);
    return n;
  }
  std::int64_t diamonds(std::int32_t player) {
    std::optional<server::PlayerData> data = store->loadPlayer(player);
    // -1 for a player who cannot be loaded, so a failed read does not pass for an empty balance.
    return data ? data->account.balances[static_cast<int>(server::Currency::kDiamond)] : -1;
  }
  wire::msg::in::RechargeFinish confirm(std::int32_t player, const std::string& orderId) {
    return payments.confirm(*store, player, out::RechargeFinish{.orderId = orderId});
  }

  testsupport::TempDir dir;

  // Declared before the store, so it is destroyed after it.
  testsupport::StoreTarget target{GetParam()};
  std::unique_ptr<server::SqlStore> store;
  // Takes a store with each call instead of keeping one, which lets the race below use one object
  // with two stores.
  server::Payments payments{kKey};
  std::int32_t alice = 0, bob = 0;
};

TEST_P(PaymentsTest, OrdersAreOpenedOnlyForATierAndTheLoggedInAccount) {
  struct Case {
    const char* account;
    const char* amount;
    std::int16_t code;
  };
  // The amount is matched as text against the tiers: 6 and 6.0 are refused although they equal
  // 6.00 as numbers.
  for (const Case& c : {Case{"alice", "6.00", 0}, Case{"alice", "648.00", 0},
                        Case{"alice", "7.00", server::code::kOrderUnknownTier},
                        Case{"alice", "6", server::code::kOrderUnknownTier},
                        Case{"alice", "6.0", server::code::kOrderUnknownTier},
                        Case{"alice", "", server::code::kOrderUnknownTier},
                        Case{"bob", "6.00", server::code::kOrderWrongAccount}}) {
    SCOPED_TRACE(std::string(c.account) + " " + c.amount);
    const wire::msg::in::Recharge order = payments.openOrder(
        *store, alice, "alice", out::Recharge{.amount = c.amount, .accountId = c.account});
    EXPECT_EQ(order.code, c.code);
    // A refused request has no order to look up or verify.
    if (c.code != 0) continue;
    // The platform can check what it is given against the signature.
    const std::optional<server::RechargeOrder> stored = store->findOrder(order.orderId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playerId, alice);
    // Checks the four fields with the callbackInfo and order id from the answer, so a signature
    // made over other values would fail.
    EXPECT_TRUE(wire::payVerify({{"accountId", "alice"},
                                 {"amount", c.amount},
                                 {"callbackInfo", order.callbackInfo},
                                 {"cpOrderId", order.orderId}},
                                kKey, order.sign));
  }
  // Two equal requests are two orders. A shared id would let one payment stand for both.
  EXPECT_NE(open(alice, "alice", "6.00").orderId, open(alice, "alice", "6.00").orderId);
}

TEST_P(PaymentsTest, ANotificationIsTakenOnlyWhenItsSignatureOrderAmountAndAccountHold) {
  const std::string id = open(alice, "alice", "30.00").orderId;
  PayNotification notStatus = paid(id, "30.00", "alice");
  notStatus.fields["orderStatus"] = "F";
  // Signed again after the change, so the refusal comes from the status and not from the
  // signature.
  notStatus.sign = wire::paySign(notStatus.fields, kKey);
  PayNotification extra = paid(id, "30.00", "alice");
  // Added after signing and not signed again: the signature must cover every field received, even
  // one the server does not know.
  extra.fields["bonus"] = "1";
  struct Case {
    const char* what;
    PayNotification n;
    NotifyResult result;
  };
  const Case cases[] = {
      {"bad signature", paid(id, "30.00", "alice", "another key"), NotifyResult::kBadSignature},
      {"wrong amount", paid(id, "6.00", "alice"), NotifyResult::kRefused},
      {"another account", paid(id, "30.00", "bob"), NotifyResult::kRefused},
      {"unknown order", paid("K0", "30.00", "alice"), NotifyResult::kRefused},
      {"an unsigned field", extra, NotifyResult::kBadSignature},
      {"not paid", notStatus, NotifyResult::kNotPaid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(payments.notify(*store, c.n), c.result);
    // No refusal may touch the order. It stays open, so the correct notification after the loop
    // can still pay it.
    EXPECT_EQ(store->findOrder(id)->state, server::OrderState::kOpen);
  }
  EXPECT_EQ(payments.notify(*store, paid(id, "30.00", "alice")), NotifyResult::kPaid);
  // A repeat has a result of its own, so the caller can tell it from a refusal.
  EXPECT_EQ(payments.notify(*store, paid(id, "30.00", "alice")), NotifyResult::kAlreadyPaid);
  EXPECT_EQ(store->findOrder(id)->state, server::OrderState::kPaid);
}

TEST_P(PaymentsTest, APaidOrderIsCreditedOnceAndTheFirstOfATierTwice) {
  const std::string first = open(alice, "alice", "30.00").orderId;
  // Unpaid: nothing credited, state 0.
  wire::msg::in::RechargeFinish answer = confirm(alice, first);
  // An unpaid order is not an error: the code is 0, and only the state says that nothing was
  // credited.
  EXPECT_EQ(answer.code, 0);
  EXPECT_EQ(answer.rechargeState, 0);
  EXPECT_EQ(answer.diamonds, 100);

  ASSERT_EQ(payments.notify(*store, paid(first, "30.00", "alice")), NotifyResult::kPaid);
  // Another player cannot take it.
  EXPECT_EQ(confirm(bob, first).code, server::code::kConfirmUnknownOrder);
  answer = confirm(alice, first);
  EXPECT_EQ(answer.rechargeState, 1);
  // The 30.00 tier gives 300 diamonds, doubled for the first order of the tier: 100 + 600 = 700.
  EXPECT_EQ(answer.diamonds, 100 + 2 * 300);
  // Asked again (or the notification repeated): no second credit.
  EXPECT_EQ(payments.notify(*store, paid(first, "30.00", "alice")), NotifyResult::kAlreadyPaid);
  answer = confirm(alice, first);
  // State 1 is returned only by the confirmation that credits. Later ones give 0 with the balance
  // unchanged.
  EXPECT_EQ(answer.rechargeState, 0);
  EXPECT_EQ(answer.diamonds, 700);

  // The second order of the tier is not doubled; another tier's first is.
  const std::string second = open(alice, "alice", "30.00").orderId;
  const std::string six = open(alice, "alice", "6.00").orderId;
  ASSERT_EQ(payments.notify(*store, paid(second, "30.00", "alice")), NotifyResult::kPaid);
  ASSERT_EQ(payments.notify(*store, paid(six, "6.00", "alice")), NotifyResult::kPaid);
  // The plain 300 brings 700 to 1000.
  EXPECT_EQ(confirm(alice, second).diamonds, 700 + 300);
  // The 6.00 tier gives 60. It is the first order of that tier, so 120 are added, although the
  // 30.00 tier has already had its doubling.
  EXPECT_EQ(confirm(alice, six).diamonds, 1000 + 120);
  EXPECT_EQ(diamonds(alice), 1120);

  // Every credit has its ledger row naming the order.
  std::optional<std::vector<server::LedgerEntry>> ledger = store->ledger(alice);
  ASSERT_TRUE(ledger);
  int recharges = 0;
  // The doubled credit is one row, not two, and the repeated confirmation added none.
  for (const server::LedgerEntry& e : *ledger) recharges += e.reason == "recharge " + first;
  EXPECT_EQ(recharges, 1);
}

TEST_P(PaymentsTest, ConfirmationsRacedFromTwoConnectionsCreditOnce) {
  const std::string id = open(alice, "alice", "68.00").orderId;
  // Paid before the threads start, so the race is only about the credit.
  ASSERT_EQ(payments.notify(*store, paid(id, "68.00", "alice")), NotifyResult::kPaid);
  // A store of its own gives the second thread a separate connection, so the database must settle
  // the race and not a lock inside one store.
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  std::barrier start(2);
  int credited[2] = {0, 0};
  auto run = [&](server::Store& s, int slot) {
    start.arrive_and_wait();
    // rechargeState is 1 for the confirmation that credited, so the two slots add up to the number
    // of credits.
    credited[slot] = payments.confirm(s, alice, out::RechargeFinish{.orderId = id}).rechargeState;
  };
  // std::thread copies its arguments; std::ref passes the store itself.
  std::thread a(run, std::ref(*store), 0);
  std::thread b(run, std::ref(*other), 1);
  a.join();
  b.join();
  EXPECT_EQ(credited[0] + credited[1], 1);
  // The 68.00 tier gives 680, doubled to 1360, so the balance is 1460. A second credit would raise
  // it further.
  EXPECT_EQ(diamonds(alice), 100 + 2 * 680);
}

TEST_P(PaymentsTest, TheEndpointTakesSignedNotificationsOverHttp) {
  // The endpoint works on a store of its own while the test reads the result through the
  // fixture's. Declared before the endpoint, it also outlives it.
  std::unique_ptr<server::SqlStore> endpointStore = target.open();
  ASSERT_TRUE(endpointStore);
  server::PayEndpoint endpoint(payments);
  // Port 0 lets the system choose a free port, so the real one must be asked for after listen().
  ASSERT_TRUE(endpoint.listen("127.0.0.1", 0));
  // Must return while the endpoint goes on answering, because the posts below block this same
  // thread.
  endpoint.serve(*endpointStore);
  httplib::Client http("127.0.0.1", endpoint.port());
  auto post = [&](const PayNotification& n) {
    httplib::Params params(n.fields.begin(), n.fields.end());
    params.emplace("sign", n.sign);
    httplib::Result result = http.Post(wire::kPayNotifyPath, params);
    // Status 0 with an empty body stands for a request that got no HTTP answer at all.
    return result ? std::make_pair(result->status, result->body) : std::make_pair(0, std::string());
  };
  const std::string id = open(alice, "alice", "128.00").orderId;
  EXPECT_EQ(post(paid(id, "128.00", "alice", "wrong")),
            std::make_pair(400, std::string("FAILURE")));
  EXPECT_EQ(post(paid(id, "128.00", "alice")), std::make_pair(200, std::string("SUCCESS")));
  // A repeated notification is answered like the first, so the sender sees success although
  // nothing changes.
  EXPECT_EQ(post(paid(id, "128.00", "alice")), std::make_pair(200, std::string("SUCCESS")));
  EXPECT_EQ(store->findOrder(id)->state, server::OrderState::kPaid);
  // A body far past a notification's size is refused unread.
  PayNotification huge = paid(id, "128.00", "alice");
  huge.fields["callbackInfo"] = std::string(10000, 'x');
  // Asks only for something other than 200, since the connection may also close without an answer,
  // which post() gives as 0.
  EXPECT_NE(post(huge).first, 200);
  endpoint.stop();
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(PaymentsTest);
