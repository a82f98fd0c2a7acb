// The protocol of one connection, driven without sockets: packets in, recorded packets out.
#include "Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "SessionFixture.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Md5.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Social.h"

namespace wire {

// Failures show deck slates as "id@row,column".
void PrintTo(const DeckPlace& place, std::ostream* os) {
  *os << place.slateId << "@" << place.row << "," << place.column;
}

}  // namespace wire

namespace {

namespace code = server::code;
namespace in = wire::msg::in;
namespace out = wire::msg::out;
using testsupport::Packet;
using Slates = std::vector<wire::DeckPlace>;

// A request with only its number and a player id, whatever the number's layout.
wire::Writer bareRequest(std::int32_t number, std::int32_t playerId) {
  // For a message that needs more fields this makes a packet cut short after the player id, which
  // the tests use to provoke a decoding failure.
  wire::Writer packet(number);
  packet.writeInt(playerId);
  return packet;
}

// A group save signed as the game signs it for playerId.
out::SendGroupSlate groupSave(std::int32_t playerId, std::int16_t group, Slates slates) {
  out::SendGroupSlate save{.group = group, .slates = std::move(slates)};
  // Set last, on the filled save. The digest also depends on the player id, so a save signed for
  // one player doesn't pass for another.
  save.digest = save.expectedDigest(playerId);
  return save;
}

// The code of a bare status answer M, or nothing when the packet is not one.
template <wire::msg::Message M>
std::optional<std::int16_t> statusOf(const Packet& packet) {
  // A packet of another type gives an empty optional, which equals no code, so a comparison fails
  // the test cleanly instead of reading a missing value.
  std::optional<M> answer = wire::msg::decode<M>(packet);
  if (!answer) return std::nullopt;
  return answer->code;
}

using SessionTest = sessiontest::SessionFixture;
using sessiontest::Client;

TEST_P(SessionTest, ANewAccountWaitsForItsNicknameAndThenGetsItsData) {
  auto client = connect();
  ASSERT_TRUE(client->logIn(sid("alice")));
  std::vector<Packet> sent = client->link.take();
  ASSERT_EQ(sent.size(), 1u);  // nothing more until the name
  std::optional<in::TokenLogin> login = wire::msg::decode<in::TokenLogin>(sent[0]);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, code::kLoginNeedsNickname);
  EXPECT_GE(login->playerId, 1);
  EXPECT_EQ(login->accountId, "alice");
  EXPECT_EQ(client->session.playerId(), login->playerId);

  ASSERT_TRUE(client->feed(out::CommitNickName{"Alice"}, login->playerId));
  sent = client->link.take();
  // The player data, then the mail dot: the welcome mail waits unread.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(testsupport::numberOf(sent[4]), in::kMailDotOnMenu);
  EXPECT_EQ(statusOf<in::NewPlayer>(sent[0]), code::kNameOk);

  std::optional<in::UserInfo> info = wire::msg::decode<in::UserInfo>(sent[1]);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->code, 0);
  EXPECT_EQ(info->nickname, "Alice");
  EXPECT_EQ(info->gold, server::economy::kStartGold);
  EXPECT_EQ(info->diamond, server::economy::kStartDiamond);
  EXPECT_EQ(info->ranCount, server::economy::kStartRanTickets);
  EXPECT_EQ(info->yinCount, server::economy::kStartYinTickets);
  EXPECT_EQ(info->jinCount, server::economy::kStartJinTickets);
  EXPECT_EQ(info->tutorialDone, 0);

  std::optional<in::AllCard> owned = wire::msg::decode<in::AllCard>(sent[2]);
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->slateIds, server::starterKit().collection);

  std::optional<in::CardPacket> groups = wire::msg::decode<in::CardPacket>(sent[3]);
  ASSERT_TRUE(groups);
  EXPECT_EQ(groups->code, 0);
  EXPECT_EQ(groups->currentGroup, 2);
  EXPECT_TRUE(groups->groups[0].empty());
  EXPECT_EQ(groups->groups[1],
            Slates(server::economy::kStarterDeck.begin(), server::economy::kStarterDeck.end()));
  EXPECT_TRUE(groups->groups[2].empty());
}

