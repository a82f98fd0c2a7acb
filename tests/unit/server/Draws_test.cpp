// Card draws and mofen chests on a real SQLite file: prices charged in one transaction with
// their ledger rows, refusals that change nothing, slates rolled by level, slates drawn again
// turning into mofen, and two spenders of one balance never both passing.
#include "Draws.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "Log.h"
#include "ResultCodes.h"
#include "ServerContext.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "rules/CardTable.h"

namespace {

namespace code = server::code;
using server::BalanceResult;
using server::Currency;
using server::Store;

// Indexes with the same enum cast that newPlayer uses when it fills a kit, so both must change
// together if Balances stops being indexed by currency.
constexpr std::int64_t balanceOf(const server::Balances& b, Currency c) {
  return b[static_cast<size_t>(c)];
}

// The tests run once for every backend parameter, each on its own directory, store and context.
// Most go through drawSlates, which rolls and then pays; two call payDraw directly to fix the
// slates beforehand. Results are then read back from the store, so an answer that disagrees with
// what was written fails.
class DrawsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // A fixed seed gives whatever draws from the drand48 family the same sequence in each run.
    srand48(7);
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    // GTEST_SKIP returns from SetUp, so the test body does not run, and store and context stay
    // null.
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards, filter, "secret", server::starterKit()}, *store});
    // Records each call of the hook, so a test can tell that a paid draw reports once and a
    // refused one not at all.
    context->afterDraw = [this](server::Store&, std::int32_t player, std::int16_t kind,
                                int slates) {
      hooked.push_back({player, kind, slates});
    };
  }
  // Runs after a skipped or failed SetUp too, so it must not touch store or context.
  void TearDown() override { server::setLogEnabled(true); }
  std::string path() const { return dir.file("korvel.db"); }

  // A new account holding `amount` of `currency` (and nothing else) and no slates but `owned`.
  std::int32_t newPlayer(const std::string& name, Currency currency, std::int64_t amount,
                         std::vector<std::int16_t> owned = {}) {
    // Returns 0 if the account cannot be opened. That failure does not stop the calling test,
    // which would go on with player 0.
    server::StarterKit kit;
    kit.balances[static_cast<size_t>(currency)] = amount;
    kit.collection = std::move(owned);
    std::optional<server::OpenedAccount> opened = store->openAccount(name, kit);
    EXPECT_TRUE(opened);
    return opened ? opened->account.playerId : 0;
  }
  // Reads the store afresh on each call. The result is dereferenced unchecked, so the player must
  // exist.
  server::Balances balances(std::int32_t player) {
    return store->loadPlayer(player)->account.balances;
  }
  std::vector<std::int16_t> owned(std::int32_t player) { return *store->ownedSlates(player); }
  // Needs a slate that the table holds, since the row is dereferenced unchecked.
  std::int64_t levelMofen(std::int16_t slate) const {
    return rules::mofenOfLevel(cards.row(slate)->level);
  }

  // The defaulted comparison lets a whole vector of calls be checked at once, including their
  // number and order.
  struct Hook {
    std::int32_t player;
    std::int16_t kind;
    int slates;
    friend bool operator==(const Hook&, const Hook&) = default;
  };

  // Members are destroyed in reverse order, so the context goes before the store, and the store
  // before the target and this directory. Keep dir first.
  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::SqlStore> store;
  std::unique_ptr<server::ServerContext> context;
  std::vector<Hook> hooked;
};

