// The server's battles as sessions drive them, on a real store: matchmaking with another
// searcher or the bot, cancelling, drops and resumes, and the results with their ledger and
// record.
#include "RoomDirectory.h"

#include <gtest/gtest.h>

#include <map>

#include "BattleMessages.h"
#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "ResultWriter.h"
#include "ServerContext.h"
#include "SqliteStore.h"
#include "StoreLocation.h"
#include "TempDir.h"
#include "wire/Reader.h"

namespace {

using namespace battletest;
using Clock = server::RoomDirectory::Clock;
using namespace std::chrono_literals;

using servertest::RecordingOutlet;

// Fixture that calls the battle directory the way a session would, with a real database file
// behind it and an outlet that keeps packets instead of sending them. Time stands still: each call
// gets `now` or a later point worked out from it, so waits and windows are tested to the
// millisecond without sleeping.
class RoomDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    store = server::SqliteStore::open(dir.file("korvel.db"));
    ASSERT_TRUE(store);
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards, filter, "secret", server::starterKit()}, *store});
    // The outlet is set before the first message, so whatever the directory delivers ends up in
    // `outlet`, sorted by player.
    context->battles.setOutlet(&outlet);
    for (const char* name : {"alice", "bob", "carol"}) {
      std::optional<server::OpenedAccount> opened = store->openAccount(name, context->starter);
      ASSERT_TRUE(opened);
      // The nickname equals the account name; the match packets are later checked for these names.
      ASSERT_EQ(store->setNickname(opened->account.playerId, name), server::NicknameResult::kSet);
      // Index order is fixed by the loop: ids[0] is alice, ids[1] bob, ids[2] carol.
      ids.push_back(opened->account.playerId);
    }
  }
  // The log switch is not part of the fixture, so it is turned back on for the tests that run
  // afterwards.
  void TearDown() override { server::setLogEnabled(true); }

  // One battle message from a player, as a session hands it over.
  template <typename M>
  bool send(std::int32_t playerId, const M& message) {
    wire::Writer packet = wire::msg::encodeRequest(message, playerId);
    std::span<const std::uint8_t> bytes = packet.finish();
    // The message number and the player id go to onMessage as arguments, so the reader starts
    // behind the first 12 bytes of the request, at the body.
    wire::Reader body(bytes.subspan(12));
    return context->battles.onMessage(*context, playerId, M::kNumber, body, now);
  }
  bool search(std::int32_t playerId) { return send(playerId, out::SearchBattle{}); }
  // Sends a cancel and returns the code of the answer. Taking empties the player's recorded
  // packets, and nullopt comes back unless there was exactly one, so earlier packets must be taken
  // before calling this.
  std::optional<std::int16_t> cancel(std::int32_t playerId) {
    send(playerId, out::CancelBattle{});
    std::vector<std::vector<std::uint8_t>> sent = outlet.take(playerId);
    if (sent.size() != 1) return std::nullopt;
    std::optional<in::CancelSearching> answer = read<in::CancelSearching>(sent[0]);
    return answer ? std::optional<std::int16_t>(answer->code) : std::nullopt;
  }
  // The player's match packet, provided it is the sole one recorded since the last take; with
  // none, several or another message the result is nullopt, which also catches stray deliveries.
  std::optional<in::Searching> matchOf(std::int32_t playerId) {
    std::vector<std::vector<std::uint8_t>> sent = outlet.take(playerId);
    if (sent.size() != 1) return std::nullopt;
    return read<in::Searching>(sent[0]);
  }
  // Matches alice and bob; the first mover's id first.
  std::pair<std::int32_t, std::int32_t> matchTwo() {
    // The first search only queues alice; bob's search completes the pair, and both packets are
    // recorded by the time it returns.
    search(ids[0]);
    search(ids[1]);
    std::optional<in::Searching> a = matchOf(ids[0]);
    std::optional<in::Searching> b = matchOf(ids[1]);
    EXPECT_TRUE(a && b);
    // A function with a return value cannot use ASSERT, so a failed match is reported as {0, 0};
    // callers check the first id against 0 before going on.
    if (!a || !b) return {0, 0};
    // The room number is kept in the fixture because later messages and the ledger reasons need
    // it.
    room = a->room;
    return a->first == 1 ? std::pair{ids[0], ids[1]} : std::pair{ids[1], ids[0]};
  }
  // Reads the account back through the store, so checks see what was stored and not what the
  // directory holds in memory. With a result barrier set, the read first waits for the player's
  // queued results.
  server::PlayerData dataOf(std::int32_t playerId) { return *store->loadPlayer(playerId); }

  // Members are destroyed in reverse order: the context goes before the store it was built on, and
  // the store before the directory that holds its file.
  testsupport::TempDir dir;
  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::SqliteStore> store;
  std::unique_ptr<server::ServerContext> context;
  RecordingOutlet outlet;
  std::vector<std::int32_t> ids;
  std::int32_t room = 0;
  // Read from the clock once per test; time moves on only where a test adds to it.
  Clock::time_point now = Clock::now();
};

