// The activities and gift codes through a session: states derived from what the server knows,
// claims paid once with the balances pushed, refusals, the gift codes' limits, two stores on
// one file, and the add-code command.
#include "Activities.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <ctime>
#include <thread>

#include "CodeCommand.h"
#include "SessionFixture.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"
#include "wire/messages/Social.h"

namespace {

using namespace sessiontest;
using server::Currency;
namespace economy = server::economy;

// 2026-12-24 12:00 local time, and a day later.
std::int64_t noonOf(int day) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = day;
  t.tm_hour = 12;
  // A negative tm_isdst lets mktime work out whether daylight saving applies on that date, so the
  // result is noon by the local clock in any time zone.
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

// The helpers share last_, which holds the packets of the latest request only, and now_, which a
// test assigns to move the server to another day. Each TEST_P below starts from a new fixture
// object, so neither carries over between tests.
class ActivitiesTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns from that function only, so it has to be
    // checked here before context is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    // The lambda reads now_ at each call, so a test changes the day by assigning now_ and need not
    // set the clock again. Only the achievements get this clock; the gift code tests take their
    // times from std::time.
    context->achievements.setClock([this] { return now_; });
  }
  std::int32_t player(Client& client, const char* account) {
    const std::int32_t id = signUp(client, account, account);
    // ASSERT needs a function returning void, so a failed sign-up is reported here and the caller
    // goes on with the bad id.
    EXPECT_GE(id, 1);
    return id;
  }
  // The packets one request brought, by number.
  std::vector<std::int32_t> numbersOf(Client& client, const auto& request, std::int32_t id) {
    EXPECT_TRUE(client.feed(request, id));
    // Replaces the packets of the previous request, so lastOf() has to be asked before the next
    // request is sent. The exact list of numbers lets a test check the order of the packets and
    // that nothing else was sent.
    last_ = client.link.take();
    std::vector<std::int32_t> numbers;
    for (const Packet& p : last_) numbers.push_back(testsupport::numberOf(p));
    return numbers;
  }
  template <wire::msg::Message M>
  std::optional<M> ask(Client& client, const auto& request, std::int32_t id) {
    // The numbers are dropped; the call is made for its effect on last_, so the other packets of
    // the same request can still be read with lastOf() afterwards.
    numbersOf(client, request, id);
    return lastOf<M>();
  }
  template <wire::msg::Message M>
  std::optional<M> lastOf() const {
    // Takes the first packet with the message's number from the last request; a second one of the
    // same number would go unseen. Without a match the result is nullopt, which the callers have
    // to check before using it.
    for (const Packet& packet : last_) {
      if (testsupport::numberOf(packet) == M::kNumber) return wire::msg::decode<M>(packet);
    }
    return std::nullopt;
  }
  std::vector<std::int16_t> values(Client& client, std::int16_t kind, std::int32_t id) {
    std::optional<in::GetActivity> state = ask<in::GetActivity>(client, out::GetActivity{kind}, id);
    // Expects the kind to be known. A test that wants the refusal of a kind calls ask() itself, as
    // this check would fail on it.
    EXPECT_TRUE(state && state->code == 0);
    return state ? state->values : std::vector<std::int16_t>{};
  }
  std::int16_t claim(Client& client, std::int16_t kind, std::int16_t item, std::int32_t id) {
    std::optional<in::GetSingleActivity> answer =
        ask<in::GetSingleActivity>(client, out::GetSingleActivity{kind, item}, id);
    EXPECT_TRUE(answer);
    // The -1 only gives the caller something to compare after the expectation above has already
    // failed.
    return answer ? answer->code : -1;
  }
  std::int64_t balance(std::int32_t id, Currency currency) {
    // Reads the stored account and not the pushed packet, so a test can check that the two agree.
    // The currency's enum value is the index into the balances.
    return store->loadPlayer(id)->account.balances[static_cast<size_t>(currency)];
  }
  // A recharge of that many yuan credited to the player, as the payment path credits it.
  void credit(std::int32_t id, std::int32_t yuan) {
    server::RechargeOrder order;
    // Gives order1, order2 and so on, so one test can credit several orders without their ids
    // meeting.
    order.orderId = "order" + std::to_string(nextOrder_++);
    order.playerId = id;
    order.yuan = yuan;
    order.accountId = "acct";
    ASSERT_TRUE(store->openOrder(order));
    // The order goes through three steps, opened, marked paid, then credited, and each is asserted
    // because the next builds on it. The yuan and the account passed here repeat those the order
    // was opened with.
    ASSERT_EQ(store->markOrderPaid(order.orderId, yuan, "acct", "p" + order.orderId),
              server::OrderPaidResult::kPaid);
    ASSERT_TRUE(store->creditOrder(id, order.orderId, [](std::int32_t, bool) { return 10; }));
  }

  // Noon lies twelve hours from either midnight, so the day is plain whatever the time zone of the
  // machine.
  std::int64_t now_ = noonOf(24);
  std::vector<Packet> last_;
  int nextOrder_ = 1;
};