// Takes each row through drawSlates with a fresh player, then compares the answer, balances,
// ledger, slates and hook with one another.
TEST_P(DrawsTest, EachKindChargesItsPriceExactlyAndRefusesOneShortOfIt) {
  struct Case {
    std::int16_t kind;
    Currency currency;
    std::int64_t have;
    std::int16_t code;
    size_t slates;
  };
  // Rows one unit apart pin a price from both sides: kind 1 fails at 99 gold and passes at 100.
  // Kinds 6, 9 and 11 have the passing row alone. The amounts are literals, so a changed price in
  // the offer table shows up here.
  const Case cases[] = {
      {1, Currency::kGold, 99, code::kDrawCannotPay, 0},
      {1, Currency::kGold, 100, code::kDrawOk, 1},
      {2, Currency::kDiamond, 49, code::kDrawCannotPay, 0},
      {2, Currency::kDiamond, 50, code::kDrawOk, 1},
      {3, Currency::kGold, 999, code::kDrawCannotPay, 0},
      {3, Currency::kGold, 1000, code::kDrawOk, 10},
      {4, Currency::kDiamond, 999, code::kDrawCannotPay, 0},
      {4, Currency::kDiamond, 1000, code::kDrawOk, 10},
      {5, Currency::kRan, 0, code::kDrawCannotPay, 0},
      {5, Currency::kRan, 1, code::kDrawOk, 1},
      {6, Currency::kYin, 1, code::kDrawOk, 1},
      {7, Currency::kJin, 0, code::kDrawCannotPay, 0},
      {7, Currency::kJin, 1, code::kDrawOk, 1},
      // The mofen chests: exactly 10 buy the copper one, 9 do not.
      {8, Currency::kMofen, 9, code::kDrawCannotPay, 0},
      {8, Currency::kMofen, 10, code::kDrawOk, 1},
      {9, Currency::kMofen, 50, code::kDrawOk, 2},
      {10, Currency::kMofen, 149, code::kDrawCannotPay, 0},
      {10, Currency::kMofen, 150, code::kDrawOk, 3},
      {11, Currency::kMofen, 500, code::kDrawOk, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " with " << c.have);
    // All rows share one fixture, so calls recorded for the row before must go.
    hooked.clear();
    const std::int32_t player = newPlayer("p" + std::to_string(n++), c.currency, c.have);
    // Opening the account can itself write ledger rows for the kit, so the draw's rows are counted
    // from here.
    const size_t ledgerBefore = store->ledger(player)->size();
    const server::DrawResult result = server::drawSlates(context->store, *context, player, c.kind);
    EXPECT_EQ(result.answer.code, c.code);
    ASSERT_EQ(result.answer.cardIndexes.size(), c.slates);
    const server::Balances after = balances(player);
    // A refusal must leave no trace: no balances to push, the same money and ledger, no slates and
    // no hook call.
    if (c.code != code::kDrawOk) {
      EXPECT_FALSE(result.balances);
      EXPECT_EQ(balanceOf(after, c.currency), c.have);
      EXPECT_EQ(store->ledger(player)->size(), ledgerBefore);
      EXPECT_TRUE(owned(player).empty());
      EXPECT_TRUE(hooked.empty());
      continue;
    }
    // New slates are owned; the first of each is new, every repeat pays its mofen.
    std::set<std::int16_t> seen;
    std::int64_t again = 0;
    for (std::int16_t slate : result.answer.cardIndexes) {
      // Stops the test before levelMofen would dereference a row that is not there.
      ASSERT_TRUE(cards.contains(slate));
      // The insert fails for a slate already seen in this draw. Three copies of one slate
      // therefore count once as new and add its mofen twice.
      if (!seen.insert(slate).second) again += levelMofen(slate);
    }
    // The set iterates in ascending order without repeats, so ownedSlates has to return its slates
    // that way too.
    EXPECT_EQ(owned(player), std::vector<std::int16_t>(seen.begin(), seen.end()));
    const std::int64_t price = server::economy::drawOffer(c.kind)->price;
    const std::int64_t mofenBefore = c.currency == Currency::kMofen ? c.have : 0;
    const std::int64_t spentBefore = c.currency == Currency::kMofen ? 0 : c.have;
    // A mofen chest takes its price from the balance that repeats pay into. Kind 10 with 150 mofen
    // and one repeat worth 8 ends at 150 - 150 + 8 = 8.
    EXPECT_EQ(balanceOf(after, Currency::kMofen),
              mofenBefore - (c.currency == Currency::kMofen ? price : 0) + again);
    // For a mofen chest the sum above already covers the price; have minus price alone would be
    // wrong as soon as a slate repeats.
    if (c.currency != Currency::kMofen) {
      EXPECT_EQ(balanceOf(after, c.currency), spentBefore - price);
    }
    // The 2007 that follows carries what the store holds.
    ASSERT_TRUE(result.balances);
    EXPECT_EQ(*result.balances, server::moneyRefreshOf(after));
    const std::vector<server::LedgerEntry> ledger = *store->ledger(player);
    // One row for the price, then a single row for all repeats together, or none without repeats.
    // The price row comes first, which the next two checks rely on.
    ASSERT_EQ(ledger.size(), ledgerBefore + 1 + (again > 0 ? 1 : 0));
    EXPECT_EQ(ledger[ledgerBefore].delta, -price);
    EXPECT_EQ(ledger[ledgerBefore].reason, server::economy::drawOffer(c.kind)->reason);
    // The hook gets the number of slates rolled, repeats included, and not the number of new ones.
    EXPECT_EQ(hooked, (std::vector<Hook>{{player, c.kind, static_cast<int>(c.slates)}}));
  }
}