TEST_F(RoomDirectoryTest, TwoSearchersAreMatchedAndExactlyOneMovesFirst) {
  ASSERT_TRUE(search(ids[0]));
  EXPECT_TRUE(outlet.take(ids[0]).empty());
  ASSERT_TRUE(search(ids[1]));
  std::optional<in::Searching> a = matchOf(ids[0]);
  std::optional<in::Searching> b = matchOf(ids[1]);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->code, in::Searching::kPlayer);
  EXPECT_EQ(a->opponentId, ids[1]);
  EXPECT_EQ(b->opponentId, ids[0]);
  EXPECT_EQ(a->name, "bob");
  EXPECT_EQ(b->name, "alice");
  EXPECT_EQ(a->room, b->room);
  // The flag is 0 or 1, so a sum of 1 means one side has it and the other does not, whichever side
  // was picked.
  EXPECT_EQ(a->first + b->first, 1);
  // Who starts is not fixed, so the packets are chosen by the flag: the one who moves first has 6,
  // the other 2.
  EXPECT_EQ((a->first ? a : b)->groundPower, 6);
  EXPECT_EQ((a->first ? b : a)->groundPower, 2);
  // Matched, they are no longer searching; a third player waits alone.
  EXPECT_EQ(cancel(ids[0]), server::code::kCancelNotSearching);
  ASSERT_TRUE(search(ids[2]));
  EXPECT_TRUE(outlet.take(ids[2]).empty());
  EXPECT_EQ(context->battles.roomCount(), 1u);
}

TEST_F(RoomDirectoryTest, ALoneSearcherPlaysTheBotAfterTheWait) {
  ASSERT_TRUE(search(ids[0]));
  // One millisecond short of the wait nothing may come; the tick at exactly botWait must bring the
  // bot, so the limit itself counts as reached.
  context->battles.tick(*context, now + context->timings.botWait - 1ms);
  EXPECT_TRUE(outlet.take(ids[0]).empty());
  context->battles.tick(*context, now + context->timings.botWait);
  std::optional<in::Searching> match = matchOf(ids[0]);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->code, in::Searching::kBot);
  EXPECT_GE(match->room, 1);
  EXPECT_EQ(match->cups, dataOf(ids[0]).account.cups);
  EXPECT_FALSE(match->name.empty());
  EXPECT_FALSE(context->battles.searching(ids[0]));
}

TEST_F(RoomDirectoryTest, CancelAnswersZeroOnlyWhileQueuedAndADropLeavesTheQueue) {
  EXPECT_EQ(cancel(ids[0]), server::code::kCancelNotSearching);
  ASSERT_TRUE(search(ids[0]));
  EXPECT_EQ(cancel(ids[0]), server::code::kCancelOk);
  // The cancel before this one already took alice out of the queue, so repeating it is answered
  // like a cancel without a search.
  EXPECT_EQ(cancel(ids[0]), server::code::kCancelNotSearching);

  ASSERT_TRUE(search(ids[0]));
  context->battles.dropped(*context, ids[0], now);
  EXPECT_FALSE(context->battles.searching(ids[0]));
  // Nobody is left to match bob with, and the dropped player gets no bot either.
  ASSERT_TRUE(search(ids[1]));
  // Had the drop left alice queued, bob's search would have been matched with her and a packet
  // would be here.
  EXPECT_TRUE(outlet.take(ids[1]).empty());
  // Bob was queued at the same `now`, so his wait ends in this tick too; the check is on alice,
  // who must get nothing.
  context->battles.tick(*context, now + context->timings.botWait);
  EXPECT_TRUE(outlet.take(ids[0]).empty());
}

