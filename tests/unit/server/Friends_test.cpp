// The server's friends as sessions drive them, on a real store: finding by exact name,
// requests and their refusals, accepting, the two lists, the day's gold gifts on a clock the
// test moves, a friend's deck and removing, each checked against a client that skips the
// game's own checks.
#include "Friends.h"

#include <gtest/gtest.h>

#include <string>

#include "Economy.h"
#include "Log.h"
#include "RecordingOutlet.h"
#include "ResultCodes.h"
#include "ServerContext.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "wire/Reader.h"
#include "wire/messages/Account.h"

namespace {

namespace code = server::code;
namespace in = wire::msg::in;
namespace out = wire::msg::out;
using servertest::read;

// Noon, so a day later is always the next calendar day.
constexpr std::int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC
// 86,400 seconds, the unit of kNoon, so adding it moves the clock from one noon to the next.
constexpr std::int64_t kDay = 24 * 60 * 60;

// Tests act as a session would: send() encodes a message and hands its body to friends.onMessage,
// which puts answers and pushes into outlet. The helpers take those packets out again and check
// how many there are, so a stray packet makes a later helper call fail. Alice, Bob and Carol start
// as strangers with starter accounts and nicknames.
class FriendsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // Leaves SetUp before anything is opened; the test body is then skipped, while TearDown still
    // runs.
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards, filter, "secret", server::starterKit()}, *store});
    context->friends.setOutlet(&outlet);
    // Reads now at each call, so a test reaches the next day by changing the member, without
    // waiting.
    context->friends.setClock([this] { return now; });
    // Accounts come after the context because account() takes the starter kit from it.
    alice = account("alice", "Alice");
    bob = account("bob", "Bob");
    carol = account("carol", "Carol");
  }
  void TearDown() override { server::setLogEnabled(true); }

  // An empty nickname leaves the account unnamed, a state that requests treat like a missing
  // player. Returns 0 if opening fails.
  std::int32_t account(const std::string& name, const std::string& nickname) {
    std::optional<server::OpenedAccount> opened = store->openAccount(name, context->starter);
    EXPECT_TRUE(opened);
    if (!opened) return 0;
    if (!nickname.empty()) {
      EXPECT_EQ(store->setNickname(opened->account.playerId, nickname),
                server::NicknameResult::kSet);
    }
    return opened->account.playerId;
  }

  // One friend message from a player, as a session hands it over (after the player id).
  template <typename M>
  bool send(std::int32_t playerId, const M& message) {
    // Encoding the full request as a client would and then cutting its front off tests the real
    // layout of the body. The packet must outlive the Reader, which looks at its bytes through a
    // span.
    wire::Writer packet = wire::msg::encodeRequest(message, playerId);
    std::span<const std::uint8_t> bytes = packet.finish();
    // Skips the 12 bytes that end with the player id; the message number is passed separately
    // below.
    wire::Reader body(bytes.subspan(12));
    return context->friends.onMessage(*context, playerId, M::kNumber, body);
  }
  // The one answer M the player got; nothing when he got something else or more.
  template <typename M>
  std::optional<M> answerTo(std::int32_t playerId) {
    std::vector<std::vector<std::uint8_t>> sent = outlet.take(playerId);
    // No packet is as wrong as two, so a message that wrongly goes unanswered, or is answered
    // twice, fails here.
    if (sent.size() != 1) {
      ADD_FAILURE() << sent.size() << " packets instead of one " << M::kNumber;
      return std::nullopt;
    }
    return read<M>(sent[0]);
  }
  // The 5004 code of a request; the target hears of a request sent at once, and of no other.
  std::int16_t requestCode(std::int32_t from, std::int32_t to) {
    // The answer is taken before the target's pushes. When a player asks himself both are in one
    // queue, and the other order would swallow the answer. The return value -1 means that no
    // single readable answer came.
    send(from, out::AddFriend{{to}});
    std::optional<in::AddFriend> answer = answerTo<in::AddFriend>(from);
    if (!answer) return -1;
    const std::vector<std::int32_t> pushed = outlet.takeNumbers(to);
    // Checked for refusals as well: a refused request must not disturb the target. Packets left
    // over for the target from an earlier step would also fail this.
    EXPECT_EQ(pushed, answer->code == code::kRequestOk
                          ? std::vector<std::int32_t>{in::kNewFriendPush}
                          : std::vector<std::int32_t>{});
    return answer->code;
  }
  // Returns void because ASSERT_EQ needs it. A failed assertion leaves this helper only, and the
  // calling test goes on.
  void befriend(std::int32_t a, std::int32_t b) {
    ASSERT_EQ(requestCode(a, b), code::kRequestOk);
    send(b, out::AcceptFriend{{a}});
    EXPECT_TRUE(outlet.take(b).empty()) << "an accept is not answered";
  }
  std::optional<in::LoadFriend> list(std::int32_t playerId, std::int16_t kind) {
    send(playerId, out::GetFriendDatas{.kind = kind});
    return answerTo<in::LoadFriend>(playerId);
  }
  // Keeps the order of the answer, which some tests compare. An empty result can also mean that no
  // answer came, but answerTo has then recorded a failure.
  std::vector<std::int32_t> idsIn(std::int32_t playerId, std::int16_t kind) {
    std::vector<std::int32_t> ids;
    if (std::optional<in::LoadFriend> l = list(playerId, kind)) {
      EXPECT_EQ(l->code, code::kListOk);
      for (const wire::msg::FriendEntry& e : l->friends) ids.push_back(e.userId);
    }
    return ids;
  }
  // The send and collect states playerId's list shows for friendId.
  std::pair<int, int> giftStates(std::int32_t playerId, std::int32_t friendId) {
    // The first number is 1 once playerId has sent today's gift. The second is 0 with nothing to
    // collect, 1 with a gift waiting and 2 once it is collected. A missing friend gives -1 for
    // both, which matches no expected state.
    if (std::optional<in::LoadFriend> l = list(playerId, out::GetFriendDatas::kFriends)) {
      for (const wire::msg::FriendEntry& e : l->friends) {
        if (e.userId == friendId) return {e.sent, e.toCollect};
      }
    }
    ADD_FAILURE() << friendId << " is not in the list of " << playerId;
    return {-1, -1};
  }
  // The 5012 code of a gold action; a collect that worked also pushes the balances first.
  std::int16_t gold(std::int32_t playerId, std::int32_t other, std::int16_t action) {
    send(playerId, out::SendGold{.userId = other, .action = action});
    std::vector<std::vector<std::uint8_t>> sent = outlet.take(playerId);
    if (sent.empty()) return -1;
    // The answer is the last packet, since the balance push of a successful collect goes out
    // before it.
    std::optional<in::RecvGold> answer = read<in::RecvGold>(sent.back());
    if (!answer) return -1;
    // Two packets are allowed for a successful collect alone. Sending a gift changes no balance of
    // the sender, so it must push none.
    EXPECT_EQ(sent.size(),
              answer->code == code::kGiftOk && action == out::SendGold::kCollect ? 2u : 1u);
    return answer->code;
  }
  std::int64_t goldOf(std::int32_t playerId) {
    return store->loadPlayer(playerId)->account.balances[static_cast<int>(server::Currency::kGold)];
  }

  // Declared first and so destroyed last, after the store whose files may lie in it.
  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::SqlStore> store;
  std::unique_ptr<server::ServerContext> context;
  servertest::RecordingOutlet outlet;
  std::int64_t now = kNoon;
  std::int32_t alice = 0, bob = 0, carol = 0;
};

