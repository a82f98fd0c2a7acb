// Chests on the server: the rules on a stored state, the store applying them in one
// transaction with the balances, and the requests served over a session's link.
#include "Chests.h"

#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <thread>

#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "ServerContext.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "WireClient.h"
#include "rules/CardTable.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using server::ChestDecision;
using server::ChestGrant;
using server::ChestResult;
using server::ChestSlotState;
using server::ChestState;
using server::Currency;
using testsupport::Packet;

// A fixed time in seconds, handed to the rules as the present, so the rule tests do not depend on
// a clock; the request tests run on the server's own.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr ChestGrant kGrant{.slateId = 7, .duplicateMofen = 8, .gold = 50};

ChestState withSlots(std::array<ChestSlotState, 3> slots, std::int16_t small = 0,
                     std::int16_t gold = 0) {
  return ChestState{small, gold, slots};
}

// --- the rules ----------------------------------------------------------------------------

TEST(ChestRules, TheCountersDecideWhichKindsCanBeClaimed) {
  struct Case {
    std::int16_t small, gold;
    int kind;
    bool allowed;
  };
  // Kind 1 needs 5 on the small counter, kind 2 needs 8, and kind 3 needs 3 on the gold counter.
  // The last two cases have both counters high enough, so kinds 0 and 4 are refused for not
  // existing.
  for (Case c :
       {Case{4, 0, 1, false}, Case{5, 0, 1, true}, Case{6, 0, 1, true}, Case{7, 0, 1, true},
        Case{8, 0, 1, true}, Case{5, 0, 2, false}, Case{7, 0, 2, false}, Case{8, 0, 2, true},
        Case{8, 2, 3, false}, Case{0, 3, 3, true}, Case{8, 3, 0, false}, Case{8, 3, 4, false}}) {
    const ChestDecision d = server::claimChest(withSlots({}, c.small, c.gold), c.kind);
    EXPECT_EQ(d.refusal.empty(), c.allowed) << c.small << "/" << c.gold << " kind " << c.kind;
    if (!c.allowed) continue;
    const ChestState& after = d.change.after;
    EXPECT_EQ(after.slots[0], (ChestSlotState{static_cast<std::int16_t>(c.kind), 0}));
    // The counter the claim used empties; the other one stays.
    EXPECT_EQ(after.smallProgress, c.kind == 3 ? c.small : 0);
    EXPECT_EQ(after.goldProgress, c.kind == 3 ? 0 : c.gold);
  }
}

TEST(ChestRules, AClaimTakesTheFirstFreeSlotAndNoneWhenAllAreTaken) {
  const ChestState gap = withSlots({{{1, 0}, {}, {2, 0}}}, 5);
  EXPECT_EQ(server::claimChest(gap, 1).change.after.slots[1], (ChestSlotState{1, 0}));
  // Counters of 8 and 3 would allow both claims below, so it is the full slots that refuse them.
  const ChestState full = withSlots({{{1, 0}, {3, 0}, {2, 0}}}, 8, 3);
  EXPECT_FALSE(server::claimChest(full, 1).refusal.empty());
  EXPECT_FALSE(server::claimChest(full, 3).refusal.empty());
}

TEST(ChestRules, OnlyOneChestUnlocksOrWaitsUnopenedAtATime) {
  struct Case {
    const char* what;
    ChestState state;
    int slot;
    bool allowed;
  };
  // Slots are numbered from 1 here and the array from 0, hence the c.slot - 1 below. The third
  // case fixes a rule that is easy to miss: an unlock that ended 60 seconds ago still blocks the
  // next one until its chest is opened.
  const Case cases[] = {
      {"locked chest", withSlots({{{1, 0}, {2, 0}, {}}}), 2, true},
      {"another one unlocking", withSlots({{{1, kNow + 60}, {2, 0}, {}}}), 2, false},
      {"another one unlocked, not opened", withSlots({{{1, kNow - 60}, {2, 0}, {}}}), 2, false},
      {"itself started", withSlots({{{1, kNow + 60}, {}, {}}}), 1, false},
      {"empty slot", withSlots({{{1, 0}, {}, {}}}), 2, false},
      {"no such slot", withSlots({{{1, 0}, {}, {}}}), 4, false},
  };
  for (const Case& c : cases) {
    const ChestDecision d = server::startUnlock(c.state, c.slot, kNow, 1800);
    EXPECT_EQ(d.refusal.empty(), c.allowed) << c.what;
    if (c.allowed) {
      EXPECT_EQ(d.change.after.slots[static_cast<size_t>(c.slot - 1)].unlockEnd, kNow + 1800);
    }
  }
}