TEST_P(ActivitiesTest, TheFirstDaysSignInIsPaidOnceWithTheBalancesBeforeTheAnswer) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  // Signing up already counts as the first day. In these lists 0 is a day not reached, 1 one that
  // can be claimed and 2 one already claimed.
  const std::vector<std::int16_t> states = values(*client, economy::kActivitySignIn, id);
  ASSERT_EQ(states.size(), 9u);
  EXPECT_EQ(states, (std::vector<std::int16_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));

  const std::int64_t diamonds = balance(id, Currency::kDiamond);
  // 2007 is the balance push and 13004 the answer to the claim. The refusal further down brings
  // 13004 alone, which shows that no balances are pushed when nothing is paid.
  EXPECT_EQ(numbersOf(*client, out::GetSingleActivity{economy::kActivitySignIn, 0}, id),
            (std::vector<std::int32_t>{2007, 13004}));
  EXPECT_EQ(lastOf<in::GetSingleActivity>()->code, code::kActivityOk);
  EXPECT_EQ(lastOf<in::MoneyRefresh>()->diamond, diamonds + economy::kSignInRewards[0].amount);
  // The pushed amount and the stored amount are checked separately, since a push could show a sum
  // that was never saved.
  EXPECT_EQ(balance(id, Currency::kDiamond), diamonds + economy::kSignInRewards[0].amount);
  // The newest ledger entry names the kind and the item, so a payment can be traced back to the
  // claim that made it.
  EXPECT_EQ(store->ledger(id)->back().reason, "activity 2 item 0");

  // Again: refused, nothing paid, the day shows claimed.
  EXPECT_EQ(numbersOf(*client, out::GetSingleActivity{economy::kActivitySignIn, 0}, id),
            (std::vector<std::int32_t>{13004}));
  EXPECT_EQ(lastOf<in::GetSingleActivity>()->code, code::kActivityAlreadyClaimed);
  EXPECT_EQ(balance(id, Currency::kDiamond), diamonds + economy::kSignInRewards[0].amount);
  EXPECT_EQ(values(*client, economy::kActivitySignIn, id)[0], 2);
}

TEST_P(ActivitiesTest, ADayNotYetSignedInIsRefusedUntilThePlayerComesBackOnAnotherDay) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  const std::int64_t gold = balance(id, Currency::kGold);
  // Items count from 0, so item 1 is the second day and one day of sign-in does not reach it.
  EXPECT_EQ(claim(*client, economy::kActivitySignIn, 1, id), code::kActivityNotReached);
  EXPECT_EQ(balance(id, Currency::kGold), gold);
  // Two logins on one day count one day.
  auto again = connect();
  ASSERT_TRUE(again->logIn(sid("alice")));
  EXPECT_EQ(claim(*again, economy::kActivitySignIn, 1, id), code::kActivityNotReached);

  // The clock has to move before the login below. Otherwise that login would fall on the 24th as
  // well and item 1 would stay out of reach.
  now_ = noonOf(25);
  auto tomorrow = connect();
  ASSERT_TRUE(tomorrow->logIn(sid("alice")));
  EXPECT_EQ(values(*tomorrow, economy::kActivitySignIn, id)[1], 1);
  // Item 0 was never claimed in this test, so the second day can be claimed without the first.
  EXPECT_EQ(claim(*tomorrow, economy::kActivitySignIn, 1, id), code::kActivityOk);
  EXPECT_EQ(balance(id, Currency::kGold), gold + economy::kSignInRewards[1].amount);
}

