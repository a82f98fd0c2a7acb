// Battles on the real korvel-server process: two protocol clients over loopback play a whole
// battle, each keeping its own board from what the server forwards; a slate outside the battle
// group, the turn clock, a reconnect into a running battle, a stop and a crash mid-battle, and
// the bot's match.
#include <gtest/gtest.h>

#include <thread>

#include "BattlePlayer.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr const char* kSecret = "e2e-secret";
// The server gets this as --turn-word and each client side gets it too: the digest that closes a
// turn is computed with it, so both must hold the same word.
constexpr const char* kWord = "qzhmxt";
// The longest wait for a packet that must come. Where silence is the expected result, the tests
// wait one second instead.
constexpr auto kWait = 10s;

// A logged-in account with its connection and its side of the battle.
struct Side {
  testsupport::WireClient client;
  // Empty until the sign-up has succeeded. signUp() returns a Side only with this filled, so the
  // tests use it without asking again.
  std::optional<testsupport::BattlePlayer> player;
  // Kept because a resume after a dropped connection makes a new sid from it, and because match()
  // may swap the sides, so a is not sure to be the first account signed up.
  std::string account;
};

// Gives each test its own server process on a database in its own directory. A test starts the
// server, signs up its sides and matches them; from then on a BattlePlayer makes the packets to
// send and takes in those that arrive, keeping that side's board.
class BattleServerTest : public testing::Test {
 protected:
  // The server reads the same directory through --data, so clients and server play by one card
  // table.
  void SetUp() override { cards.load(KORVEL_RES_DATA "/blocks.csv"); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log ---\n" << process.log();
  }
  // A second call within a test opens the same database file, which is how the tests see what
  // outlived a stop or a crash. A failed ASSERT in here leaves only this helper, not the test.
  void startServer(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--db",   dir.file("korvel.db"), "--platform-secret", kSecret,
                                     "--data", KORVEL_RES_DATA,       "--turn-word",       kWord};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(process.start(KORVEL_SERVER_BIN, args, dir.file("server.log"))) << process.log();
  }
  // A new account with a name, holding the slates of its current group.
  std::unique_ptr<Side> signUp(const std::string& account) {
    auto side = std::make_unique<Side>();
    if (!side->client.connect(process.port())) return nullptr;
    // Null on failure instead of an ASSERT, which needs a function returning void; the tests check
    // the pointer themselves.
    std::optional<testsupport::BattlePlayer> player =
        testsupport::signUpPlayer(side->client, account, kSecret, cards, kWord);
    if (!player) return nullptr;
    side->player.emplace(std::move(*player));
    side->account = account;
    return side;
  }
  // Both search and are matched; a moves first afterwards.
  void match(std::unique_ptr<Side>& a, std::unique_ptr<Side>& b) {
    // Both searches go out before either answer is awaited. In a single loop the first side would
    // wait for an opponent who had not searched yet.
    for (Side* side : {a.get(), b.get()}) {
      wire::Writer search = wire::msg::encodeRequest(out::SearchBattle{}, side->player->selfId());
      ASSERT_TRUE(side->client.send(search));
    }
    for (Side* side : {a.get(), b.get()}) {
      std::optional<testsupport::Packet> found = side->client.receiveNumber(in::kSearching, kWait);
      ASSERT_TRUE(found && side->player->matched(*found));
    }
    // The parameters are references, so the caller's own pointers change places: after the call a
    // is the first mover, whichever account that is.
    if (!a->player->movesFirst()) std::swap(a, b);
    ASSERT_TRUE(a->player->movesFirst());
    ASSERT_FALSE(b->player->movesFirst());
  }
  static void send(Side& side, wire::Writer packet) { ASSERT_TRUE(side.client.send(packet)); }
  // Applies what arrives until the side's turn starts (unless toTheEnd) or its battle is over.
  static void pump(Side& side, bool toTheEnd = false) {
    // For a side already on its turn this reads nothing unless toTheEnd is set. Each packet has
    // kWait to arrive, so a side that hears nothing fails here instead of hanging.
    while ((toTheEnd || !side.player->myTurn()) && !side.player->over()) {
      std::optional<testsupport::Packet> packet = side.client.receive(kWait);
      ASSERT_TRUE(packet) << "player " << side.player->selfId() << " heard nothing";
      ASSERT_TRUE(side.player->receive(*packet)) << testsupport::numberOf(*packet);
    }
  }

  rules::CardTable cards;
  testsupport::TempDir dir;
  testsupport::ServerProcess process;
};