TEST(ChestRules, OnlyAnUnlockThatHasEndedOpensWithoutDiamonds) {
  struct Case {
    const char* what;
    std::int64_t unlockEnd;
    bool allowed;
  };
  // An end of 0 is less than kNow, yet it means never started, so an end time in the past is not
  // enough to open a chest. At kNow exactly the unlock counts as ended.
  for (Case c : {Case{"never started", 0, false}, Case{"a second left", kNow + 1, false},
                 Case{"ends now", kNow, true},
                 Case{"ended while the game was closed", kNow - 86'400, true}}) {
    const ChestDecision d =
        server::openUnlocked(withSlots({{{}, {3, c.unlockEnd}, {}}}), 2, kNow, kGrant);
    EXPECT_EQ(d.refusal.empty(), c.allowed) << c.what;
    if (!c.allowed) continue;
    EXPECT_EQ(d.change.after.slots[1], ChestSlotState{});
    EXPECT_EQ(d.change.diamondCost, 0);
    EXPECT_EQ(d.change.slateId, kGrant.slateId);
    EXPECT_EQ(d.change.gold, kGrant.gold);
  }
}

TEST(ChestRules, OpeningAtOnceCostsWhatTheServerWorksOutFromTheTimeLeft) {
  // One diamond for each full 100 seconds: 99 / 100 gives 0, 10800 / 100 gives 108, and a time
  // already past costs nothing.
  EXPECT_EQ(server::economy::chestOpenCost(99), 0);
  EXPECT_EQ(server::economy::chestOpenCost(100), 1);
  EXPECT_EQ(server::economy::chestOpenCost(3 * 3600), 108);
  EXPECT_EQ(server::economy::chestOpenCost(-5), 0);

  struct Case {
    const char* what;
    std::int64_t left;
    std::int32_t offered;
    bool allowed;
    std::int32_t charged;
  };
  // The offer is the client's upper limit, the charge is the server's own figure: with 100 seconds
  // left an offer of 50 is charged 1, while 107 for a cost of 108 is refused.
  for (Case c :
       {Case{"99 s for nothing", 99, 0, true, 0}, Case{"100 s for nothing", 100, 0, false, 0},
        Case{"100 s for one", 100, 1, true, 1},
        Case{"three hours for 108", 3 * 3600, 108, true, 108},
        Case{"three hours for 107", 3 * 3600, 107, false, 0},
        Case{"a forged negative cost", 3 * 3600, -1, false, 0},
        Case{"more offered than it costs", 100, 50, true, 1},
        Case{"ended meanwhile", -3, 1, true, 0}}) {
    const ChestDecision d =
        server::openAtOnce(withSlots({{{2, kNow + c.left}, {}, {}}}), 1, c.offered, kNow, kGrant);
    EXPECT_EQ(d.refusal.empty(), c.allowed) << c.what;
    if (c.allowed) {
      EXPECT_EQ(d.change.diamondCost, c.charged) << c.what;
    }
  }
  // By arithmetic alone this chest would cost 0, since its end time of 0 lies far in the past; it
  // is refused all the same, however much is offered.
  EXPECT_FALSE(
      server::openAtOnce(withSlots({{{2, 0}, {}, {}}}), 1, 500, kNow, kGrant).refusal.empty())
      << "a chest whose unlock was not started";
}

TEST(ChestRules, AChestHoldsASlateOfItsKindsLevelsAndItsGold) {
  server::CardTable cards;
  ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
  for (int kind = 1; kind <= 3; ++kind) {
    const server::economy::ChestKind& chest = *server::economy::chestKind(kind);
    for (int draw = 0; draw < 20; ++draw) {
      const ChestGrant grant = server::drawChestGrant(cards, kind);
      ASSERT_TRUE(cards.contains(grant.slateId)) << kind;
      const int level = cards.level(grant.slateId);
      EXPECT_GE(level, chest.lowestLevel);
      EXPECT_LE(level, chest.highestLevel);
      EXPECT_EQ(grant.duplicateMofen, rules::mofenOfLevel(level));
      EXPECT_EQ(grant.gold, chest.gold);
    }
  }
  EXPECT_EQ(server::chestUnlockSeconds(1, 1), 1800);
  EXPECT_EQ(server::chestUnlockSeconds(3, 0.001), 29);
  // The second argument scales the time. 1800 * 1e-9 is far below one second, and the result is
  // held at 1.
  EXPECT_EQ(server::chestUnlockSeconds(1, 1e-9), 1);
}

// --- the store ----------------------------------------------------------------------------

class ChestStoreTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // GTEST_SKIP returns from this function alone. TearDown() still runs and turns the log back
    // on, and a derived SetUp() has to check for the skip itself.
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    player = newPlayer("alice");
    ASSERT_GT(player, 0);
  }
  void TearDown() override { server::setLogEnabled(true); }

  std::int32_t newPlayer(const char* name) {
    std::optional<server::OpenedAccount> opened = store->openAccount(name, server::starterKit());
    return opened ? opened->account.playerId : 0;
  }
  // A rule that sets the state to `after` with `change`'s grant and cost.
  server::ChestOutcome apply(server::ChestChange change) {
    // The stored state is ignored, and the empty refusal means yes, so the change is applied as it
    // stands. Its after replaces the player's whole chest state: a change that leaves after at its
    // default clears the slots and counters.
    return store->changeChests(player, [&](const ChestState&) {
      return ChestDecision{{}, change};
    });
  }
  std::int64_t balance(Currency currency) {
    return store->loadPlayer(player)->account.balances[static_cast<size_t>(currency)];
  }
  void setDiamonds(std::int64_t amount) {
    // changeBalance() takes a difference, not a target: to get from 500 to 108 it is given -392.
    // The balance is read first, so nothing else may change it in between.
    ASSERT_EQ(store->changeBalance(player, Currency::kDiamond, amount - balance(Currency::kDiamond),
                                   "test"),
              server::BalanceResult::kDone);
  }
  void finishBotBattle(std::int16_t outcome) {
    server::BattleRecord record;
    record.botBattle = true;
    record.sides[0] = {player, "alice", 0, outcome, 0, {}, 0, 0, 0, 0, {}};
    // The bot's outcome mirrors the player's: 1 gives 3 - 1 = 2, 2 gives 1, and a draw stays 3 on
    // both sides.
    record.sides[1] = {0, "bot", 0, static_cast<std::int16_t>(outcome == 3 ? 3 : 3 - outcome),
                       0, {},    0, 0,
                       0, 0,     {}};
    ASSERT_TRUE(store->finishBattle(record));
  }

  testsupport::TempDir dir;

  // Declared before store, so that store is destroyed first and the target outlives what was
  // opened from it.
  testsupport::StoreTarget target{GetParam()};
  std::unique_ptr<server::SqlStore> store;
  std::int32_t player = 0;
};