TEST_P(ActivitiesTest, UnknownKindsAndItemsAreRefusedAndPayNothing) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  // All balances are kept, not one currency, so a payment in any of them would show in the
  // comparison at the end.
  const server::Balances before = store->loadPlayer(id)->account.balances;
  // The known kinds are 1 to 5, so 0 and 6 lie just outside either end.
  for (std::int16_t kind : {0, 6, -1}) {
    std::optional<in::GetActivity> state =
        ask<in::GetActivity>(*client, out::GetActivity{kind}, id);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->code, code::kActivityUnknown) << kind;
  }
  struct Case {
    std::int16_t kind, item;
  };
  // Most of these are the first item past the end of a kind: sign-in has items 0 to 8, so 9 is
  // refused. Kinds 4 and 5 carry eight values, but the first is a count, which leaves items 0 to 6
  // and makes 7 the first unknown one. The last case has an unknown kind.
  for (Case c :
       {Case{2, 9}, Case{2, -1}, Case{1, 1}, Case{3, 6}, Case{4, 7}, Case{5, 7}, Case{7, 0}}) {
    EXPECT_EQ(claim(*client, c.kind, c.item, id), code::kActivityUnknown)
        << c.kind << " " << c.item;
  }
  EXPECT_EQ(store->loadPlayer(id)->account.balances, before);
  // Too short a body closes the connection.
  wire::Writer shortClaim(out::kGetSingleActivity);
  shortClaim.writeInt(id);
  shortClaim.writeShort(2);
  EXPECT_FALSE(client->feed(std::move(shortClaim)));
}

TEST_P(ActivitiesTest, TheFirstRechargeIsClaimableOnceAnOrderIsCreditedAndGrantsItsSlate) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  EXPECT_EQ(values(*client, economy::kActivityFirstRecharge, id), std::vector<std::int16_t>{0});
  EXPECT_EQ(claim(*client, economy::kActivityFirstRecharge, 0, id), code::kActivityNotReached);

  credit(id, 6);
  EXPECT_EQ(values(*client, economy::kActivityFirstRecharge, id), std::vector<std::int16_t>{1});
  // Read after credit(), so that whatever the order itself paid is not taken for part of the
  // activity's reward.
  const std::int64_t diamonds = balance(id, Currency::kDiamond);
  // The slate is announced first, then the balances, then the answer, so the client has both
  // rewards by the time it learns that the claim succeeded.
  EXPECT_EQ(numbersOf(*client, out::GetSingleActivity{economy::kActivityFirstRecharge, 0}, id),
            (std::vector<std::int32_t>{2010, 2007, 13004}));
  EXPECT_EQ(lastOf<in::AddNewCard>()->slateId, economy::kFirstRechargeSlate);
  EXPECT_EQ(lastOf<in::GetSingleActivity>()->code, code::kActivityOk);
  EXPECT_EQ(balance(id, Currency::kDiamond), diamonds + economy::kFirstRechargeDiamonds);
  // The packet only tells the client about the slate; this checks that the store recorded it too.
  const std::vector<std::int16_t> owned = *store->ownedSlates(id);
  EXPECT_NE(std::find(owned.begin(), owned.end(), economy::kFirstRechargeSlate), owned.end());
  EXPECT_EQ(claim(*client, economy::kActivityFirstRecharge, 0, id), code::kActivityAlreadyClaimed);
  EXPECT_EQ(values(*client, economy::kActivityFirstRecharge, id), std::vector<std::int16_t>{2});
}