TEST_F(RoomDirectoryTest, AStopEndsEveryRunningBattleAsARecordedDrawThatEarnsNothing) {
  const auto [first, second] = matchTwo();
  ASSERT_NE(first, 0);
  // Carol plays the bot meanwhile.
  search(ids[2]);
  context->battles.tick(*context, now + context->timings.botWait);
  // This also empties carol's packets, so that the stop's result is the single one found for her
  // below.
  ASSERT_TRUE(matchOf(ids[2]));
  // Taken after the matches and before the stop, so any difference found later comes from the stop
  // alone.
  std::map<std::int32_t, server::PlayerData> before;
  std::map<std::int32_t, std::size_t> ledgerRows;
  for (std::int32_t id : ids) {
    before.emplace(id, dataOf(id));
    ledgerRows[id] = store->ledger(id)->size();
  }

  context->battles.stopAll(*context, now);
  for (std::int32_t id : ids) {
    std::vector<std::vector<std::uint8_t>> sent = outlet.take(id);
    ASSERT_EQ(sent.size(), 1u) << id;
    EXPECT_EQ(read<in::BattleResults>(sent[0]),
              (in::BattleResults{.code = 0, .cups = 0, .exp = 0, .gold = 0, .outcome = 3}))
        << id;
    const server::PlayerData after = dataOf(id);
    EXPECT_EQ(after.account.cups, before.at(id).account.cups) << id;
    EXPECT_EQ(after.account.exp, before.at(id).account.exp) << id;
    EXPECT_EQ(after.account.balances, before.at(id).account.balances) << id;
    // The number of rows must not change either: a draw that pays nothing leaves no ledger entry
    // with a delta of 0.
    EXPECT_EQ(store->ledger(id)->size(), ledgerRows[id]) << id;
    std::optional<std::vector<server::BattleRecord>> records = store->battleRecords(id);
    ASSERT_TRUE(records && records->size() == 1u) << id;
    for (const server::BattleSide& side : records->front().sides) {
      // In carol's battle one side is the bot, with player id 0; only the sides of real players
      // are checked.
      if (side.playerId == 0) continue;
      EXPECT_EQ(side.outcome, 3);
      EXPECT_EQ(side.cupsDelta + side.expDelta + side.goldDelta, 0);
    }
    EXPECT_EQ(context->battles.roomOf(id), nullptr) << id;
  }
  // Nothing is left to end.
  context->battles.stopAll(*context, now);
  for (std::int32_t id : ids) EXPECT_TRUE(outlet.take(id).empty()) << id;
}