TEST_P(ChestStoreTest, FinishedBattlesFillTheCountersUpToTheirMarks) {
  EXPECT_EQ(*store->chests(player), ChestState{});
  finishBotBattle(2);
  finishBotBattle(3);
  EXPECT_EQ(store->chests(player)->smallProgress, 2);
  EXPECT_EQ(store->chests(player)->goldProgress, 0);  // only wins fill the gold counter
  // With the loss and the draw this makes twelve battles and ten wins, past both marks, and the
  // counters stop there.
  for (int i = 0; i < 10; ++i) finishBotBattle(1);
  EXPECT_EQ(store->chests(player)->smallProgress, server::economy::kSmallProgressCap);
  EXPECT_EQ(store->chests(player)->goldProgress, server::economy::kGoldProgressCap);
  EXPECT_FALSE(store->chests(9999)) << "no such player";
}

TEST_P(ChestStoreTest, OpeningPaysTheCostAndGrantsTheSlateOrItsMofenWithLedgerRows) {
  setDiamonds(108);
  const std::int64_t gold = balance(Currency::kGold);
  server::ChestChange change;
  change.diamondCost = 108;
  change.slateId = 99;  // not in the starter collection
  change.duplicateMofen = 30;
  change.gold = 150;
  change.reason = "opened a chest";
  server::ChestOutcome first = apply(change);
  ASSERT_EQ(first.result, ChestResult::kDone);
  EXPECT_TRUE(first.slateNew);
  EXPECT_EQ(balance(Currency::kDiamond), 0) << "exactly the cost is enough";
  EXPECT_EQ(balance(Currency::kGold), gold + 150);
  EXPECT_EQ(balance(Currency::kMofen), 0);
  EXPECT_EQ(first.balances[static_cast<size_t>(Currency::kGold)], gold + 150);
  const std::vector<std::int16_t> owned = *store->ownedSlates(player);
  EXPECT_NE(std::find(owned.begin(), owned.end(), 99), owned.end());

  // The first opening used up the last diamond, so a cost above 0 would now fail.
  change.diamondCost = 0;
  server::ChestOutcome again = apply(change);
  ASSERT_EQ(again.result, ChestResult::kDone);
  EXPECT_FALSE(again.slateNew);
  EXPECT_EQ(balance(Currency::kMofen), 30) << "an owned slate turns into its mofen";

  const std::vector<server::LedgerEntry> ledger = *store->ledger(player);
  // The two openings alone move four balances: diamonds and gold in the first, mofen and gold in
  // the second. setDiamonds() may add one more row, hence the lower bound.
  ASSERT_GE(ledger.size(), 4u);
  const server::LedgerEntry& last = ledger.back();
  EXPECT_EQ(last.reason, "opened a chest");
}

