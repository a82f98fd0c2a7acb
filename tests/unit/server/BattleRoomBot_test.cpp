// A battle against the bot on the server: the player's turn ends carry the counts, and the
// room believes a turn end or an outcome only at the bot's pace, with counts that fit the
// board and an outcome they give; anything else ends the battle as a loss that earns nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BattleMessages.h"
#include "BattleRoom.h"
#include "CardTable.h"
#include "Economy.h"
#include "Log.h"

namespace {

using namespace battletest;
using server::BattleRoom;
using server::Verdict;
using Clock = BattleRoom::Clock;
using namespace std::chrono_literals;

constexpr std::int32_t kPlayer = 11;
constexpr std::int32_t kRoom = 9;
// The turn end's digest is computed with this word, and the room gets the same one through its
// rules, so an honest digest matches.
constexpr const char* kWord = "qzhmxt";

// Plays against a room in made-up time: each message carries its moment as a distance from start,
// so many rounds at the bot's pace pass without any waiting.
struct BotRoom {
  BotRoom() {
    server::setLogEnabled(false);
    // ASSERT cannot be used in a constructor, so a failed load is only recorded here.
    EXPECT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    std::array<server::RoomPlayer, 2> players;
    players[0] = {kPlayer, "Player", 300, {}, {}};
    // Id 0 marks the bot's seat, and the messages below name it as the opponent.
    players[1] = {0, "练习对手", 300, {}, {}};
    room = std::make_unique<BattleRoom>(kRoom, std::move(players), rules, start);
    // Drops what the room queued when it opened; these tests look at verdicts and the record only.
    room->takeOutbox();
  }
  ~BotRoom() { server::setLogEnabled(true); }

  // The player's next turn end with those counts, `after` the match.
  Verdict endTurn(int self, int oppo, Clock::duration after) {
    out::TurnOver end{.opponentId = 0,
                      .room = kRoom,
                      .selfBlocks = static_cast<std::int16_t>(self),
                      .oppoBlocks = static_cast<std::int16_t>(oppo)};
    // The digest covers the number of the turn, which goes up with each call, so turn ends have to
    // be sent in order and one call stands for one turn.
    end.digest = end.expectedDigest(kPlayer, static_cast<std::int16_t>(++turns), kWord);
    return room->turnOver(kPlayer, end, start + after);
  }
  // Turn ends of rounds 1 … rounds at the pace, the counts growing to self and oppo.
  void playRounds(int rounds, int self, int oppo) {
    for (int r = 1; r <= rounds; ++r) {
      // Multiplying before dividing makes the counts grow evenly and end exactly on the targets:
      // 50 over six rounds is 41 in round five and 50 in round six. A failed ASSERT leaves only
      // this function, so the test checks for it after the play.
      ASSERT_EQ(endTurn(self * r / rounds, oppo * r / rounds, r * pace()), Verdict::kAccepted);
    }
  }
  Verdict report(int outcome, Clock::duration after) {
    return room->report(
        kPlayer,
        out::BattleLose{
            .opponentId = 0, .room = kRoom, .outcome = static_cast<std::int16_t>(outcome)},
        start + after);
  }
  Clock::duration pace() const { return rules.timings.botPace; }