TEST_F(RoomDirectoryTest, ASurrenderPaysBothSidesInOneTransactionAndRecordsTheBattle) {
  const auto [first, second] = matchTwo();
  ASSERT_NE(first, 0);
  const server::PlayerData before = dataOf(first);
  // Side 0 is the player who moves first, so this is the board as `first` sees it. The reference
  // belongs to the room and is used only while the battle runs.
  const rules::BattleView& view = context->battles.roomOf(first)->view(0);
  const out::SendBattle move = legalMove(view, *cards.card(1), {4, 4}, second);
  ASSERT_TRUE(send(first, move));
  // The move goes on to the opponent only. Taking it here leaves the battle result as the single
  // packet for `second`, and `first`, who gets no echo, also has just one.
  EXPECT_EQ(outlet.takeNumbers(second), std::vector<std::int32_t>{in::kBattle});
  // The outcome is told from the sender's side: `second` reports 2, a loss, so `first` is paid as
  // the winner with outcome 1.
  ASSERT_TRUE(send(second, out::BattleLose{.opponentId = first, .room = room, .outcome = 2}));

  std::vector<std::vector<std::uint8_t>> toFirst = outlet.take(first);
  ASSERT_EQ(toFirst.size(), 1u);
  EXPECT_EQ(read<in::BattleResults>(toFirst[0]),
            (in::BattleResults{.code = 0,
                               .cups = server::economy::kPlayerWin.cups,
                               .exp = server::economy::kPlayerWin.exp,
                               .gold = server::economy::kPlayerWin.gold,
                               .outcome = 1}));
  std::vector<std::vector<std::uint8_t>> toSecond = outlet.take(second);
  ASSERT_EQ(toSecond.size(), 1u);
  // A new account has no cups to lose.
  EXPECT_EQ(read<in::BattleResults>(toSecond[0]),
            (in::BattleResults{.code = 0,
                               .cups = 0,
                               .exp = server::economy::kPlayerLoss.exp,
                               .gold = server::economy::kPlayerLoss.gold,
                               .outcome = 2}));

  const server::PlayerData after = dataOf(first);
  EXPECT_EQ(after.account.matchTime, before.account.matchTime + 1);
  EXPECT_EQ(after.account.cups, before.account.cups + server::economy::kPlayerWin.cups);
  EXPECT_EQ(after.account.exp, before.account.exp + server::economy::kPlayerWin.exp);
  const int gold = static_cast<int>(server::Currency::kGold);
  EXPECT_EQ(after.account.balances[gold],
            before.account.balances[gold] + server::economy::kPlayerWin.gold);
  std::optional<std::vector<server::LedgerEntry>> ledger = store->ledger(first);
  ASSERT_TRUE(ledger);
  EXPECT_EQ(ledger->back().delta, server::economy::kPlayerWin.gold);
  EXPECT_EQ(ledger->back().reason, "battle won in room " + std::to_string(room));
  EXPECT_EQ(dataOf(second).account.matchTime, 1);

  std::optional<std::vector<server::BattleRecord>> records = store->battleRecords(second);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  const server::BattleRecord& record = records->front();
  EXPECT_EQ(record.room, room);
  EXPECT_FALSE(record.botBattle);
  EXPECT_EQ(record.sides[0].playerId, first);
  EXPECT_EQ(record.sides[1].outcome, 2);
  // The recorded deck is the player's group 1, as it was loaded before the battle.
  EXPECT_EQ(record.sides[0].deck, before.groups[1]);
  // The surrender is recorded as a move as well: one placed card and one report make two.
  ASSERT_EQ(record.moves.size(), 2u);
  EXPECT_EQ(record.moves[0].playerId, first);
  EXPECT_EQ(record.moves[0].number, out::kSendBattle);
  EXPECT_EQ(record.moves[1].number, out::kBattleLose);
  // Both are free to search again.
  EXPECT_EQ(context->battles.roomOf(first), nullptr);
  EXPECT_EQ(context->battles.roomCount(), 0u);
}

TEST_F(RoomDirectoryTest, APlayerBackWithinTheWindowGetsWhatHeMissedAndTheOtherWinsPastIt) {
  auto [first, second] = matchTwo();
  // A drop during a battle does not end it: the room stays, and `first` can go on playing below.
  context->battles.dropped(*context, second, now);
  const rules::BattleView& view = context->battles.roomOf(first)->view(0);
  ASSERT_TRUE(send(first, legalMove(view, *cards.card(1), {4, 4}, second)));
  // The view is fetched again after the move, since the end of turn has to match the board with
  // the new card on it.
  ASSERT_TRUE(send(first, turnEndMessage(context->battles.roomOf(first)->view(0), first, second,
                                         room, 1, context->turnWord)));
  EXPECT_TRUE(outlet.take(second).empty());
  // What was held back during the absence is delivered now, in the order it happened: the move,
  // then the change of turn.
  context->battles.resumed(*context, second);
  EXPECT_EQ(outlet.takeNumbers(second), (std::vector<std::int32_t>{in::kBattle, in::kChangeTurn}));

  // Gone again, for good: the other side hears at once when the window has passed.
  context->battles.dropped(*context, second, now);
  // The window counts from the second drop, and reaching it exactly is enough to end the battle.
  context->battles.tick(*context, now + context->timings.reconnectWindow);
  EXPECT_EQ(outlet.takeNumbers(first), std::vector<std::int32_t>{in::kBattleResults});
  // The absent player is sent no result, though the battle is stored with `first`, side 0, as the
  // winner.
  EXPECT_TRUE(outlet.take(second).empty());
  EXPECT_EQ(store->battleRecords(first)->front().sides[0].outcome, 1);
  EXPECT_EQ(context->battles.roomCount(), 0u);
}