TEST_P(ChestStoreTest, TooFewDiamondsOrARefusalWriteNothing) {
  ASSERT_EQ(apply({withSlots({{{2, kNow}, {}, {}}}), 0, 0, 0, 0, "claim"}).result,
            ChestResult::kDone);
  setDiamonds(107);
  const ChestState stored = *store->chests(player);
  // One diamond short. The change would also empty the slots, so an unchanged state shows that the
  // whole change was dropped and not just the payment.
  server::ChestOutcome poor = apply({ChestState{}, 108, 12, 8, 150, "opened at once"});
  EXPECT_EQ(poor.result, ChestResult::kInsufficient);
  EXPECT_EQ(poor.state, stored);
  server::ChestOutcome refused = store->changeChests(player, [](const ChestState&) {
    return ChestDecision{"not now", {}};
  });
  EXPECT_EQ(refused.result, ChestResult::kRefused);
  EXPECT_EQ(refused.refusal, "not now");
  EXPECT_EQ(*store->chests(player), stored);
  EXPECT_EQ(balance(Currency::kDiamond), 107);
  // This rule would accept, so the result comes from the player not existing.
  EXPECT_EQ(store->changeChests(9999, [](const ChestState&) { return ChestDecision{}; }).result,
            ChestResult::kUnknownPlayer);
}

TEST_P(ChestStoreTest, TheChestsSurviveReopeningTheStore) {
  // One chest unlocking, one locked, one empty slot and two different counters, so that a lost or
  // swapped value shows.
  const ChestState state = withSlots({{{1, kNow + 5}, {3, 0}, {}}}, 4, 2);
  ASSERT_EQ(apply({state, 0, 0, 0, 0, "claim"}).result, ChestResult::kDone);
  store.reset();
  store = target.open();
  ASSERT_TRUE(store);
  EXPECT_EQ(*store->chests(player), state);
}

TEST_P(ChestStoreTest, TheSameOpeningRacedFromTwoStoresPaysOnce) {
  ASSERT_EQ(apply({withSlots({{{3, kNow - 10}, {}, {}}}), 0, 0, 0, 0, "claim"}).result,
            ChestResult::kDone);
  const std::int64_t gold = balance(Currency::kGold);
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  // Holds each thread until the other has arrived, so that the two openings overlap as closely as
  // possible.
  std::barrier start(2);
  ChestResult results[2];
  auto open = [&](server::SqlStore* s, ChestResult* result) {
    start.arrive_and_wait();
    *result = s->changeChests(player, [](const ChestState& before) {
                 // The rule has to run on the state read inside the store's transaction: the later
                 // opening then sees the slot already emptied and refuses. If both saw the chest,
                 // its gold would be paid twice.
                 return server::openUnlocked(before, 1, kNow, kGrant);
               }).result;
  };
  std::thread a(open, store.get(), &results[0]);
  std::thread b(open, other.get(), &results[1]);
  a.join();
  b.join();
  // The comparisons add up as 0 or 1: exactly one opening is done, and the other ends as a plain
  // refusal rather than a store error.
  EXPECT_EQ((results[0] == ChestResult::kDone) + (results[1] == ChestResult::kDone), 1);
  EXPECT_EQ((results[0] == ChestResult::kRefused) + (results[1] == ChestResult::kRefused), 1);
  EXPECT_EQ(balance(Currency::kGold), gold + kGrant.gold);
}