TEST_P(DrawsTest, UnknownKindsAreRefusedAndChargeNothing) {
  const std::int32_t player = newPlayer("alice", Currency::kGold, 5000);
  // 0 and 12 lie just outside the kinds 1 to 11, and 32767 is the largest 16-bit value. With 5000
  // gold the player could pay for either gold kind, so lack of money cannot explain the refusal.
  for (std::int16_t kind : {0, 12, -1, 32767}) {
    SCOPED_TRACE(kind);
    const server::DrawResult result = server::drawSlates(context->store, *context, player, kind);
    EXPECT_EQ(result.answer.code, code::kDrawUnknownKind);
    EXPECT_TRUE(result.answer.cardIndexes.empty());
    EXPECT_FALSE(result.balances);
  }
  EXPECT_EQ(balanceOf(balances(player), Currency::kGold), 5000);
  EXPECT_TRUE(hooked.empty());
}

// Identical calls are not merged: 200 gold pays for two draws at 100, and the third is refused.
TEST_P(DrawsTest, ADrawSentTwiceIsChargedTwiceOnlyWhenPaidTwice) {
  const std::int32_t player = newPlayer("alice", Currency::kGold, 200);
  EXPECT_EQ(server::drawSlates(context->store, *context, player, 1).answer.code, code::kDrawOk);
  EXPECT_EQ(server::drawSlates(context->store, *context, player, 1).answer.code, code::kDrawOk);
  EXPECT_EQ(server::drawSlates(context->store, *context, player, 1).answer.code,
            code::kDrawCannotPay);
  EXPECT_EQ(balanceOf(balances(player), Currency::kGold), 0);
  const std::vector<server::LedgerEntry> ledger = *store->ledger(player);
  size_t paid = 0;
  // Each comparison adds 0 or 1. The kit's gold and mofen from a repeat are positive rows and do
  // not count.
  for (const server::LedgerEntry& e : ledger) paid += e.delta == -100;
  EXPECT_EQ(paid, 2u);
  EXPECT_EQ(hooked.size(), 2u);
}