TEST_P(SessionTest, AKnownAccountGetsCodeZeroAndItsDataUnasked) {
  auto first = connect();
  const std::int32_t id = signUp(*first, "alice", "Alice");
  ASSERT_GE(id, 1);
  first.reset();

  auto again = connect();
  ASSERT_TRUE(again->logIn(sid("alice")));
  std::vector<Packet> sent = again->link.take();
  ASSERT_EQ(sent.size(), 5u);  // the data and the welcome mail's dot
  std::optional<in::TokenLogin> login = wire::msg::decode<in::TokenLogin>(sent[0]);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, code::kLoginOk);
  EXPECT_EQ(login->playerId, id);
  EXPECT_EQ(testsupport::numberOf(sent[1]), in::kUserInfo);
  EXPECT_EQ(wire::msg::decode<in::UserInfo>(sent[1])->nickname, "Alice");
  EXPECT_EQ(testsupport::numberOf(sent[2]), in::kAllCard);
  EXPECT_EQ(testsupport::numberOf(sent[3]), in::kCardPacket);
}

TEST_P(SessionTest, LoginRefusals) {
  auto client = connect();
  // A sid signed under another secret, a sid naming someone else with alice's MAC, garbage.
  const std::string alice = sid("alice");
  for (const std::string& bad : {wire::makeSid("alice", "other"), "bob" + alice.substr(5),
                                 std::string("alice"), std::string()}) {
    ASSERT_TRUE(client->logIn(bad));
    std::vector<Packet> sent = client->link.take();
    ASSERT_EQ(sent.size(), 1u) << bad;
    std::optional<in::TokenLogin> login = wire::msg::decode<in::TokenLogin>(sent[0]);
    ASSERT_TRUE(login) << bad;
    EXPECT_EQ(login->code, code::kLoginBadSid) << bad;
    EXPECT_EQ(client->session.playerId(), 0);
  }
  EXPECT_FALSE(store->findAccount("alice"));  // a refused login creates nothing
  EXPECT_FALSE(client->link.closed());
}

TEST_P(SessionTest, BeforeLoginOnlyTheLoginIsServed) {
  auto owner = connect();
  const std::int32_t id = signUp(*owner, "alice", "Alice");
  ASSERT_GE(id, 1);

  // A second connection that never logged in sends requests naming alice.
  auto stranger = connect();
  EXPECT_TRUE(stranger->feed(out::ChangeGroup{1}, id));
  EXPECT_TRUE(stranger->feed(groupSave(id, 1, {{5, 0, 0}}), id));
  EXPECT_TRUE(stranger->feed(out::Guide{}, id));
  EXPECT_TRUE(stranger->feed(out::GetTreasure{}, id));
  EXPECT_TRUE(stranger->feed(out::CommitNickName{"Eve"}, 0));
  EXPECT_TRUE(stranger->link.take().empty());
  EXPECT_FALSE(stranger->link.closed());

  const server::PlayerData data = *store->loadPlayer(id);
  EXPECT_EQ(data.account.currentGroup, 2);
  EXPECT_TRUE(data.groups[0].empty());
  EXPECT_FALSE(data.account.tutorialDone);
}

TEST_P(SessionTest, APacketNamingAnotherPlayerIsRefused) {
  auto alice = connect();
  auto bob = connect();
  const std::int32_t aliceId = signUp(*alice, "alice", "Alice");
  const std::int32_t bobId = signUp(*bob, "bob", "Bob");
  ASSERT_TRUE(aliceId >= 1 && bobId >= 1);

  // Bob's connection sends requests carrying alice's id.
  EXPECT_TRUE(bob->feed(out::ChangeGroup{1}, aliceId));
  EXPECT_TRUE(bob->feed(groupSave(aliceId, 1, {{5, 0, 0}}), aliceId));
  EXPECT_TRUE(bob->feed(out::Guide{}, aliceId));
  EXPECT_TRUE(bob->link.take().empty());
  const server::PlayerData data = *store->loadPlayer(aliceId);
  EXPECT_EQ(data.account.currentGroup, 2);
  EXPECT_TRUE(data.groups[0].empty());
  EXPECT_FALSE(data.account.tutorialDone);

  // With his own id the same request is served.
  EXPECT_TRUE(bob->feed(out::ChangeGroup{1}, bobId));
  EXPECT_EQ(bob->link.takeNumbers(), std::vector<std::int32_t>{in::kActivePacket});
}