// Case, a prefix, an empty name and the searcher's own name all count as not found. The last name
// holds SQL quoting and has to be compared as plain text.
TEST_P(FriendsTest, APlayerIsFoundByHisExactNameOnly) {
  struct Case {
    const char* name;
    bool found;
  };
  for (Case c : {Case{"Bob", true}, Case{"bob", false}, Case{"Bo", false}, Case{"", false},
                 Case{"Alice", false},  // the one who looks
                 Case{"Bob' OR '1'='1", false}}) {
    SCOPED_TRACE(c.name);
    // True even when nobody is found: an unknown name is answered with a code, while false is kept
    // for a malformed body.
    ASSERT_TRUE(send(alice, out::FindFriend{.name = c.name}));
    std::optional<in::FindFriend> answer = answerTo<in::FindFriend>(alice);
    ASSERT_TRUE(answer);
    if (!c.found) {
      EXPECT_EQ(answer->code, code::kFindNoSuchPlayer);
      continue;
    }
    // Compares the whole answer, so a new account's zero experience and cups are checked along
    // with the id and name.
    EXPECT_EQ(*answer,
              (in::FindFriend{.code = 0, .userId = bob, .exp = 0, .cups = 0, .name = "Bob"}));
  }
}

TEST_P(FriendsTest, ARequestReachesItsTargetAndBadOnesAreRefused) {
  ASSERT_EQ(requestCode(alice, bob), code::kRequestOk);
  EXPECT_EQ(idsIn(bob, out::GetFriendDatas::kWaiting), std::vector<std::int32_t>{alice});

  // The account exists but has no nickname, so its refusal must come from the missing name and not
  // from a missing row.
  const std::int32_t unnamed = account("dave", "");
  struct Case {
    const char* what;
    std::int32_t to;
    std::int16_t code;
  };
  for (Case c : {Case{"oneself", alice, code::kRequestSelf},
                 Case{"the same request again", bob, code::kRequestAlreadyAsked},
                 Case{"no such player", 99999, code::kRequestNoSuchPlayer},
                 Case{"a player without a name", unnamed, code::kRequestNoSuchPlayer}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(requestCode(alice, c.to), c.code);
  }
  // The repeated request must not have added a second row, nor the refused ones removed the first.
  EXPECT_EQ(idsIn(bob, out::GetFriendDatas::kWaiting), std::vector<std::int32_t>{alice});

  send(bob, out::AcceptFriend{{alice}});
  // Friendship holds both ways, so either side asking again is refused, whoever sent the first
  // request.
  EXPECT_EQ(requestCode(alice, bob), code::kRequestAlreadyFriends);
  EXPECT_EQ(requestCode(bob, alice), code::kRequestAlreadyFriends);
}

TEST_P(FriendsTest, AcceptingMakesFriendsOnBothSidesOnlyAfterARequest) {
  // Bob never asked: accepting him changes nothing.
  send(alice, out::AcceptFriend{{bob}});
  EXPECT_TRUE(idsIn(alice, out::GetFriendDatas::kFriends).empty());
  EXPECT_TRUE(idsIn(bob, out::GetFriendDatas::kFriends).empty());

  // Both asked; one accept settles both requests.
  ASSERT_EQ(requestCode(alice, bob), code::kRequestOk);
  // A request in the opposite direction is still allowed while the first one waits.
  ASSERT_EQ(requestCode(bob, alice), code::kRequestOk);
  ASSERT_EQ(requestCode(carol, bob), code::kRequestOk);
  EXPECT_EQ(idsIn(bob, out::GetFriendDatas::kWaiting), (std::vector<std::int32_t>{alice, carol}));
  send(bob, out::AcceptFriend{{alice}});
  EXPECT_EQ(idsIn(alice, out::GetFriendDatas::kFriends), std::vector<std::int32_t>{bob});
  EXPECT_EQ(idsIn(bob, out::GetFriendDatas::kFriends), std::vector<std::int32_t>{alice});
  // Alice accepted nothing herself; Bob's accept has to clear his own request to her as well.
  EXPECT_TRUE(idsIn(alice, out::GetFriendDatas::kWaiting).empty());
  // Carol's request concerns another pair and must survive.
  EXPECT_EQ(idsIn(bob, out::GetFriendDatas::kWaiting), std::vector<std::int32_t>{carol});

  // The same accept again is refused, and a list kind that does not exist too.
  send(bob, out::AcceptFriend{{alice}});
  EXPECT_EQ(idsIn(bob, out::GetFriendDatas::kFriends), std::vector<std::int32_t>{alice});
  // Kind 3 still gets a well-formed answer with an error code, unlike a body that is too short.
  std::optional<in::LoadFriend> odd = list(bob, 3);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->code, code::kListBadKind);
}