TEST_F(RoomDirectoryTest, ABotBattleEndsOnTheReportWithCappedRewardsAndKeepsTheBotsDeck) {
  ASSERT_TRUE(search(ids[0]));
  context->battles.tick(*context, now + context->timings.botWait);
  std::optional<in::Searching> match = matchOf(ids[0]);
  ASSERT_TRUE(match);
  // Eleven turn ends at the bot's pace, the recycles after rounds 9 and 10, then the report.
  now += context->timings.botWait;
  for (int round = 1; round <= 11; ++round) {
    // Each turn end comes one botPace after the one before; the clock must move on in every round,
    // or the turns would come faster than the bot's pace.
    now += context->timings.botPace;
    out::TurnOver end{.opponentId = 0, .room = match->room, .selfBlocks = 40, .oppoBlocks = 30};
    // The digest takes the player and the round number, so it is worked out anew for each turn,
    // after the other fields are set.
    end.digest = end.expectedDigest(ids[0], static_cast<std::int16_t>(round), "qzhmxt");
    ASSERT_TRUE(send(ids[0], end));
    if (round == 9 || round == 10) {
      ASSERT_TRUE(
          send(ids[0], out::Recovery{{.opponentId = 0, .room = match->room, .blocks = {{1, 1}}}}));
    }
  }
  ASSERT_TRUE(send(ids[0], out::BattleLose{.opponentId = 0, .room = match->room, .outcome = 1}));
  std::vector<std::vector<std::uint8_t>> sent = outlet.take(ids[0]);
  // One packet for the whole battle: the turn ends and recycles against the bot were accepted
  // without an answer.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(read<in::BattleResults>(sent[0])->outcome, 1);
  EXPECT_EQ(read<in::BattleResults>(sent[0])->gold, server::economy::kBotWin.gold);

  const std::vector<wire::DeckPlace> botDeck = {{3, 0, 0}, {9, 1, 1}};
  // The bot's deck arrives after the battle has ended and been stored, so it is added to the
  // existing record. The second packet is accepted too, but the record keeps the first deck.
  ASSERT_TRUE(
      send(ids[0], out::BotCardPacket{.room = match->room, .round = 11, .slates = botDeck}));
  // Once only.
  ASSERT_TRUE(
      send(ids[0], out::BotCardPacket{.room = match->room, .round = 11, .slates = {{4, 0, 0}}}));
  std::optional<std::vector<server::BattleRecord>> records = store->battleRecords(ids[0]);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_TRUE(records->front().botBattle);
  EXPECT_EQ(records->front().sides[1].playerId, 0);
  EXPECT_EQ(records->front().sides[1].deck, botDeck);
  // 11 turn ends, 2 recycles and 1 report make 14; the deck packets that follow are not counted as
  // moves.
  EXPECT_EQ(records->front().moves.size(), 14u);
  // The block counts are those sent with the turn ends, 40 for the player and 30 for the bot.
  EXPECT_EQ(records->front().sides[0].blocks, 40);
  EXPECT_EQ(records->front().sides[1].blocks, 30);
  // Another player cannot give that record a deck.
  EXPECT_FALSE(store->setBotDeck(ids[1], match->room, botDeck));
}