TEST_P(SessionTest, MalformedPacketsAreReportedAndUnknownNumbersIgnored) {
  auto client = connect();
  const std::int32_t id = signUp(*client, "alice", "Alice");
  ASSERT_GE(id, 1);

  EXPECT_TRUE(client->feed(bareRequest(4242, id)));    // no such message
  EXPECT_TRUE(client->feed(wire::Writer(4242)));       // not even a player id
  EXPECT_TRUE(client->feed(out::SearchBattle{}, id));  // not served yet
  EXPECT_TRUE(client->link.take().empty());

  EXPECT_FALSE(client->feed(bareRequest(out::kChangeGroup, id)));  // no group
  EXPECT_FALSE(client->feed(wire::Writer(out::kChangeGroup)));     // no player id
  wire::Writer negativeCount = bareRequest(out::kSendGroupSlate, id);
  negativeCount.writeShort(1);
  negativeCount.writeShort(-1);
  EXPECT_FALSE(client->feed(std::move(negativeCount)));
  wire::Writer countPastTheEnd = bareRequest(out::kSendGroupSlate, id);
  countPastTheEnd.writeShort(1);
  countPastTheEnd.writeShort(300);
  countPastTheEnd.writeShort(5);
  EXPECT_FALSE(client->feed(std::move(countPastTheEnd)));
  wire::Writer shortSid(out::kSendToken);
  shortSid.writeShort(40);
  EXPECT_FALSE(client->feed(std::move(shortSid)));
  EXPECT_FALSE(client->feed(wire::Writer(out::kResumeSession)));  // no player id
  EXPECT_TRUE(client->link.take().empty());
}

TEST_P(SessionTest, ASecondLoginOfTheSameAccountClosesTheOlderConnection) {
  auto older = connect();
  const std::int32_t id = signUp(*older, "alice", "Alice");
  ASSERT_GE(id, 1);
  auto newer = connect();
  ASSERT_TRUE(newer->logIn(sid("alice")));
  EXPECT_TRUE(older->link.closed());
  EXPECT_FALSE(newer->link.closed());
  EXPECT_EQ(older->session.playerId(), 0);
  EXPECT_EQ(context->directory.find(id), &newer->session);

  // The older session going away does not unbind the newer one.
  older.reset();
  EXPECT_EQ(context->directory.find(id), &newer->session);
  newer->link.take();
  EXPECT_TRUE(newer->feed(out::ChangeGroup{3}, id));
  EXPECT_EQ(newer->link.takeNumbers(), std::vector<std::int32_t>{in::kActivePacket});
}

TEST_P(SessionTest, AResumeBindsSilentlyAndARefusedOneOrOneNamingAGoneBattleIsAnswered) {
  auto first = connect();
  const std::int32_t id = signUp(*first, "alice", "Alice");
  ASSERT_GE(id, 1);

  auto refused = connect();
  struct Case {
    const char* what;
    std::int32_t playerId;
    std::string sid;
    std::int16_t code;
  };
  for (const Case& c : {Case{"signed under another secret", id, wire::makeSid("alice", "other"),
                             code::kResumeBadSid},
                        Case{"not alice's id", id + 1, sid("alice"), code::kResumeNotThatPlayer},
                        Case{"no such account", id, sid("nobody"), code::kResumeNotThatPlayer}}) {
    EXPECT_TRUE(refused->feed(out::ResumeSession{c.sid}, c.playerId)) << c.what;
    std::vector<Packet> sent = refused->link.take();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(statusOf<in::ResumeRefused>(sent[0]), c.code) << c.what;
    EXPECT_EQ(refused->session.playerId(), 0) << c.what;
  }
  EXPECT_FALSE(refused->link.closed());
  EXPECT_FALSE(first->link.closed());

  auto resumed = connect();
  EXPECT_TRUE(resumed->feed(out::ResumeSession{sid("alice")}, id));
  EXPECT_TRUE(resumed->link.take().empty());  // no answer, no pushes
  EXPECT_EQ(resumed->session.playerId(), id);
  EXPECT_TRUE(first->link.closed());
  EXPECT_TRUE(resumed->feed(out::ChangeGroup{1}, id));
  EXPECT_EQ(resumed->link.takeNumbers(), std::vector<std::int32_t>{in::kActivePacket});

  // One naming a battle this server does not have binds too, and says the battle is gone.
  auto fromBattle = connect();
  EXPECT_TRUE(fromBattle->feed(out::ResumeSession{sid("alice"), 5}, id));
  std::vector<Packet> sent = fromBattle->link.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(statusOf<in::ResumeRefused>(sent[0]), code::kResumeBattleGone);
  EXPECT_EQ(fromBattle->session.playerId(), id);
  EXPECT_TRUE(resumed->link.closed());
}