TEST_P(FriendsTest, TheFriendListRowsCarryTheirNamesAndCups) {
  befriend(alice, bob);
  std::optional<in::LoadFriend> l = list(alice, out::GetFriendDatas::kFriends);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->kind, out::GetFriendDatas::kFriends);
  ASSERT_EQ(l->friends.size(), 1u);
  // The fields not named here keep their defaults, so the row of a new player must carry those
  // values too.
  EXPECT_EQ(l->friends[0], (wire::msg::FriendEntry{.userId = bob, .name = "Bob"}));
}

// Follows one gift through its states: Alice goes from (0, 0) to (1, 0) by sending, and Bob from
// (0, 0) to (0, 1), then to (0, 2) by collecting.
TEST_P(FriendsTest, GoldGoesOncePerFriendPerDayAndIsCollectedOnce) {
  befriend(alice, bob);
  const std::int64_t bobGold = goldOf(bob);
  const std::int64_t aliceGold = goldOf(alice);
  EXPECT_EQ(giftStates(bob, alice), std::make_pair(0, 0));
  // Before a gift exists the code differs from that of a second collect, so a client can tell
  // "nothing sent" from "already taken".
  EXPECT_EQ(gold(bob, alice, out::SendGold::kCollect), code::kGiftNothingToCollect);

  EXPECT_EQ(gold(alice, bob, out::SendGold::kSend), code::kGiftOk);
  EXPECT_EQ(gold(alice, bob, out::SendGold::kSend), code::kGiftAlreadyDone);
  EXPECT_EQ(giftStates(alice, bob), std::make_pair(1, 0));
  EXPECT_EQ(giftStates(bob, alice), std::make_pair(0, 1));
  // The gift is new gold and no transfer: Bob's balance rises while Alice's stays the same.
  EXPECT_EQ(goldOf(alice), aliceGold) << "sending costs nothing";

  EXPECT_EQ(gold(bob, alice, out::SendGold::kCollect), code::kGiftOk);
  EXPECT_EQ(gold(bob, alice, out::SendGold::kCollect), code::kGiftAlreadyDone);
  EXPECT_EQ(goldOf(bob), bobGold + server::economy::kFriendGiftGold);
  EXPECT_EQ(giftStates(bob, alice), std::make_pair(0, 2));
  const std::vector<server::LedgerEntry> ledger = *store->ledger(bob);
  EXPECT_EQ(ledger.back().delta, server::economy::kFriendGiftGold);
  // The reason names the giver by id, so the row can be traced to a friend even after he changes
  // his nickname.
  EXPECT_EQ(ledger.back().reason, "gift from friend " + std::to_string(alice));

  // An action the game does not have.
  EXPECT_EQ(gold(alice, bob, 3), code::kGiftBadAction);

  // The next day both may give again.
  now += kDay;
  // The clock alone resets the state; nothing has to run at midnight.
  EXPECT_EQ(giftStates(alice, bob), std::make_pair(0, 0));
  EXPECT_EQ(gold(alice, bob, out::SendGold::kSend), code::kGiftOk);
}