TEST_F(RoomDirectoryTest, WithAResultWriterTheResultsGoOutOnceCommittedWithWhatTheyEarned) {
  // The writer opens the same database file through a connection of its own, next to the fixture's
  // store.
  std::unique_ptr<server::ResultWriter> writer =
      server::ResultWriter::start(server::StoreLocation::sqlite(dir.file("korvel.db")), {});
  ASSERT_TRUE(writer);
  context->battles.setResultWriter(writer.get());
  // Both links are needed: the directory hands finished battles to the writer, and the barrier
  // makes the store's reads wait for results still queued there.
  store->setResultBarrier(writer.get());
  const auto [first, second] = matchTwo();
  ASSERT_NE(first, 0);
  const server::PlayerData before = dataOf(first);
  ASSERT_TRUE(send(second, out::BattleLose{.opponentId = first, .room = room, .outcome = 2}));
  // Nothing goes out before the store has the battle; the sweep queues it only once.
  context->battles.tick(*context, now);
  EXPECT_TRUE(outlet.take(first).empty());
  EXPECT_TRUE(outlet.take(second).empty());
  // The loser searches again at once: his cups are read with the battle in them.
  ASSERT_TRUE(search(second));
  // The writer has not been drained yet; the count is already 1 because the read waited for the
  // queued battle.
  EXPECT_EQ(dataOf(second).account.matchTime, 1);

  // Draining waits until the battle is committed, but the packets go out only when collectResults
  // picks up what was written, so the order of these two calls matters.
  writer->drain();
  context->battles.collectResults(*context, now);
  EXPECT_EQ(read<in::BattleResults>(outlet.take(first).at(0)),
            (in::BattleResults{.code = 0,
                               .cups = server::economy::kPlayerWin.cups,
                               .exp = server::economy::kPlayerWin.exp,
                               .gold = server::economy::kPlayerWin.gold,
                               .outcome = 1}));
  // A new account has no cups to lose: the 6014 says what the store did.
  EXPECT_EQ(read<in::BattleResults>(outlet.take(second).at(0)).value().cups, 0);
  EXPECT_EQ(dataOf(first).account.cups, before.account.cups + server::economy::kPlayerWin.cups);
  // One result in total shows that the tick after the surrender did not queue the battle a second
  // time.
  EXPECT_EQ(writer->stats().results, 1u);
  EXPECT_EQ(context->battles.roomOf(first), nullptr);
  EXPECT_EQ(context->battles.roomCount(), 0u);
  // The writer is local and is destroyed when the test returns, while the store and the directory
  // live on in the fixture; both must let go of it first.
  store->setResultBarrier(nullptr);
  context->battles.setResultWriter(nullptr);
}

TEST_F(RoomDirectoryTest, BattleMessagesOutsideABattleAndShortBodies) {
  // True without any packet means the message was ignored and the connection may go on, here for a
  // report about a room that does not exist.
  EXPECT_TRUE(send(ids[0], out::BattleLose{.opponentId = ids[1], .room = 1, .outcome = 1}));
  EXPECT_TRUE(outlet.take(ids[0]).empty());
  // A new player's scripted tutorial battle has no room: its move and end of turn against
  // opponent 0 get no answer, and the connection goes on.
  out::SendBattle move;
  move.slateId = 5;
  move.anchor = {7, 5};
  move.claims = {{8, 5}, {6, 5}};
  EXPECT_TRUE(send(ids[0], move));
  EXPECT_TRUE(send(ids[0], out::TurnOver{.groundPower = 3, .selfBlocks = 2, .oppoBlocks = 2}));
  EXPECT_TRUE(outlet.take(ids[0]).empty());
  EXPECT_EQ(context->battles.roomOf(ids[0]), nullptr);
  wire::Reader empty(std::span<const std::uint8_t>{});
  // An empty body cannot be read as either message, and that gives false, even though the player
  // is in no battle; a readable message in the same state gave true above.
  EXPECT_FALSE(context->battles.onMessage(*context, ids[0], out::kSendBattle, empty, now));
  EXPECT_FALSE(context->battles.onMessage(*context, ids[0], out::kBotCardPacket, empty, now));
}

}  // namespace