TEST_P(SessionTest, NicknamesAreCheckedAndUnique) {
  auto taker = connect();
  ASSERT_GE(signUp(*taker, "alice", "Alice"), 1);

  auto client = connect();
  ASSERT_TRUE(client->logIn(sid("bob")));
  const std::int32_t id = wire::msg::decode<in::TokenLogin>(client->link.take()[0])->playerId;
  struct Case {
    const char* name;
    std::int16_t expected;
  };
  for (Case c : {Case{"", code::kNameEmpty}, Case{"我是管理员", code::kNameForbiddenWord},
                 Case{"龙龙龙龙龙龙a", code::kNameTooLong}, Case{"Alice", code::kNameTaken}}) {
    ASSERT_TRUE(client->feed(out::CommitNickName{c.name}, id));
    std::vector<Packet> sent = client->link.take();
    ASSERT_EQ(sent.size(), 1u) << c.name;  // a refusal pushes nothing
    EXPECT_EQ(statusOf<in::NewPlayer>(sent[0]), c.expected) << c.name;
  }
  ASSERT_TRUE(client->feed(out::CommitNickName{"龙龙龙龙龙龙"}, id));  // 18 bytes
  EXPECT_EQ(client->link.takeNumbers(),
            (std::vector<std::int32_t>{in::kNewPlayer, in::kUserInfo, in::kAllCard, in::kCardPacket,
                                       in::kMailDotOnMenu}));
  ASSERT_TRUE(client->feed(out::CommitNickName{"Again"}, id));
  EXPECT_EQ(statusOf<in::NewPlayer>(client->link.take()[0]), code::kNameAlreadyChosen);
  EXPECT_EQ(store->findAccount("bob")->nickname, "龙龙龙龙龙龙");
}

TEST_P(SessionTest, GroupSavesAreStoredOnlyWhenTheyPass) {
  auto client = connect();
  const std::int32_t id = signUp(*client, "alice", "Alice");
  ASSERT_GE(id, 1);

  // The tutorial's group: the five slates it hands over.
  const Slates tutorial = {{5, 0, 0}, {75, 0, 1}, {66, 1, 0}, {104, 2, 1}, {107, 2, 3}};
  ASSERT_TRUE(client->feed(groupSave(id, 1, tutorial), id));
  EXPECT_EQ(statusOf<in::SendGroupSlate>(client->link.take().at(0)), code::kGroupOk);
  EXPECT_EQ(store->loadPlayer(id)->groups[0], tutorial);

  // Refused saves leave the stored group as it was: overlapping, unowned, bad digest.
  out::SendGroupSlate forged = groupSave(id, 1, tutorial);
  forged.digest = wire::md5Hex("forged");
  ASSERT_TRUE(client->feed(groupSave(id, 1, {{104, 0, 0}, {107, 1, 1}}), id));
  ASSERT_TRUE(client->feed(groupSave(id, 1, {{57, 0, 0}}), id));
  ASSERT_TRUE(client->feed(forged, id));
  std::vector<Packet> sent = client->link.take();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(statusOf<in::SendGroupSlate>(sent[0]), code::kGroupOverlap);
  EXPECT_EQ(statusOf<in::SendGroupSlate>(sent[1]), code::kGroupNotOwned);
  EXPECT_EQ(statusOf<in::SendGroupSlate>(sent[2]), code::kGroupBadDigest);
  EXPECT_EQ(store->loadPlayer(id)->groups[0], tutorial);
}

TEST_P(SessionTest, GroupChoiceTutorialFlagAndChestState) {
  auto client = connect();
  const std::int32_t id = signUp(*client, "alice", "Alice");
  ASSERT_GE(id, 1);

  for (std::int16_t group : {0, 4}) {
    ASSERT_TRUE(client->feed(out::ChangeGroup{group}, id));
    EXPECT_EQ(statusOf<in::ActivePacket>(client->link.take().at(0)), code::kActiveBadNumber);
  }
  ASSERT_TRUE(client->feed(out::ChangeGroup{3}, id));
  EXPECT_EQ(statusOf<in::ActivePacket>(client->link.take().at(0)), code::kActiveOk);

  ASSERT_TRUE(client->feed(out::Guide{}, id));
  EXPECT_TRUE(client->link.take().empty());  // the tutorial's end has no answer

  ASSERT_TRUE(client->feed(out::GetTreasure{}, id));
  std::vector<Packet> sent = client->link.take();
  ASSERT_EQ(sent.size(), 1u);
  // Number 10002, result 0, both counters 0, three empty slots (type, unlock end, unused).
  Packet expected = {0x12, 0x27, 0, 0, 0, 0, 0, 0, 0, 0};
  expected.resize(expected.size() + 3 * 8, 0);
  EXPECT_EQ(sent[0], expected);

  // A later login shows the chosen group and the finished tutorial.
  auto again = connect();
  ASSERT_TRUE(again->logIn(sid("alice")));
  sent = again->link.take();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(wire::msg::decode<in::UserInfo>(sent[1])->tutorialDone, 1);
  EXPECT_EQ(wire::msg::decode<in::CardPacket>(sent[3])->currentGroup, 3);
}