// Each side lays on its own board and learns the other's moves only through the server, so
// comparing the two boards after every turn shows that each move was forwarded, and forwarded
// unchanged.
TEST_F(BattleServerTest, TwoClientsPlayAWholeBattleOnMirroredBoards) {
  startServer();
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  match(a, b);

  // A move the server refuses never reaches the other side.
  out::SendBattle forged;
  // The check for this one is in the loop below: were it forwarded, b would receive it ahead of
  // a's first real move and the two sides would no longer agree.
  forged.opponentId = b->player->selfId();
  forged.slateId = 9999;
  send(*a, wire::msg::encodeRequest(forged, a->player->selfId()));

  for (int turn = 0; !a->player->over() || !b->player->over(); ++turn) {
    // A battle that never ends fails here instead of looping on.
    ASSERT_LT(turn, 30);
    Side& mover = a->player->myTurn() ? *a : *b;
    Side& other = &mover == a.get() ? *b : *a;
    ASSERT_TRUE(mover.player->myTurn());
    // With nothing to lay, the mover only ends its turn and the other side has no move to wait
    // for.
    if (std::optional<wire::Writer> move = mover.player->layOne()) {
      send(mover, std::move(*move));
      std::optional<testsupport::Packet> arrived = other.client.receive(kWait);
      ASSERT_TRUE(arrived);
      ASSERT_EQ(testsupport::numberOf(*arrived), in::kBattle);
      ASSERT_TRUE(other.player->receive(*arrived));
    }
    for (wire::Writer& packet : mover.player->endTurn()) send(mover, std::move(packet));
    pump(other);
    // The mover reads its own connection only once the battle is over, to get its results. Before
    // that nothing should be waiting there: on the next turn its first packet must be the other
    // side's move.
    if (other.player->over()) pump(mover);
    // Each player sees the board from his own side, so one view has to be mirrored before they can
    // be equal.
    ASSERT_EQ(a->player->view().board, b->player->view().board.mirrored()) << "turn " << turn;
  }
  // The expected result is worked out from the final board by the shared rules, since the course
  // of the battle is not fixed in the test.
  const rules::Counts counts = rules::countBlocks(a->player->view().board);
  const auto expected = static_cast<std::int16_t>(rules::battleOutcome(counts, false));
  EXPECT_EQ(a->player->results()->outcome, expected);
  EXPECT_EQ(a->player->results()->code, 0);
  // Outcomes are told from each side's view: 1 won, 2 lost, 3 drawn. So 3 - 1 = 2 and 3 - 2 = 1
  // turn one side's result into the other's, while a draw stays 3 for both.
  EXPECT_EQ(b->player->results()->outcome, expected == 3 ? 3 : 3 - expected);
  EXPECT_EQ(b->player->round(), 12);
}

TEST_F(BattleServerTest, AnOwnedSlateOutsideTheBattleGroupIsRefusedLikeAForgedMove) {
  startServer();
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  // Done by hand instead of with match(), which would use up the searching packet that the cheat
  // has to be given as well.
  for (Side* side : {a.get(), b.get()}) {
    send(*side, wire::msg::encodeRequest(out::SearchBattle{}, side->player->selfId()));
  }
  // The first mover also plays a cheat's side: a tutorial slate every new account owns, which
  // is not in the group he battles with.
  std::optional<testsupport::BattlePlayer> cheat;
  for (Side* side : {a.get(), b.get()}) {
    std::optional<testsupport::Packet> found = side->client.receiveNumber(in::kSearching, kWait);
    ASSERT_TRUE(found && side->player->matched(*found));
    if (side->player->movesFirst()) {
      // Same player id and same match packet as the real first mover, but slate 104 as its only
      // one. Its move is thus well formed in everything except the slate, and laying it leaves the
      // honest player's board untouched.
      cheat.emplace(side->player->selfId(), cards, std::vector<int>{104}, kWord);
      ASSERT_TRUE(cheat->matched(*found));
    }
  }
  if (!a->player->movesFirst()) std::swap(a, b);
  ASSERT_TRUE(cheat);

  std::optional<wire::Writer> outsider = cheat->layOne();
  ASSERT_TRUE(outsider);
  send(*a, std::move(*outsider));
  std::optional<wire::Writer> honest = a->player->layOne();
  ASSERT_TRUE(honest);
  send(*a, std::move(*honest));
  // Only the honest move reaches the other side, and the boards still agree.
  std::optional<testsupport::Packet> arrived = b->client.receive(kWait);
  ASSERT_TRUE(arrived);
  std::optional<in::Battle> move = wire::msg::decode<in::Battle>(*arrived);
  ASSERT_TRUE(move);
  // The refused move was sent first, so had it been forwarded it would be the packet read here.
  EXPECT_NE(move->move.slateId, 104);
  ASSERT_TRUE(b->player->receive(*arrived));
  EXPECT_EQ(a->player->view().board, b->player->view().board.mirrored());
  // Shows that the move was dropped for this reason and not for some other mistake in it.
  EXPECT_NE(process.log().find("slate outside the battle group"), std::string::npos);
}