TEST_P(DrawsTest, SlatesOwnedOrDrawnTwiceTurnIntoMofenInOneLedgerRow) {
  // Slate 5 is owned; 9 comes twice.
  const std::int32_t player = newPlayer("alice", Currency::kGold, 100, {5});
  // slates and mofen run in parallel. Slate 5 is owned and pays 2, the first 9 is new and pays
  // nothing, the second 9 pays 8: 10 mofen in all.
  const Store::DrawPayment payment{.currency = Currency::kGold,
                                   .price = 100,
                                   .reason = "test draw",
                                   .slates = {5, 9, 9},
                                   .mofen = {2, 8, 8},
                                   .mofenReason = "again"};
  const Store::DrawReceipt receipt = store->payDraw(player, payment);
  ASSERT_EQ(receipt.result, BalanceResult::kDone);
  // The second 9 is not new because the first one made it owned within the same payment.
  EXPECT_EQ(receipt.isNew, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(balanceOf(receipt.balances, Currency::kMofen), 10);
  EXPECT_EQ(balanceOf(receipt.balances, Currency::kGold), 0);
  EXPECT_EQ(owned(player), (std::vector<std::int16_t>{5, 9}));
  const std::vector<server::LedgerEntry> ledger = *store->ledger(player);
  ASSERT_EQ(ledger.size(), 3u);  // the kit's gold, the price, the mofen
  EXPECT_EQ(ledger[2].currency, Currency::kMofen);
  EXPECT_EQ(ledger[2].delta, 10);
  EXPECT_EQ(ledger[2].reason, "again");

  // Not enough gold for a second one: nothing is written, not even the slates.
  const Store::DrawPayment second{.currency = Currency::kGold,
                                  .price = 100,
                                  .reason = "test draw",
                                  .slates = {11},
                                  .mofen = {2},
                                  .mofenReason = "again"};
  EXPECT_EQ(store->payDraw(player, second).result, BalanceResult::kInsufficient);
  EXPECT_EQ(owned(player), (std::vector<std::int16_t>{5, 9}));
  EXPECT_EQ(store->ledger(player)->size(), 3u);
  EXPECT_EQ(store->payDraw(player + 50, second).result, BalanceResult::kUnknownPlayer);
}

TEST_P(DrawsTest, RollsFollowTheLevelWeightsOverTheLevelsTheTableHolds) {
  // Gold tickets never give levels 1 and 2; every level they can give comes up.
  const server::economy::DrawOffer& gold = *server::economy::drawOffer(7);
  std::set<int> levels;
  // Enough rolls to meet rare levels: one that comes up once in 50 is missed 300 times running in
  // about 0.2% of cases.
  for (int i = 0; i < 300; ++i) {
    const std::vector<std::int16_t> slates = server::rollSlates(cards, gold);
    ASSERT_EQ(slates.size(), 1u);
    levels.insert(cards.row(slates[0])->level);
  }
  // Comparing the whole set catches both a level that must not appear and one that never came up.
  EXPECT_EQ(levels, (std::set<int>{3, 4, 5}));

  // The first five slates of the table: levels 2, 2, 3, 2, 1. A weighted level without
  // slates is never rolled, and an offer left with no weight rolls nothing.
  std::ifstream file(KORVEL_RES_DATA "/blocks.csv");
  std::vector<std::string> lines(5);
  for (std::string& line : lines) ASSERT_TRUE(std::getline(file, line));
  // n may be at most 5, the number of lines read above.
  auto firstRows = [&](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += lines[i] + '\n';
    return text;
  };
  server::CardTable five;
  ASSERT_TRUE(five.parse(firstRows(5)));
  // The weights stand for levels 1 to 5 in order, here level 1 with weight 1 and level 4 with 5.
  // These rows hold no level 4, and the fifth slate is the only one of level 1.
  server::economy::DrawOffer offer{.kind = 1, .slates = 10, .levelWeights = {1, 0, 0, 5, 0}};
  // The parentheses matter: this is ten copies of slate 5, while braces would make the two
  // elements 10 and 5.
  EXPECT_EQ(server::rollSlates(five, offer), std::vector<std::int16_t>(10, 5));
  offer.levelWeights = {0, 0, 0, 5, 5};
  EXPECT_TRUE(server::rollSlates(five, offer).empty());

  // Drawing where the kind's levels have no slate (gold tickets on two level-2 slates) is
  // refused before anything is charged.
  server::CardTable two;
  ASSERT_TRUE(two.parse(firstRows(2)));
  // Uses the fixture's store, so the player opened below is visible to both this context and the
  // helpers.
  server::ServerContext small{{two, filter, "secret", server::starterKit()}, *store};
  const std::int32_t player = newPlayer("alice", Currency::kJin, 1);
  EXPECT_EQ(server::drawSlates(small.store, small, player, 7).answer.code,
            code::kDrawNothingToRoll);
  EXPECT_EQ(balanceOf(balances(player), Currency::kJin), 1);
}

// Two threads pay through separate connections, so a mutex inside one store object could not make
// this pass.
TEST_P(DrawsTest, OfTwoRacingDrawsOnTheLastPriceOnlyOnePasses) {
  const std::int32_t player = newPlayer("alice", Currency::kGold, 0);
  // A second store on the same file: another connection, as a second server process has.
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  const Store::DrawPayment payment{.currency = Currency::kGold,
                                   .price = 100,
                                   .reason = "raced draw",
                                   .slates = {9},
                                   .mofen = {8},
                                   .mofenReason = "again"};
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    // The last round left 0 gold, so this makes exactly one price available.
    ASSERT_EQ(store->changeBalance(player, Currency::kGold, 100, "refill"), BalanceResult::kDone);
    // Holds both threads until the second arrives, so that the two payments start as close
    // together as possible.
    std::barrier start(2);
    // Each thread writes only its own element, and they are read after both joins, so no lock is
    // needed.
    BalanceResult results[2];
    auto draw = [&](server::SqlStore* s, BalanceResult* result) {
      start.arrive_and_wait();
      *result = s->payDraw(player, payment).result;
    };
    std::thread a(draw, store.get(), &results[0]);
    std::thread b(draw, other.get(), &results[1]);
    a.join();
    b.join();
    const int passed = (results[0] == BalanceResult::kDone) + (results[1] == BalanceResult::kDone);
    // Two passes would spend the same 100 gold twice; none would mean that the race refused a draw
    // that could be paid.
    ASSERT_EQ(passed, 1) << "round " << round;
    ASSERT_EQ(balanceOf(balances(player), Currency::kGold), 0);
  }
  const std::vector<server::LedgerEntry> ledger = *store->ledger(player);
  size_t paid = 0;
  for (const server::LedgerEntry& e : ledger) paid += e.reason == "raced draw";
  EXPECT_EQ(paid, static_cast<size_t>(kRounds));
  // Slate 9 was new once and paid its mofen every later round.
  EXPECT_EQ(balanceOf(balances(player), Currency::kMofen), 8 * (kRounds - 1));
}

}  // namespace

// A TEST_P suite runs nothing until it is instantiated with parameters.
KORVEL_ON_EVERY_BACKEND(DrawsTest);