TEST_P(SessionTest, EveryGuildCommandGetsOneAnswer) {
  auto client = connect();
  const std::int32_t id = signUp(*client, "alice", "Alice");
  struct Case {
    const char* line;
    std::int32_t number;
  };
  for (const Case& c : {Case{"AllClan", in::kClanList}, Case{"MyClan", in::kClanState},
                        Case{"MemberCard 3", in::kMemberCard}, Case{"公会 1", in::kClanState},
                        Case{"", in::kClanState}}) {
    EXPECT_TRUE(client->feed(out::TextCommand{c.line}, id)) << c.line;
    EXPECT_EQ(client->link.takeNumbers(), std::vector<std::int32_t>{c.number}) << c.line;
  }
  EXPECT_FALSE(client->feed(bareRequest(out::kTextCommand, id)));  // no command text
}

TEST_P(SessionTest, APaidClaimPushesTheBalancesBeforeItsAnswerAndARefusedOneOnlyAnswers) {
  context->achievements.load(KORVEL_RES_DATA);
  auto client = connect();
  const std::int32_t id = signUp(*client, "alice", "Alice");
  ASSERT_GE(id, 1);
  // The login counted the starter collection: achievement 4 (ten different slates) is done.
  ASSERT_TRUE(client->feed(out::GetHonorData{}, id));
  std::optional<in::GetAchieve> achievements =
      wire::msg::decode<in::GetAchieve>(client->link.take().at(0));
  ASSERT_TRUE(achievements);
  ASSERT_EQ(achievements->rows.size(), context->achievements.achievements().size());
  EXPECT_EQ(achievements->rows[3].id, 4);
  EXPECT_EQ(achievements->rows[3].count,
            static_cast<std::int16_t>(server::starterKit().collection.size()));

  ASSERT_TRUE(client->feed(out::FinishHonor{.achievementId = 4, .stage = 1}, id));
  std::vector<Packet> sent = client->link.take();
  ASSERT_EQ(sent.size(), 2u);
  std::optional<in::MoneyRefresh> money = wire::msg::decode<in::MoneyRefresh>(sent[0]);
  ASSERT_TRUE(money);
  EXPECT_EQ(money->gold, server::economy::kStartGold + 200);
  EXPECT_EQ(statusOf<in::AchieveReward>(sent[1]), code::kClaimOk);

  ASSERT_TRUE(client->feed(out::FinishHonor{.achievementId = 4, .stage = 1}, id));
  ASSERT_TRUE(client->feed(out::FinishDay{.taskId = 2}, id));
  sent = client->link.take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(statusOf<in::AchieveReward>(sent[0]), code::kClaimAlreadyPaid);
  EXPECT_EQ(statusOf<in::DailyReward>(sent[1]), code::kClaimNotComplete);
  EXPECT_FALSE(client->feed(bareRequest(out::kFinishHonor, id)));  // no id or stage
}

}  // namespace

TEST_P(SessionTest, ADrawIsAnsweredWithItsSlatesAndThenTheBalances) {
  auto client = connect();
  const std::int32_t id = signUp(*client, "alice", "Alice");
  ASSERT_TRUE(client->feed(out::ShopDrawSlate{1}, id));
  std::vector<Packet> sent = client->link.take();
  ASSERT_EQ(sent.size(), 2u);
  std::optional<in::DrawCard> draw = wire::msg::decode<in::DrawCard>(sent[0]);
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->code, code::kDrawOk);
  EXPECT_EQ(draw->cardIndexes.size(), 1u);
  std::optional<in::MoneyRefresh> money = wire::msg::decode<in::MoneyRefresh>(sent[1]);
  ASSERT_TRUE(money);
  EXPECT_EQ(money->gold, server::economy::kStartGold - 100);

  // A refused draw gets its code and no balances; a kind without its short closes.
  ASSERT_TRUE(client->feed(out::ShopDrawSlate{12}, id));
  sent = client->link.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(wire::msg::decode<in::DrawCard>(sent[0])->code, code::kDrawUnknownKind);
  EXPECT_FALSE(client->feed(bareRequest(out::kShopDrawSlate, id)));
}

KORVEL_ON_EVERY_BACKEND(SessionTest);