TEST_F(BattleServerTest, ASideThatNeverEndsItsTurnLosesOnTheClock) {
  startServer({"--turn-limit", "1"});
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  match(a, b);
  // a is on its turn from the start, so without toTheEnd this would return at once. Neither side
  // sends anything; the one-second limit has to end the battle.
  pump(*a, true);
  pump(*b, true);
  EXPECT_EQ(a->player->results()->outcome, 2);
  EXPECT_EQ(b->player->results()->outcome, 1);
}

TEST_F(BattleServerTest, ADroppedPlayerResumesWhereTheBattleStoodAndLosesWhenGoneTooLong) {
  startServer({"--reconnect-window", "2"});
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  match(a, b);
  // Closed before a moves, so b can learn of the move and the end of the turn only from what the
  // server sends after the resume.
  b->client.close();
  std::optional<wire::Writer> move = a->player->layOne();
  ASSERT_TRUE(move);
  send(*a, std::move(*move));
  for (wire::Writer& packet : a->player->endTurn()) send(*a, std::move(packet));

  ASSERT_TRUE(b->client.connect(process.port()));
  send(*b, wire::msg::encodeRequest(out::ResumeSession{.sid = wire::makeSid(b->account, kSecret)},
                                    b->player->selfId()));
  // Reads up to the start of b's turn; the equal boards below then prove that the missed move was
  // made good.
  pump(*b);
  ASSERT_TRUE(b->player->myTurn());
  EXPECT_EQ(a->player->view().board, b->player->view().board.mirrored());

  // This time b stays away. The two-second window runs out well within kWait, so a hears its win
  // while still waiting for b's turn to end.
  b->client.close();
  pump(*a);
  ASSERT_TRUE(a->player->over());
  EXPECT_EQ(a->player->results()->outcome, 1);
}

TEST_F(BattleServerTest, AStopMidBattleEndsItAsARecordedDrawWithoutRewardsForBoth) {
  startServer();
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  match(a, b);
  std::optional<wire::Writer> move = a->player->layOne();
  ASSERT_TRUE(move);
  send(*a, std::move(*move));
  // Once b has the move, the server has surely handled it, so the stop falls in a battle under
  // way.
  ASSERT_TRUE(b->client.receiveNumber(in::kBattle, kWait));
  const std::int32_t room = a->player->room();

  // The exit status must be 0. The results were sent before the process ended, so both clients can
  // still read them from their connections afterwards.
  ASSERT_EQ(process.terminate(), 0) << process.log();
  for (Side* side : {a.get(), b.get()}) {
    std::optional<testsupport::Packet> results =
        side->client.receiveNumber(in::kBattleResults, kWait);
    ASSERT_TRUE(results) << side->account;
    // An optional is compared with a value here, so a packet that does not decode fails the check
    // too.
    EXPECT_EQ(wire::msg::decode<in::BattleResults>(*results),
              (in::BattleResults{.code = 0, .cups = 0, .exp = 0, .gold = 0, .outcome = 3}))
        << side->account;
  }

  // Started again, the server has the draw in both records; a resume naming the battle is told
  // it is gone, one naming none is not answered.
  startServer();
  for (Side* side : {a.get(), b.get()}) {
    testsupport::WireClient& client = side->client;
    ASSERT_TRUE(client.connect(process.port()));
    // Names the room noted before the stop; this is what makes the server answer at all, as the
    // quiet client below shows.
    send(*side, wire::msg::encodeRequest(
                    out::ResumeSession{.sid = wire::makeSid(side->account, kSecret), .room = room},
                    side->player->selfId()));
    std::optional<in::ResumeRefused> answer = client.receive<in::ResumeRefused>(kWait);
    ASSERT_TRUE(answer) << side->account;
    EXPECT_EQ(answer->code, 3);
    send(*side, wire::msg::encodeRequest(wire::msg::out::GetReplay{}, side->player->selfId()));
    std::optional<in::GetReplay> records = client.receive<in::GetReplay>(kWait);
    ASSERT_TRUE(records && records->replays.size() == 1) << side->account;
    EXPECT_EQ(records->replays[0].result, 3);
    EXPECT_EQ(records->replays[0].cups, 0);
    EXPECT_EQ(records->replays[0].exp, 0);
  }
  testsupport::WireClient quiet;
  ASSERT_TRUE(quiet.connect(process.port()));
  ASSERT_TRUE(quiet.send(out::ResumeSession{.sid = wire::makeSid(a->account, kSecret)},
                         a->player->selfId()));
  const std::optional<testsupport::Packet> unasked = quiet.receive(1s);
  // This text is built only when the check fails, that is, when there is a packet to read from
  // unasked.
  EXPECT_FALSE(unasked) << "answered with message " << testsupport::numberOf(*unasked) << ": "
                        << ::testing::PrintToString(*unasked);
}