// --- the requests -------------------------------------------------------------------------

class RecordingLink : public server::SessionLink {
 public:
  // Several packets may come in one piece: each is split off by its length word.
  void send(std::span<const std::uint8_t> bytes) override {
    // The first four bytes give the packet's length, lowest byte first, themselves included. A
    // piece of 12 + 20 bytes is cut at 12, then at 20, and leaves nothing over.
    while (bytes.size() >= 4) {
      // The top byte is widened before the shift, since a value of 128 or more shifted by 24 does
      // not fit in an int.
      const std::size_t length =
          bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::size_t>(bytes[3]) << 24;
      // A length of 0 would keep the loop going forever, and one past the end would read outside
      // the piece, so both stop here.
      ASSERT_GE(length, 8u);
      ASSERT_LE(length, bytes.size());
      sent.emplace_back(bytes.begin() + 4, bytes.begin() + static_cast<std::ptrdiff_t>(length));
      bytes = bytes.subspan(length);
    }
    EXPECT_TRUE(bytes.empty());
    ++pieces;
  }
  void close(std::string_view) override {}
  std::uint64_t linkId() const override { return 1; }
  std::vector<Packet> sent;
  int pieces = 0;
};

class ChestRequestsTest : public ChestStoreTest {
 protected:
  void SetUp() override {
    ChestStoreTest::SetUp();
    // A skip or failure in the base SetUp() returns from that function alone; without this check
    // *store would be used while it may still be null.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    // Built once the cards are loaded and the store is open. Being the last member, it is
    // destroyed before cards, filter and the base class's store.
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards, filter, "secret", server::starterKit()}, *store});
  }
  // Serves the request; the packets sent in answer.
  // Every answer goes to the link in one piece.
  template <wire::msg::Message M>
  std::vector<Packet> serve(const M& request) {
    // bytes is a view into packet, so packet has to live until serveChests() returns. The length
    // word is cut off, as the server is handed the rest.
    wire::Writer packet = wire::msg::encodeRequest(request, player);
    std::span<const std::uint8_t> bytes = packet.finish();
    RecordingLink link;
    EXPECT_TRUE(
        server::serveChests(context->store, *context, link, player, M::kNumber, bytes.subspan(4)));
    EXPECT_EQ(link.pieces, 1);
    return link.sent;
  }
  // The chest state a request is answered with (its code), checking the answer's number.
  template <typename A, wire::msg::Message M>
  A stateAfter(const M& request, size_t packets = 1) {
    const std::vector<Packet> sent = serve(request);
    EXPECT_EQ(sent.size(), packets);
    if (sent.empty()) return A{};
    std::optional<A> answer = wire::msg::decode<A>(sent[0]);
    EXPECT_TRUE(answer);
    return answer.value_or(A{});
  }

  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::ServerContext> context;
};