  // The order matters: rules is built from cards, and room from rules and start, so each has to be
  // declared after what it uses.
  server::CardTable cards;
  server::RoomRules rules{cards, kWord, server::BattleTimings{}};
  Clock::time_point start = Clock::now();
  std::unique_ptr<BattleRoom> room;
  int turns = 0;
};

// One way to play a battle and what the room should make of it. A refused play is recorded as
// outcome 2, a loss, whatever the player reported.
struct BotCase {
  const char* name;
  std::function<Verdict(BotRoom&)> play;  // the last message's verdict
  std::int16_t outcome;                   // the player's, as recorded
  bool rewarded;
  const char* refusal;  // a word of the reason when not rewarded
};

const BotCase kBotCases[] = {
    {"WonAfterElevenRoundsAtThePace",
     [](BotRoom& t) {
       t.playRounds(11, 44, 33);
       return t.report(1, 11 * t.pace());
     },
     1, true, ""},
    {"WonWithFiftyBlocksInRoundSix",
     [](BotRoom& t) {
       // Fifty blocks end the battle before round eleven, so the win is believed as early as round
       // six.
       t.playRounds(6, 50, 20);
       return t.report(1, 6 * t.pace() + 1s);
     },
     1, true, ""},
    {"DrawnAfterElevenRounds",
     [](BotRoom& t) {
       t.playRounds(11, 30, 30);
       return t.report(3, 11 * t.pace());
     },
     3, true, ""},
    {"LostInRoundThree",
     [](BotRoom& t) {
       // Two turn ends and then a loss at the pace of the third round. The last counts are 10 to
       // 40, short of fifty, yet the loss is accepted and rewarded.
       t.playRounds(2, 10, 40);
       return t.report(2, 3 * t.pace());
     },
     2, true, ""},
    {"WinASecondAfterTheMatch", [](BotRoom& t) { return t.report(1, 1s); }, 2, false, "pace"},
    {"LossASecondAfterTheMatch", [](BotRoom& t) { return t.report(2, 1s); }, 2, false, "pace"},
    {"WinReportedSoonerThanItsRounds",
     [](BotRoom& t) {
       // The counts alone would give the win, but five rounds at the bot's pace cannot have passed
       // after one second.
       t.playRounds(5, 50, 10);
       return t.report(1, 1s);
     },
     2, false, "pace"},
    {"TurnEndSoonerThanTheBotMoves", [](BotRoom& t) { return t.endTurn(3, 2, t.pace() - 1ms); }, 2,
     false, "pace"},
    {"MoreBlocksThanTheBoardHolds", [](BotRoom& t) { return t.endTurn(100, 40, t.pace()); }, 2,
     false, "fit the board"},
    {"MoreThanTheBoardOnOneSide", [](BotRoom& t) { return t.endTurn(131, 0, t.pace()); }, 2, false,
     "fit the board"},
    {"NegativeCounts", [](BotRoom& t) { return t.endTurn(-1, 5, t.pace()); }, 2, false,
     "fit the board"},
    {"WinTheCountsDoNotGive",
     [](BotRoom& t) {
       // The battle did reach its last round, but 30 to 40 is a loss for the player, so the
       // reported win contradicts the counts.
       t.playRounds(11, 30, 40);
       return t.report(1, 11 * t.pace());
     },
     2, false, "give"},
    {"WinWhileTheBattleGoesOn",
     [](BotRoom& t) {
       // At 30 to 10 after round five neither side has fifty blocks and rounds remain, so there is
       // no outcome to report yet.
       t.playRounds(5, 30, 10);
       return t.report(1, 5 * t.pace());
     },
     2, false, "round 5"},
    {"WinWithoutATurnEnd", [](BotRoom& t) { return t.report(1, 20 * t.pace()); }, 2, false,
     "without"},
    {"TurnEndAfterRoundEleven",
     [](BotRoom& t) {
       t.playRounds(11, 30, 20);
       return t.endTurn(30, 20, 12 * t.pace());
     },
     2, false, "last round"},
    {"ForgedDigest",
     [](BotRoom& t) {
       // The counts, the turn number and the time are all acceptable; only the word behind the
       // digest differs, so nothing else can cause the refusal.
       out::TurnOver end{.opponentId = 0, .room = kRoom, .selfBlocks = 3, .oppoBlocks = 2};
       end.digest = end.expectedDigest(kPlayer, 1, "another");
       return t.room->turnOver(kPlayer, end, t.start + t.pace());
     },
     2, false, "digest"},
    {"NoSuchOutcome", [](BotRoom& t) { return t.report(7, 20 * t.pace()); }, 2, false, "outcome"},
};

class BotRoomCases : public testing::TestWithParam<BotCase> {};

TEST_P(BotRoomCases, TheRoomBelievesOnlyWhatTheBotsPaceAndTheBoardAllow) {
  const BotCase& c = GetParam();
  BotRoom t;
  const Verdict last = c.play(t);
  // A play whose rounds were not accepted would make the checks below misleading, so the test
  // stops at the first cause.
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(last, c.rewarded ? Verdict::kAccepted : Verdict::kForfeit) << verdictText(last);
  ASSERT_TRUE(t.room->finished());
  std::optional<server::BattleRecord> record = t.room->pendingResult();
  ASSERT_TRUE(record);
  const server::BattleSide& player = record->sides[0];
  EXPECT_EQ(player.outcome, c.outcome);
  // A refused battle is compared with a default reward, so gold, experience and cups are all
  // checked against the same source.
  const server::economy::BattleReward earned =
      c.rewarded ? server::economy::battleReward(c.outcome, true) : server::economy::BattleReward{};
  EXPECT_EQ(player.goldDelta, earned.gold);
  EXPECT_EQ(player.expDelta, earned.exp);
  EXPECT_EQ(player.cupsDelta, earned.cups);
  if (c.rewarded) {
    EXPECT_EQ(player.refusal, "");
  } else {
    // Only a word of the reason is compared, enough to tell that the intended rule refused it and
    // not another.
    EXPECT_NE(player.refusal.find(c.refusal), std::string::npos) << player.refusal;
  }
  // Once: the room is closed to a second report.
  EXPECT_EQ(t.report(1, 30 * t.pace()), Verdict::kBattleOver);
  EXPECT_EQ(t.room->pendingResult()->sides[0].outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(BotRoom, BotRoomCases, testing::ValuesIn(kBotCases),
                         [](const testing::TestParamInfo<BotCase>& param) {
                           // The names become part of the test names, so they have to be unique
                           // and made of letters and digits.
                           return std::string(param.param.name);
                         });

TEST(BotRoomTest, TheRecordKeepsTheLastTurnEndsCounts) {
  BotRoom t;
  t.playRounds(11, 44, 33);
  ASSERT_EQ(t.report(1, 11 * t.pace()), Verdict::kAccepted);
  std::optional<server::BattleRecord> record = t.room->pendingResult();
  ASSERT_TRUE(record);
  // The counts reach the record from the last turn end, as the report itself carries only an
  // outcome.
  EXPECT_EQ(record->sides[0].blocks, 44);
  EXPECT_EQ(record->sides[1].blocks, 33);
  EXPECT_EQ(record->rounds, 11);
  // Eleven turn ends and the report.
  EXPECT_EQ(record->moves.size(), 12u);
}

}  // namespace