TEST_P(FriendsTest, ACollectPushesTheNewBalances) {
  befriend(alice, bob);
  ASSERT_EQ(gold(alice, bob, out::SendGold::kSend), code::kGiftOk);
  // Sent directly because gold() would take both packets and return just the code.
  send(bob, out::SendGold{.userId = alice, .action = out::SendGold::kCollect});
  std::vector<std::vector<std::uint8_t>> sent = outlet.take(bob);
  ASSERT_EQ(sent.size(), 2u);
  std::optional<in::MoneyRefresh> money = read<in::MoneyRefresh>(sent[0]);
  ASSERT_TRUE(money);
  // The pushed amount must already include the gift, so it is compared with the store and not with
  // the balance before.
  EXPECT_EQ(money->gold, goldOf(bob));
  EXPECT_EQ(read<in::RecvGold>(sent[1])->code, code::kGiftOk);
}

TEST_P(FriendsTest, NonFriendsGetNeitherGoldNorADeck) {
  // Carol is nobody's friend; a client that skips its own checks asks anyway.
  befriend(alice, bob);
  // The check for friendship comes before any look at gifts, so sending and collecting give the
  // same code.
  EXPECT_EQ(gold(carol, alice, out::SendGold::kSend), code::kGiftNotFriends);
  EXPECT_EQ(gold(carol, alice, out::SendGold::kCollect), code::kGiftNotFriends);
  send(carol, out::GetFriendCard{{alice}});
  std::optional<in::FriendPacket> deck = answerTo<in::FriendPacket>(carol);
  ASSERT_TRUE(deck);
  EXPECT_EQ(deck->code, code::kDeckNotFriends);
  EXPECT_EQ(deck->userId, alice);
  // The refusal names the player asked about but must not give away any of his cards.
  for (const auto& group : deck->groups) EXPECT_TRUE(group.empty());

  // A friend sees the groups as they are stored.
  send(bob, out::GetFriendCard{{alice}});
  deck = answerTo<in::FriendPacket>(bob);
  ASSERT_TRUE(deck);
  EXPECT_EQ(deck->code, code::kDeckOk);
  EXPECT_EQ(deck->groups, store->loadPlayer(alice)->groups);
  // Without this, the comparison above would also pass if both sides were empty.
  EXPECT_FALSE(deck->groups[1].empty());
}