TEST_P(ActivitiesTest, TheRebateCountsTheYuanOfCreditedOrdersOnly) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  credit(id, 30);
  // An order opened and never paid counts nothing.
  server::RechargeOrder open;
  open.orderId = "unpaid";
  open.playerId = id;
  // If this order counted, the total would read 678 in place of 30.
  open.yuan = 648;
  open.accountId = "a";
  ASSERT_TRUE(store->openOrder(open));
  std::vector<std::int16_t> rebate = values(*client, economy::kActivityRechargeRebate, id);
  ASSERT_EQ(rebate.size(), 8u);
  // The first value is the yuan total and the seven after it are the item states, so item 0 stands
  // at index 1. Thirty yuan reach the first threshold and not the second.
  EXPECT_EQ(rebate, (std::vector<std::int16_t>{30, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(claim(*client, economy::kActivityRechargeRebate, 1, id), code::kActivityNotReached);
  EXPECT_EQ(claim(*client, economy::kActivityRechargeRebate, 0, id), code::kActivityOk);
  credit(id, 68);
  rebate = values(*client, economy::kActivityRechargeRebate, id);
  // The total is 30 + 68 = 98. The claimed first item keeps its 2 while the total grows, and 98
  // still does not reach the second threshold.
  EXPECT_EQ(rebate, (std::vector<std::int16_t>{98, 2, 0, 0, 0, 0, 0, 0}));
}

// The states of every kind from a standing, without a store.
TEST(ActivityValues, EachKindReadsItsOwnCountAgainstItsThresholds) {
  server::ActivityStanding standing;
  standing.signInDays = 3;
  standing.exp = 1400;  // level 5
  standing.rechargeYuan = 40000;
  standing.recharged = true;
  standing.victories = 12;
  // Each pair is a kind and an item. For kind 2 the claim of item 1 shows at index 1, but for kind
  // 5 the claim of item 0 also shows at index 1, because a count comes first there.
  standing.claimed = {{2, 1}, {5, 0}, {3, 0}};
  struct Case {
    int kind;
    std::vector<std::int16_t> values;
  };
  // Three sign-in days open items 0 to 2 of kind 2, and the claimed item 1 turns into a 2, which
  // gives 1, 2, 1 and then zeros. For kind 5 twelve victories reach three thresholds, the first of
  // them claimed, hence 12, 2, 1, 1.
  for (const Case& c : {
           Case{1, {1}},
           Case{2, {1, 2, 1, 0, 0, 0, 0, 0, 0}},
           Case{3, {2, 1, 0, 0, 0, 0}},
           // The count is capped to what a short carries.
           Case{4, {32767, 1, 1, 1, 1, 1, 1, 1}},
           Case{5, {12, 2, 1, 1, 0, 0, 0, 0}},
       }) {
    std::optional<std::vector<std::int16_t>> values =
        server::activities::valuesOf(standing, c.kind);
    ASSERT_TRUE(values) << c.kind;
    EXPECT_EQ(*values, c.values) << c.kind;
    // The wire message has its own number of values for each kind, and the list built by the
    // server has to match it.
    EXPECT_EQ(values->size(),
              wire::msg::in::GetActivity::valueCount(static_cast<std::int16_t>(c.kind)));
  }
  EXPECT_FALSE(server::activities::valuesOf(standing, 0));
  EXPECT_FALSE(server::activities::valuesOf(standing, 6));
}

class GiftCodesTest : public ActivitiesTest {
 protected:
  // An expiry of 0 leaves the code without an end. The reward is the same for each code, 300 gold
  // and 1 ran, and the mail test compares its attachments with exactly that.
  void addCode(const std::string& text, std::int64_t uses, std::int64_t expiresAt = 0) {
    ASSERT_EQ(store->addGiftCode(
                  server::GiftCode{.code = text,
                                   .rewards = {{Currency::kGold, 300}, {Currency::kRan, 1}},
                                   .maxUses = uses,
                                   .expiresAt = expiresAt}),
              server::AddCodeResult::kAdded);
  }
  std::int16_t redeem(Client& client, const std::string& text, std::int32_t id) {
    std::optional<in::CDKEY> answer = ask<in::CDKEY>(client, out::CDKEY{text}, id);
    EXPECT_TRUE(answer);
    return answer ? answer->code : -1;
  }
  // Tests compare this with the number taken before a redemption, so mails that an account already
  // holds do not matter.
  std::size_t mails(std::int32_t id) { return store->mailsOf(id, 100)->size(); }
};

TEST_P(GiftCodesTest, ACodeIsRedeemedOncePerAccountAndItsRewardArrivesAsAMail) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  addCode("SPRING2027", 10);
  const std::size_t before = mails(id);
  const server::Balances balances = store->loadPlayer(id)->account.balances;
  EXPECT_EQ(redeem(*client, "SPRING2027", id), code::kCodeOk);
  ASSERT_EQ(mails(id), before + 1);
  // The new mail comes first in the list. Only its title and id are used from here; the
  // attachments are read from the opened mail below.
  const server::MailRecord mail = store->mailsOf(id, 1)->front();
  EXPECT_EQ(mail.title, economy::kGiftCodeMailTitle);
  std::optional<server::MailRecord> whole = store->openMail(id, mail.mailId);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->attachments,
            (std::vector<server::Attachment>{{Currency::kGold, 300}, {Currency::kRan, 1}}));
  // Nothing is paid before the mail is claimed.
  EXPECT_EQ(store->loadPlayer(id)->account.balances, balances);

  // Nine of the ten uses are left, so this refusal comes from the limit of one per account and not
  // from the code running out.
  EXPECT_EQ(redeem(*client, "SPRING2027", id), code::kCodeAlreadyUsed);
  EXPECT_EQ(mails(id), before + 1);
}