TEST_P(ChestRequestsTest, AClaimedChestUnlocksAndOpensOnceItsSlateFollowingTheState) {
  // Five wins put 5 on the small counter and fill the gold one, which stops at 3: enough for a
  // kind 1 chest now and a kind 3 chest later.
  for (int i = 0; i < 5; ++i) finishBotBattle(1);
  EXPECT_EQ((stateAfter<in::Treasure>(out::GetTreasure{}).smallProgress), 5);

  const auto claimed = stateAfter<in::TreasureGetBox>(out::GetBox{1});
  EXPECT_EQ(claimed.code, server::code::kChestOk);
  EXPECT_EQ(claimed.slots[0].type, 1);
  EXPECT_EQ(claimed.smallProgress, 0);
  EXPECT_EQ(claimed.goldProgress, 3);
  EXPECT_EQ((stateAfter<in::TreasureGetBox>(out::GetBox{1}).code), server::code::kChestRefused)
      << "the claim sent twice";

  EXPECT_EQ((stateAfter<in::TreasureTimeUp>(out::TimeUp{{1}}).code), server::code::kChestRefused)
      << "opened before its unlock was started";
  const auto unlocking = stateAfter<in::TreasureOpenBox>(out::OpenBox{{1}});
  EXPECT_EQ(unlocking.code, server::code::kChestOk);
  EXPECT_GT(unlocking.slots[0].unlockEnd, 0);
  // Lands in slot 2, behind the chest being unlocked; the gold counter of 3 that the first claim
  // left alone pays for it.
  ASSERT_EQ((stateAfter<in::TreasureGetBox>(out::GetBox{3}).code), server::code::kChestOk);
  EXPECT_EQ((stateAfter<in::TreasureOpenBox>(out::OpenBox{{2}}).code), server::code::kChestRefused)
      << "a second unlock";
  EXPECT_EQ((stateAfter<in::TreasureTimeUp>(out::TimeUp{{1}}).code), server::code::kChestRefused)
      << "opened before its unlock ended";

  // 30 minutes cost 18 diamonds; a client that offers less is refused.
  EXPECT_EQ((stateAfter<in::TreasureFinishBox>(out::FinishBox{.slot = 1, .diamondCost = 1}).code),
            server::code::kChestRefused);
  const std::int64_t diamonds = balance(Currency::kDiamond);
  const std::vector<Packet> sent = serve(out::FinishBox{.slot = 1, .diamondCost = 18});
  ASSERT_EQ(sent.size(), 3u);
  std::optional<in::TreasureFinishBox> state = wire::msg::decode<in::TreasureFinishBox>(sent[0]);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->code, server::code::kChestOk);
  EXPECT_EQ(state->slots[0].type, 0);
  EXPECT_EQ(state->slots[1].type, 3);
  std::optional<in::AddNewCard> slate = wire::msg::decode<in::AddNewCard>(sent[1]);
  ASSERT_TRUE(slate);
  EXPECT_TRUE(cards.contains(slate->slateId));
  std::optional<in::MoneyRefresh> money = wire::msg::decode<in::MoneyRefresh>(sent[2]);
  ASSERT_TRUE(money);
  // The server's clock runs on: with 1800 seconds left the cost is 18, and one second later 1799 /
  // 100 gives 17, so both are accepted.
  EXPECT_LE(diamonds - money->diamond, 18);
  EXPECT_GE(diamonds - money->diamond, 17);
  EXPECT_EQ(money->diamond, balance(Currency::kDiamond));

  EXPECT_EQ((stateAfter<in::TreasureFinishBox>(out::FinishBox{.slot = 1, .diamondCost = 18}).code),
            server::code::kChestRefused)
      << "opened twice";
  EXPECT_EQ(balance(Currency::kDiamond), money->diamond);
}

TEST_P(ChestRequestsTest, TooFewDiamondsAreRefusedWithTheirOwnCode) {
  ASSERT_EQ(apply({withSlots({{{3, 0}, {}, {}}}), 0, 0, 0, 0, "claim"}).result, ChestResult::kDone);
  ASSERT_EQ((stateAfter<in::TreasureOpenBox>(out::OpenBox{{1}}).code), server::code::kChestOk);
  setDiamonds(10);
  // The offer covers the cost, so it is the balance of 10 that falls short; an offer that was too
  // low would come back as kChestRefused instead.
  const auto refused =
      stateAfter<in::TreasureFinishBox>(out::FinishBox{.slot = 1, .diamondCost = 300});
  EXPECT_EQ(refused.code, server::code::kChestTooFewDiamonds);
  EXPECT_EQ(refused.slots[0].type, 3);
  EXPECT_EQ(balance(Currency::kDiamond), 10);
}

}  // namespace

// A TEST_P suite runs when it is instantiated under its own name. ChestRequestsTest derives from
// ChestStoreTest but still needs its own line, and inheriting the fixture does not bring the store
// tests along.
KORVEL_ON_EVERY_BACKEND(ChestRequestsTest);
KORVEL_ON_EVERY_BACKEND(ChestStoreTest);