TEST_P(FriendsTest, RemovingEndsItOnBothSidesAndDoesNotRenewTheDaysGift) {
  befriend(alice, bob);
  // Left uncollected on purpose, so that a gift is still waiting when the friendship ends.
  ASSERT_EQ(gold(alice, bob, out::SendGold::kSend), code::kGiftOk);
  send(bob, out::RemoveFriend{{alice}});
  EXPECT_EQ(answerTo<in::DeleteFriend>(bob)->code, code::kRemoveOk);
  EXPECT_TRUE(idsIn(alice, out::GetFriendDatas::kFriends).empty());
  EXPECT_TRUE(idsIn(bob, out::GetFriendDatas::kFriends).empty());
  // The waiting gift cannot be collected while they are not friends; it is kept all the same, as
  // the last check shows.
  EXPECT_EQ(gold(bob, alice, out::SendGold::kCollect), code::kGiftNotFriends);
  send(bob, out::RemoveFriend{{alice}});
  EXPECT_EQ(answerTo<in::DeleteFriend>(bob)->code, code::kRemoveNotFriends);

  // Friends again the same day: the gift sent is still the day's one.
  befriend(alice, bob);
  // The day's gift is remembered apart from the friendship. Otherwise removing and befriending
  // again would give gold as often as wanted.
  EXPECT_EQ(gold(alice, bob, out::SendGold::kSend), code::kGiftAlreadyDone);
  // The gift sent before the removal is waiting for Bob again.
  EXPECT_EQ(giftStates(bob, alice), std::make_pair(0, 1));
}

TEST_P(FriendsTest, AFullFriendListStillFitsOneAnswerAndTakesNoMore) {
  // Names as long as a nickname may be.
  for (std::size_t i = 0; i < server::economy::kMaxFriends; ++i) {
    const std::string n = std::to_string(i);
    // Pads each nickname to 18 characters and keeps it unique: 7 becomes 17 times x and then 7, 12
    // becomes 16 times x and then 12.
    const std::int32_t other = account("p" + n, std::string(18 - n.size(), 'x') + n);
    befriend(other, alice);
  }
  // idsIn accepts a single packet only, so this also shows that the longest list is not split.
  EXPECT_EQ(idsIn(alice, out::GetFriendDatas::kFriends).size(), server::economy::kMaxFriends);
  // The limit is checked on both sides: first the target's list is full, then that of the player
  // who asks.
  EXPECT_EQ(requestCode(bob, alice), code::kRequestListFull);
  EXPECT_EQ(requestCode(alice, bob), code::kRequestListFull);
}

TEST_P(FriendsTest, ABodyShorterThanItsLayoutIsMalformed) {
  for (std::int32_t number :
       {out::kFindFriend, out::kAddFriend, out::kGetFriendDatas, out::kAcceptFriend, out::kSendGold,
        out::kRemoveFriend, out::kGetFriendCard}) {
    SCOPED_TRACE(number);
    const std::uint8_t one = 1;
    // The span points at the local byte, which has to stay alive while the body is read. One byte
    // is too short even for a single 32-bit player id.
    wire::Reader body(std::span<const std::uint8_t>(&one, 1));
    // A malformed body is reported through the return value alone, with no answer to the player.
    EXPECT_FALSE(context->friends.onMessage(*context, alice, number, body));
    EXPECT_TRUE(outlet.take(alice).empty());
  }
}

}  // namespace

// Supplies the backend that GetParam() reads; without an instantiation none of the tests above
// would run.
KORVEL_ON_EVERY_BACKEND(FriendsTest);