TEST_P(GiftCodesTest, UnknownUsedUpAndExpiredCodesAreRefusedWithoutAMail) {
  auto alice = connect();
  auto bob = connect();
  const std::int32_t aliceId = player(*alice, "alice");
  const std::int32_t bobId = player(*bob, "bob");
  addCode("ONCE", 1);
  // One second in the past by the real clock, with plenty of uses left, so that expiry is the only
  // ground for refusing it.
  addCode("OLD", 100, static_cast<std::int64_t>(std::time(nullptr)) - 1);
  // Alice spends the only use, so Bob is refused although he never redeemed the code himself.
  EXPECT_EQ(redeem(*alice, "ONCE", aliceId), code::kCodeOk);
  const std::size_t before = mails(bobId);
  struct Case {
    const char* code;
    std::int16_t expected;
  };
  // The near misses of ONCE have to come back as unknown. Had case or the trailing space been
  // ignored, or the quotes been read as SQL, they would have matched the spent code and been
  // answered as used up.
  for (const Case& c : {Case{"ONCE", code::kCodeUsedUp}, Case{"OLD", code::kCodeExpired},
                        Case{"NOPE", code::kCodeUnknown}, Case{"once", code::kCodeUnknown},
                        Case{"", code::kCodeUnknown}, Case{"ONCE' OR '1'='1", code::kCodeUnknown},
                        Case{"ONCE ", code::kCodeUnknown}}) {
    EXPECT_EQ(redeem(*bob, c.code, bobId), c.expected) << c.code;
  }
  EXPECT_EQ(mails(bobId), before);
}

TEST_P(GiftCodesTest, OfTwoStoresRedeemingTheLastUseAtOnceOnlyOneGetsIt) {
  // A second store on the same database, so the two redemptions meet in the database and not in a
  // lock inside one store object.
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  // Whether the two calls really overlap is up to the scheduler, so the race is tried several
  // times.
  constexpr int kRounds = 20;
  const server::NewMail mail{"gift", "", {}};
  for (int round = 0; round < kRounds; ++round) {
    // Fresh accounts in each round keep the once-per-account limit out of the way; only the code's
    // single use can refuse one of them.
    const std::int32_t a =
        store->openAccount("a" + std::to_string(round), server::starterKit())->account.playerId;
    const std::int32_t b =
        store->openAccount("b" + std::to_string(round), server::starterKit())->account.playerId;
    const std::string text = "LAST" + std::to_string(round);
    addCode(text, 1);
    std::barrier start(2);
    server::Redemption results[2];
    auto redeemOn = [&](server::SqlStore* s, std::int32_t id, server::Redemption* result) {
      // Both threads wait here until the other has arrived, which brings the two redemptions as
      // close together as possible.
      start.arrive_and_wait();
      *result = s->redeemGiftCode(id, text, std::time(nullptr), mail);
    };
    std::thread first(redeemOn, store.get(), a, &results[0]);
    std::thread second(redeemOn, other.get(), b, &results[1]);
    // Both joins come before the assertions: a failed ASSERT returns at once, and destroying a
    // thread that is still joinable ends the program. They also make the results ready to read, as
    // each thread writes only its own.
    first.join();
    second.join();
    ASSERT_EQ((results[0].result == server::RedeemResult::kRedeemed) +
                  (results[1].result == server::RedeemResult::kRedeemed),
              1)
        << "round " << round;
    // Exactly one redemption succeeded, so this checks the other: it has to be told that the code
    // is used up and not end in some other error.
    EXPECT_TRUE(results[0].result == server::RedeemResult::kUsedUp ||
                results[1].result == server::RedeemResult::kUsedUp);
    // The loser must be left without a mail, so the mail and the use are given together or not at
    // all.
    EXPECT_EQ(mails(a) + mails(b), 1u);
  }
}

