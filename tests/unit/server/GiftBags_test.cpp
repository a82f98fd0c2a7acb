// Gift bags and the monthly card on a real SQLite file, on a clock the test moves: packs
// charged once per their sold-out rule with their contents and ledger rows in one transaction,
// refusals that change nothing, the card activated only by a credited 30-yuan payment, its
// diamonds paid once a local calendar day while it runs, and the state the shop opens with.
#include "GiftBags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "rules/CardTable.h"
#include "rules/GiftBags.h"

namespace {

namespace code = server::code;
using server::Currency;

// Noon, so a day later is always the next calendar day.
constexpr std::int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC
constexpr std::int64_t kDay = 24 * 60 * 60;

std::int64_t balanceOf(const server::Balances& b, Currency c) { return b[static_cast<size_t>(c)]; }

class GiftBagsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    bags.setClock([this] { return now; });
  }
  void TearDown() override { server::setLogEnabled(true); }

  std::int32_t newPlayer(const std::string& name, std::int64_t diamonds,
                         std::vector<std::int16_t> owned = {}) {
    server::StarterKit kit;
    kit.balances[static_cast<size_t>(Currency::kDiamond)] = diamonds;
    kit.collection = std::move(owned);
    std::optional<server::OpenedAccount> opened = store->openAccount(name, kit);
    EXPECT_TRUE(opened);
    return opened ? opened->account.playerId : 0;
  }
  server::Balances balances(std::int32_t player) {
    return store->loadPlayer(player)->account.balances;
  }
  size_t ledgerRows(std::int32_t player) { return store->ledger(player)->size(); }
  // An order of that many yuan opened, paid on the platform and confirmed by the game.
  void rechargeCredited(std::int32_t player, const std::string& orderId, std::int32_t yuan) {
    server::RechargeOrder order = orderOf(player, orderId, yuan);
    ASSERT_TRUE(store->openOrder(order));
    ASSERT_EQ(store->markOrderPaid(orderId, yuan, "acc", "p-" + orderId),
              server::OrderPaidResult::kPaid);
    ASSERT_TRUE(store->creditOrder(player, orderId, [](std::int32_t y, bool) { return y * 10; }));
  }
  static server::RechargeOrder orderOf(std::int32_t player, const std::string& id,
                                       std::int32_t yuan) {
    server::RechargeOrder order;
    order.orderId = id;
    order.playerId = player;
    order.yuan = yuan;
    order.accountId = "acc";
    order.callbackInfo = "cb";
    return order;
  }
  std::int16_t buy(std::int32_t player, std::int16_t id) {
    return bags.buy(*store, cards, player, id);
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  server::CardTable cards;
  std::unique_ptr<server::SqlStore> store;
  server::GiftBags bags;
  std::int64_t now = kNoon;
};

TEST_P(GiftBagsTest, APackIsChargedOnceWithItsContentsAndSellsOut) {
  const std::int32_t player = newPlayer("alice", 1000);
  const rules::GiftPack& pack = *rules::giftPack(2);
  const size_t rowsBefore = ledgerRows(player);
  ASSERT_EQ(buy(player, 2), code::kBagOk);
  server::Balances after = balances(player);
  EXPECT_EQ(balanceOf(after, Currency::kDiamond), 1000 - pack.diamonds);
  EXPECT_EQ(balanceOf(after, Currency::kGold), pack.gold);
  EXPECT_EQ(balanceOf(after, Currency::kRan), pack.ranTickets);
  // The payment and each credit have their row.
  EXPECT_EQ(ledgerRows(player), rowsBefore + 3);
  EXPECT_EQ(store->ledger(player)->back().reason, pack.reason);

  // Sold out: refused, nothing charged or written.
  EXPECT_EQ(buy(player, 2), code::kBagSoldOut);
  EXPECT_EQ(balances(player), after);
  EXPECT_EQ(ledgerRows(player), rowsBefore + 3);
  const wire::msg::in::GiftBag state = bags.state(*store, player);
  EXPECT_EQ(state.gifts[1], 1);
  EXPECT_EQ(state.gifts[2], 0);
}

TEST_P(GiftBagsTest, RefusalsChargeNothing) {
  // One diamond short of pack 3.
  const std::int32_t player = newPlayer("bob", rules::giftPack(3)->diamonds - 1);
  const server::Balances before = balances(player);
  const size_t rows = ledgerRows(player);
  for (const auto& [id, expected] :
       std::vector<std::pair<std::int16_t, std::int16_t>>{{3, code::kBagTooFewDiamonds},
                                                          {0, code::kBagUnknownPack},
                                                          {7, code::kBagUnknownPack},
                                                          {-2, code::kBagUnknownPack}}) {
    EXPECT_EQ(buy(player, id), expected) << id;
  }
  EXPECT_EQ(balances(player), before);
  EXPECT_EQ(ledgerRows(player), rows);
  // Not counted as bought either: with the diamonds it sells.
  ASSERT_EQ(store->changeBalance(player, Currency::kDiamond, 1, "test"),
            server::BalanceResult::kDone);
  EXPECT_EQ(buy(player, 3), code::kBagOk);
  EXPECT_EQ(balanceOf(balances(player), Currency::kDiamond), 0);
}