TEST_F(BattleServerTest, AfterACrashMidBattleAResumeNamingItIsToldItIsGoneAndNothingChanged) {
  startServer();
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  match(a, b);
  const std::int32_t room = a->player->room();
  // Unlike terminate(), this gives the server no chance to end the battle, so no draw is recorded
  // and the list below stays empty.
  process.kill();

  startServer();
  Side& side = *a;
  ASSERT_TRUE(side.client.connect(process.port()));
  send(side, wire::msg::encodeRequest(
                 out::ResumeSession{.sid = wire::makeSid(side.account, kSecret), .room = room},
                 side.player->selfId()));
  std::optional<in::ResumeRefused> answer = side.client.receive<in::ResumeRefused>(kWait);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->code, 3);
  // The connection is his: the battle list is served, and holds nothing.
  send(side, wire::msg::encodeRequest(wire::msg::out::GetReplay{}, side.player->selfId()));
  std::optional<in::GetReplay> records = side.client.receive<in::GetReplay>(kWait);
  ASSERT_TRUE(records);
  EXPECT_TRUE(records->replays.empty());
}

TEST_F(BattleServerTest, ALoneSearcherIsMatchedWithTheBot) {
  startServer({"--bot-wait", "0.2"});
  std::unique_ptr<Side> a = signUp("alice");
  ASSERT_TRUE(a);
  send(*a, wire::msg::encodeRequest(out::SearchBattle{}, a->player->selfId()));
  std::optional<testsupport::Packet> found = a->client.receiveNumber(in::kSearching, kWait);
  ASSERT_TRUE(found);
  std::optional<in::Searching> match = wire::msg::decode<in::Searching>(*found);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->code, in::Searching::kBot);
  // Against the bot the client itself reports how the battle ended, with 0 as the opponent and the
  // room from the match. A reported loss comes back as a loss.
  send(*a,
       wire::msg::encodeRequest(out::BattleLose{.opponentId = 0, .room = match->room, .outcome = 2},
                                a->player->selfId()));
  std::optional<testsupport::Packet> results = a->client.receiveNumber(in::kBattleResults, kWait);
  ASSERT_TRUE(results);
  EXPECT_EQ(wire::msg::decode<in::BattleResults>(*results)->outcome, 2);
}

TEST_F(BattleServerTest, ABotBattleWonTooSoonOrWithImpossibleCountsIsALossThatEarnsNothing) {
  // The bot's own pace: eight seconds a move.
  startServer({"--bot-wait", "0.2"});
  std::unique_ptr<Side> a = signUp("hasty");
  ASSERT_TRUE(a);
  const std::int32_t id = a->player->selfId();
  // Searches and returns the match only if it is with the bot; no answer or another opponent gives
  // nullopt. Each call starts a new battle with its own room, which later reports must name.
  auto botMatch = [&]() -> std::optional<in::Searching> {
    send(*a, wire::msg::encodeRequest(out::SearchBattle{}, id));
    std::optional<in::Searching> match = a->client.receive<in::Searching>(kWait);
    if (!match || match->code != in::Searching::kBot) return std::nullopt;
    return match;
  };
  const in::BattleResults nothing{.code = 0, .cups = 0, .exp = 0, .gold = 0, .outcome = 2};

  // A win reported a second after the match, twice: one loss that earns nothing, once.
  std::optional<in::Searching> match = botMatch();
  ASSERT_TRUE(match);
  // One second is less than the eight the bot takes for a single move, so no battle can have been
  // won by now.
  std::this_thread::sleep_for(1s);
  const out::BattleLose win{.opponentId = 0, .room = match->room, .outcome = 1};
  send(*a, wire::msg::encodeRequest(win, id));
  EXPECT_EQ(a->client.receive<in::BattleResults>(kWait), nothing);
  send(*a, wire::msg::encodeRequest(win, id));
  // The first report ended the battle, so the repeat must get no second result.
  EXPECT_FALSE(a->client.receive<in::BattleResults>(1s));
  EXPECT_NE(process.log().find("ends as a loss without rewards: outcome 1 reported sooner than "
                               "the bot's pace allows"),
            std::string::npos);

  // Counts no board holds: the same.
  match = botMatch();
  ASSERT_TRUE(match);
  out::TurnOver end{.opponentId = 0, .room = match->room, .selfBlocks = 120, .oppoBlocks = 40};
  // Computed after the counts are set and with the right word, so the packet is refused for its
  // counts and not for a bad digest.
  end.digest = end.expectedDigest(id, 1, kWord);
  send(*a, wire::msg::encodeRequest(end, id));
  EXPECT_EQ(a->client.receive<in::BattleResults>(kWait), nothing);
  EXPECT_NE(process.log().find("counts 120 and 40 do not fit the board"), std::string::npos);

  // The player is free to go on: his next search is answered.
  EXPECT_TRUE(botMatch());
}

}  // namespace