TEST(CodeCommand, ArgumentsAreParsedStrictly) {
  std::string error;
  std::optional<server::CodeCommand> good =
      server::parseCodeCommand({"--db", "x.db", "--code", "Spring_2027-A", "--uses", "500",
                                "--last-day", "2027-03-31", "--gold", "300", "--ran", "2"},
                               error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->store.target, "x.db");
  EXPECT_EQ(good->code.code, "Spring_2027-A");
  EXPECT_EQ(good->code.maxUses, 500);
  EXPECT_EQ(good->code.rewards,
            (std::vector<server::Attachment>{{Currency::kGold, 300}, {Currency::kRan, 2}}));
  // The code works through the last day and stops at the midnight after it.
  std::tm lastDay{};
  lastDay.tm_year = 2027 - 1900;
  lastDay.tm_mon = 2;
  lastDay.tm_mday = 31;
  lastDay.tm_hour = 23;
  lastDay.tm_min = 59;
  lastDay.tm_isdst = -1;
  const std::int64_t lateOnLastDay = std::mktime(&lastDay);
  // The two bounds leave one minute, after 23:59:00 on 31 March and up to 00:00:00 on 1 April,
  // both local time.
  EXPECT_GT(good->code.expiresAt, lateOnLastDay);
  EXPECT_LE(good->code.expiresAt, lateOnLastDay + 60);

  // Each entry breaks one rule and is otherwise in order, so a refusal points to that rule. For
  // example 2147483648 is one more than a signed 32-bit number holds, and 30 February has the
  // right form but does not exist.
  const std::vector<std::vector<std::string>> bad = {
      {"--gold", "10"},                  // no code
      {"--code", "ABC"},                 // no reward
      {"--code", "A B", "--gold", "1"},  // a space
      {"--code", "A';DROP TABLE gift_codes;--", "--gold", "1"},
      {"--code", std::string(33, 'A'), "--gold", "1"},  // too long
      {"--code", "ABC", "--gold", "0"},
      {"--code", "ABC", "--gold", "2147483648"},
      {"--code", "ABC", "--gold", "1", "--uses", "0"},
      {"--code", "ABC", "--gold", "1", "--uses", "5x"},
      {"--code", "ABC", "--gold", "1", "--last-day", "2027-02-30"},
      {"--code", "ABC", "--gold", "1", "--last-day", "27-2-3"},
      {"--code", "ABC", "--gold", "1", "--mofen", "5"},
      {"--code", "ABC", "--gold"},
      {"stray"},
  };
  for (const std::vector<std::string>& args : bad) {
    // Cleared for each case, as a message left by the one before would satisfy the check that a
    // reason was given.
    error.clear();
    EXPECT_FALSE(server::parseCodeCommand(args, error)) << args[0] << " " << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST_P(GiftCodesTest, TheCommandAddsACodeOnceAndPlayersRedeemIt) {
  std::string error;
  // Neither uses nor a last day are given, so the redemption at the end also shows that the
  // defaults leave the code usable.
  std::optional<server::CodeCommand> command =
      server::parseCodeCommand({"--code", "WELCOME", "--diamond", "30"}, error);
  ASSERT_TRUE(command) << error;
  // Takes the command's output away from the test log; the file is removed when it is closed.
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(server::runCodeCommand(*command, *store, out), 0);
  // The same code again exits with 1, and the first one stays redeemable, as the end of the test
  // shows.
  EXPECT_EQ(server::runCodeCommand(*command, *store, out), 1);
  std::fclose(out);
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  EXPECT_EQ(redeem(*client, "WELCOME", id), code::kCodeOk);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(ActivitiesTest);
// The derived suite needs a line of its own: it does not take over the instantiation of its base,
// and a TEST_P suite without one runs nothing.
KORVEL_ON_EVERY_BACKEND(GiftCodesTest);