TEST_P(GiftBagsTest, TheSpecialOffersSellFiveTimesInAllAndTheSixthIsRefused) {
  const std::int32_t player = newPlayer("carol", 100000);
  for (std::int16_t id : {4, 5, 4, 6, 4}) ASSERT_EQ(buy(player, id), code::kBagOk) << id;
  EXPECT_EQ(bags.state(*store, player).gifts[3], 5);
  const server::Balances five = balances(player);
  for (std::int16_t id : {4, 5, 6}) EXPECT_EQ(buy(player, id), code::kBagSoldOut) << id;
  EXPECT_EQ(balances(player), five);
  EXPECT_EQ(bags.state(*store, player).gifts[3], 5);
  // Packs 2 and 3 sell apart from them.
  EXPECT_EQ(buy(player, 2), code::kBagOk);
}

TEST_P(GiftBagsTest, APackSlateOwnedAlreadyTurnsIntoItsMofen) {
  const rules::GiftPack& pack = *rules::giftPack(5);
  const std::int16_t owned = pack.slates[0];
  const std::int16_t fresh = pack.slates[1];
  const std::int32_t player = newPlayer("dave", pack.diamonds, {owned});
  ASSERT_EQ(buy(player, 5), code::kBagOk);
  const std::vector<std::int16_t> collection = *store->ownedSlates(player);
  EXPECT_EQ(std::count(collection.begin(), collection.end(), owned), 1);
  EXPECT_EQ(std::count(collection.begin(), collection.end(), fresh), 1);
  EXPECT_EQ(balanceOf(balances(player), Currency::kMofen),
            pack.mofen + rules::mofenOfLevel(cards.row(owned)->level));
  EXPECT_EQ(store->ledger(player)->back().reason, server::economy::kGiftSlateAgainReason);
}

TEST_P(GiftBagsTest, OnlyACreditedThirtyYuanPaymentActivatesTheCardOnce) {
  const std::int32_t player = newPlayer("erin", 0);
  const std::int32_t other = newPlayer("frank", 0);
  EXPECT_EQ(buy(player, 1), code::kBagNoCardOrder);
  // Another player's payment and a payment of another tier do not count.
  rechargeCredited(other, "K-other", 30);
  rechargeCredited(player, "K-6", 6);
  EXPECT_EQ(buy(player, 1), code::kBagNoCardOrder);
  // Paid but not confirmed by the game yet: not credited.
  server::RechargeOrder open = orderOf(player, "K-open", 30);
  ASSERT_TRUE(store->openOrder(open));
  ASSERT_EQ(store->markOrderPaid("K-open", 30, "acc", "p"), server::OrderPaidResult::kPaid);
  EXPECT_EQ(buy(player, 1), code::kBagNoCardOrder);
  EXPECT_EQ(bags.state(*store, player).monthlyCard, 0);

  now += 1;
  rechargeCredited(player, "K-30", 30);
  ASSERT_EQ(buy(player, 1), code::kBagOk);
  wire::msg::in::GiftBag state = bags.state(*store, player);
  EXPECT_EQ(state.monthlyCard, 1);
  EXPECT_EQ(state.monthlyCardEnd, now + rules::kMonthlyCardDays * kDay);
  // The tiers credited: 6 and 30.
  EXPECT_EQ(state.rechargeTiers, (std::array<std::int16_t, 6>{1, 1, 0, 0, 0, 0}));
  // The card runs: a second activation is refused.
  EXPECT_EQ(buy(player, 1), code::kBagCardHeld);

  // Once it has ended, the payment that activated it cannot do so again.
  now += rules::kMonthlyCardDays * kDay;
  EXPECT_EQ(bags.state(*store, player).monthlyCard, 0);
  EXPECT_EQ(buy(player, 1), code::kBagNoCardOrder);
}

TEST_P(GiftBagsTest, TheCardsDiamondsArePaidOnceADayWhileItRuns) {
  const std::int32_t player = newPlayer("gina", 0);
  EXPECT_EQ(bags.claimDiamonds(*store, player), code::kCardDiamondsNoCard);
  rechargeCredited(player, "K-30", 30);
  const std::int64_t credited = balanceOf(balances(player), Currency::kDiamond);
  ASSERT_EQ(buy(player, 1), code::kBagOk);

  EXPECT_EQ(bags.claimDiamonds(*store, player), code::kCardDiamondsOk);
  EXPECT_EQ(bags.state(*store, player).gifts[0], 1);
  now += 3600;  // twice on one day: paid once
  EXPECT_EQ(bags.claimDiamonds(*store, player), code::kCardDiamondsClaimed);
  EXPECT_EQ(balanceOf(balances(player), Currency::kDiamond),
            credited + rules::kMonthlyCardDailyDiamonds);
  EXPECT_EQ(store->ledger(player)->back().reason, server::economy::kMonthlyCardReason);

  now += kDay;  // the next day again
  EXPECT_EQ(bags.state(*store, player).gifts[0], 0);
  EXPECT_EQ(bags.claimDiamonds(*store, player), code::kCardDiamondsOk);
  EXPECT_EQ(balanceOf(balances(player), Currency::kDiamond),
            credited + 2 * rules::kMonthlyCardDailyDiamonds);

  now = kNoon + rules::kMonthlyCardDays * kDay + 1;  // ended
  EXPECT_EQ(bags.claimDiamonds(*store, player), code::kCardDiamondsNoCard);
}

TEST_P(GiftBagsTest, ANewPlayersStateIsAllOpen) {
  const std::int32_t player = newPlayer("hal", 0);
  const wire::msg::in::GiftBag state = bags.state(*store, player);
  EXPECT_EQ(state, (wire::msg::in::GiftBag{.code = 0}));
  EXPECT_EQ(bags.state(*store, 9999).code, code::kBagStateStoreFailed);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(GiftBagsTest);
