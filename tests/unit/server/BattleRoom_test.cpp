// One battle on the server without sockets: every message checked against the server's board
// before the other side sees it, the power the server grants, the turn clock and the packets a
// dropped player gets back.
#include "BattleRoom.h"

#include <gtest/gtest.h>

#include <functional>

#include "BattleMessages.h"
#include "CardTable.h"
#include "Economy.h"
#include "Log.h"
#include "rules/Recycle.h"

namespace {

using namespace battletest;
using server::BattleRoom;
using server::Verdict;
using Clock = BattleRoom::Clock;
using namespace std::chrono_literals;

// Ids and seats are two numberings: seat 0 is player 11 and moves first, seat 1 is player 22.
// view() takes a seat, while move(), turnOver(), recycle() and report() take the id.
constexpr std::int32_t kFirst = 11;
constexpr std::int32_t kSecond = 22;
constexpr std::int32_t kRoom = 7;
// The room gets this word through RoomRules and turnEndMessage() gets it too. A turn end passes
// when both work out the same digest, so the two must share one constant.
constexpr const char* kWord = "qzhmxt";
// Slates of the shipped card table the cases lay.
constexpr int kCertainBuilding = 1;  // 1 x 1, claims left and right for sure
constexpr int kNotOwned = 2;
constexpr int kOutsideGroup = 3;       // owned by both, in neither's battle group
constexpr int kChanceBuilding = 7;     // 1 x 1, eight neighbours at 200 thousandths each
constexpr int kScatteredSpell = 15;    // 1 x 1 spell, three scattered free blocks
constexpr int kSpell = 16;             // 1 x 1 spell that claims nothing
constexpr int kCertainBuilding2 = 17;  // 1 x 1, claims the block above for sure
constexpr int kBigBuilding = 57;       // 3 x 3: nine power

// A room of two players who own every slate but one and battle with every slate they own but
// one, the first mover's turn just begun.
struct TwoPlayerRoom {
  // The ASSERT macros cannot be used in a constructor, so a card table that fails to load is
  // recorded as a failure and reset() still runs on whatever table there is.
  TwoPlayerRoom() {
    server::setLogEnabled(false);
    EXPECT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    reset();
  }
  ~TwoPlayerRoom() { server::setLogEnabled(true); }
  void reset() {
    std::array<server::RoomPlayer, 2> players;
    players[0] = {kFirst, "First", 1200, {}, {}};
    players[1] = {kSecond, "Second", 900, {}, {}};
    for (int id = 1; id <= static_cast<int>(cards.size()); ++id) {
      const auto slate = static_cast<std::int16_t>(id);
      for (server::RoomPlayer& player : players) {
        // The address tells which seat the loop is filling: slate 2 is skipped for seat 0 and
        // still goes to seat 1, into the battle group as well.
        if (&player == &players[0] && id == kNotOwned) continue;
        player.owned.push_back(slate);
        if (id != kOutsideGroup) player.deck.push_back({slate, 0, 0});
      }
    }
    room = std::make_unique<BattleRoom>(kRoom, std::move(players), rules, start);
    // Empties the outbox of the two match packets, so that a test's first takeOutbox() shows what
    // the test itself caused.
    opening = room->takeOutbox();
  }

  const rules::SlateCard& card(int id) const { return *cards.card(id); }
  std::int32_t idOf(int seat) const { return seat == 0 ? kFirst : kSecond; }
  // Plays a move that is legal by the seat's own view. Both seats name a block by the same row and
  // column: the mirrored board swaps whose blocks they are, not where they lie, so a slate laid by
  // seat 1 at {3, 3} is found by seat 0 at {3, 3}.
  Verdict lay(int seat, int slate, rules::Cell anchor) {
    return room->move(idOf(seat), legalMove(room->view(seat), card(slate), anchor, idOf(1 - seat)));
  }
  // Built from the room's own view and round, so the counts, power and digest agree with the
  // server. The fixture's now does not advance by itself; a test that wants time to pass gives
  // tick() a later instant.
  Verdict endTurn(int seat) {
    return room->turnOver(
        idOf(seat),
        turnEndMessage(room->view(seat), idOf(seat), idOf(1 - seat), kRoom, room->round(), kWord),
        now);
  }
  // Ends turns with nothing laid (and recycles nothing in rounds 9 and 10) until the second
  // mover's turn of that round has ended.
  void playUntilSecondMoverEnded(int round) {
    for (;;) {
      const int seat = room->turnSeat(), current = room->round();
      ASSERT_EQ(endTurn(seat), Verdict::kAccepted);
      // The break stands before the recycle, so stopping at round 9 or 10 leaves that recycle owed
      // by the second mover. With round 10 the loop sends the empty recycle of round 9 itself, and
      // the caller must send the one of round 10. A round already past is not met again, so call
      // this before that round's second turn has ended.
      if (seat == 1 && current == round) break;
      if (seat == 1 && current >= 9) {
        ASSERT_EQ(room->recycle(kSecond, recycleOf({}), now), Verdict::kAccepted);
      }
    }
    room->takeOutbox();
  }
  // Addressed as from the second mover, whose recycle the room takes; a message sent by the first
  // mover needs opponentId changed to kSecond.
  out::Recovery recycleOf(std::vector<rules::Cell> cells) const {
    out::Recovery message;
    message.opponentId = kFirst;
    message.room = kRoom;
    for (const rules::Cell& cell : cells) {
      message.blocks.push_back(
          {static_cast<std::int16_t>(cell.row), static_cast<std::int16_t>(cell.column)});
    }
    return message;
  }

  // Members are initialised from top to bottom, so cards must come before rules, which is built
  // from it, and start before now, which copies it. The table is still empty at that point and is
  // filled in the constructor body.
  server::CardTable cards;
  server::RoomRules rules{cards, kWord, server::BattleTimings{}};
  Clock::time_point start = Clock::now();
  Clock::time_point now = start;
  std::unique_ptr<BattleRoom> room;
  std::vector<server::Delivery> opening;
};

class BattleRoomTest : public testing::Test, public TwoPlayerRoom {};

TEST_F(BattleRoomTest, BothPlayersAreToldOfTheMatchWithTheirOwnPowerAndTheOtherOne) {
  ASSERT_EQ(opening.size(), 2u);
  std::optional<in::Searching> first = read<in::Searching>(opening[0].packet);
  std::optional<in::Searching> second = read<in::Searching>(opening[1].packet);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(opening[0].playerId, kFirst);
  // Name and cups are the other player's, the power is the receiver's own: the first mover already
  // has its 2 to start with plus 4 for round 1, the second still has just its 2.
  EXPECT_EQ(*first, (in::Searching{.code = 0,
                                   .opponentId = kSecond,
                                   .room = kRoom,
                                   .cups = 900,
                                   .first = 1,
                                   .groundPower = 6,
                                   .name = "Second"}));
  EXPECT_EQ(*second, (in::Searching{.code = 0,
                                    .opponentId = kFirst,
                                    .room = kRoom,
                                    .cups = 1200,
                                    .first = 0,
                                    .groundPower = 2,
                                    .name = "First"}));
}

TEST_F(BattleRoomTest, AnAcceptedMoveReachesTheOtherSideAndTheBoardsStayMirrored) {
  const out::SendBattle move = legalMove(room->view(0), card(kCertainBuilding), {4, 4}, kSecond);
  ASSERT_EQ(room->move(kFirst, move), Verdict::kAccepted);
  std::vector<server::Delivery> sent = room->takeOutbox();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].playerId, kSecond);
  EXPECT_EQ(read<in::Battle>(sent[0].packet), (in::Battle{.moverId = kFirst, .move = move}));
  EXPECT_EQ(room->view(1).board, room->view(0).board.mirrored());
  // The block under the building and its certain claims {4, 3} and {4, 5} make 3. The 1 x 1 slate
  // cost 1 of the 6 power.
  EXPECT_EQ(rules::countBlocks(room->view(0).board).self, 3);
  EXPECT_EQ(room->view(0).groundPower, 5);

  // The turn passes with the income of round 1 on top of the starting power.
  ASSERT_EQ(endTurn(0), Verdict::kAccepted);
  sent = room->takeOutbox();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].playerId, kSecond);
  EXPECT_EQ(read<in::ChangeTurn>(sent[0].packet), (in::ChangeTurn{.code = 0, .groundPower = 6}));
  // The second mover ends round 1; the first mover's round 2 adds 4 to what was left.
  ASSERT_EQ(endTurn(1), Verdict::kAccepted);
  sent = room->takeOutbox();
  ASSERT_EQ(sent.size(), 1u);
  // 5 were left after the move, and 5 + 4 = 9. The round counts up once the second mover has
  // ended, so both turns of a round share its number.
  EXPECT_EQ(read<in::ChangeTurn>(sent[0].packet), (in::ChangeTurn{.code = 0, .groundPower = 9}));
  EXPECT_EQ(room->round(), 2);
}

TEST_F(BattleRoomTest, IncomeIsFourUpToRoundEightTwoInRoundNineAndNothingLater) {
  playUntilSecondMoverEnded(8);
  // The first mover has had rounds 1 … 9 of income.
  EXPECT_EQ(room->view(0).groundPower, 2 + 8 * 4 + 2);
}

// A forged message: what to do before it, then the message; none of them may reach the
// other side or change the server's board.
struct ForgedCase {
  const char* name;
  Verdict verdict;
  // May be nullptr, which makes an empty std::function that the test skips. It returns void and so
  // can use ASSERT; send returns a verdict and has to make do with EXPECT.
  std::function<void(TwoPlayerRoom&)> before;
  std::function<Verdict(TwoPlayerRoom&)> send;
};

// Builds a well-formed move for that seat's view; a case then spoils a field or sends it at the
// wrong moment, so the verdict points at one rule.
out::SendBattle moveOf(TwoPlayerRoom& t, int seat, int slate, rules::Cell anchor) {
  return legalMove(t.room->view(seat), t.card(slate), anchor, seat == 0 ? kSecond : kFirst);
}

const ForgedCase kForged[] = {
    {"OutOfTurn", Verdict::kOutOfTurn, nullptr,
     [](TwoPlayerRoom& t) {
       return t.room->move(kSecond, moveOf(t, 1, kCertainBuilding, {4, 4}));
     }},
    {"UnownedSlate", Verdict::kNotOwned, nullptr,
     [](TwoPlayerRoom& t) {
       return t.room->move(kFirst, moveOf(t, 0, kNotOwned, {4, 4}));
     }},
    {"OwnedSlateOutsideTheBattleGroup", Verdict::kNotInGroup, nullptr,
     [](TwoPlayerRoom& t) {
       return t.room->move(kFirst, moveOf(t, 0, kOutsideGroup, {4, 4}));
     }},
    {"PlayedTwice", Verdict::kPlayedTwice,
     [](TwoPlayerRoom& t) {
       ASSERT_EQ(t.lay(0, kCertainBuilding, {0, 0}), Verdict::kAccepted);
     },
     [](TwoPlayerRoom& t) {
       return t.room->move(kFirst, moveOf(t, 0, kCertainBuilding, {6, 6}));
     }},
    {"OccupiedFootprint", Verdict::kIllegalFootprint,
     [](TwoPlayerRoom& t) {
       ASSERT_EQ(t.lay(0, kCertainBuilding, {4, 4}), Verdict::kAccepted);
     },
     [](TwoPlayerRoom& t) {
       // kSpell + 1 is slate 17, a 1 x 1 building. The block {4, 5} is already held as the
       // right-hand claim of the building at {4, 4}.
       return t.room->move(kFirst, moveOf(t, 0, kSpell + 1, {4, 5}));
     }},
    {"FootprintOffTheBoard", Verdict::kIllegalFootprint, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kCertainBuilding, {4, 4});
       // The anchor is changed after the legal move was built, so the claims still belong to {4,
       // 4}; getting the footprint verdict shows that the footprint is judged before the claims.
       move.anchor = {13, 0};
       return t.room->move(kFirst, move);
     }},
    {"TooLittlePower", Verdict::kTooLittlePower, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move;
       move.opponentId = kSecond;
       // Nine power are needed and the first turn offers 6; the board is empty, so the 3 x 3
       // footprint itself is free.
       move.slateId = kBigBuilding;
       move.anchor = {2, 2};
       return t.room->move(kFirst, move);
     }},
    {"UnreachableClaim", Verdict::kBadClaims, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kChanceBuilding, {5, 5});
       // The neighbours of {5, 5} span rows 4 to 6 and columns 4 to 6, so no roll of this slate
       // reaches {9, 9}.
       move.claims = {{9, 9}};
       return t.room->move(kFirst, move);
     }},
    {"TwoClaimsFromOneRoll", Verdict::kBadClaims, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kChanceBuilding, {5, 5});
       // {6, 5} is a real neighbour, but a neighbour has one roll and so can be claimed once.
       move.claims = {{6, 5}, {6, 5}};
       return t.room->move(kFirst, move);
     }},
    {"CertainClaimLeftOut", Verdict::kBadClaims, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kCertainBuilding, {5, 5});
       move.claims.pop_back();
       return t.room->move(kFirst, move);
     }},
    {"ScatteredClaimOnAHeldBlock", Verdict::kBadClaims,
     [](TwoPlayerRoom& t) {
       ASSERT_EQ(t.lay(0, kCertainBuilding, {0, 1}), Verdict::kAccepted);
     },
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kScatteredSpell, {8, 8});
       // Swaps one of the three scattered claims, which must fall on free blocks, for the block
       // under the building just laid. Indexing claims[0] relies on legalMove() having filled them
       // in.
       move.claims[0] = {0, 1};
       return t.room->move(kFirst, move);
     }},
    {"CoveredIdsThatAreNotOnTheBoard", Verdict::kWrongCovered, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kSpell, {3, 3});
       move.recycledIds = {kCertainBuilding};
       return t.room->move(kFirst, move);
     }},
    {"CoveredSlateLeftOut", Verdict::kWrongCovered,
     [](TwoPlayerRoom& t) {
       ASSERT_EQ(t.endTurn(0), Verdict::kAccepted);
       ASSERT_EQ(t.lay(1, kCertainBuilding2, {3, 3}), Verdict::kAccepted);
       ASSERT_EQ(t.endTurn(1), Verdict::kAccepted);
     },
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kSpell, {3, 3});
       // Checks that the honest list names the building; otherwise clearing it would change
       // nothing and the case would prove nothing.
       EXPECT_EQ(move.recycledIds, std::vector<std::int16_t>{kCertainBuilding2});
       move.recycledIds.clear();
       return t.room->move(kFirst, move);
     }},
    {"WrongOpponent", Verdict::kWrongRoom, nullptr,
     [](TwoPlayerRoom& t) {
       out::SendBattle move = moveOf(t, 0, kCertainBuilding, {4, 4});
       move.opponentId = 99;
       return t.room->move(kFirst, move);
     }},
    {"BadDigest", Verdict::kBadDigest, nullptr,
     [](TwoPlayerRoom& t) {
       out::TurnOver end = turnEndMessage(t.room->view(0), kFirst, kSecond, kRoom, 1, kWord);
       // The message is right for round 1 but carries the digest of round 2. The digest covers the
       // round, so one made for another round does not fit.
       end.digest = turnEndMessage(t.room->view(0), kFirst, kSecond, kRoom, 2, kWord).digest;
       return t.room->turnOver(kFirst, end, t.now);
     }},
    {"ForgedCounts", Verdict::kForgedCounts, nullptr,
     [](TwoPlayerRoom& t) {
       out::TurnOver end = turnEndMessage(t.room->view(0), kFirst, kSecond, kRoom, 1, kWord);
       end.selfBlocks += 5;
       // Recomputing the digest over the forged count gets the message past the digest check,
       // which leaves the comparison with the server's board to refuse it.
       end.digest = end.expectedDigest(kFirst, 1, kWord);
       return t.room->turnOver(kFirst, end, t.now);
     }},
    {"ForgedPower", Verdict::kForgedCounts, nullptr,
     [](TwoPlayerRoom& t) {
       out::TurnOver end = turnEndMessage(t.room->view(0), kFirst, kSecond, kRoom, 1, kWord);
       end.groundPower = 40;
       end.digest = end.expectedDigest(kFirst, 1, kWord);
       return t.room->turnOver(kFirst, end, t.now);
     }},
    {"TurnEndOutOfTurn", Verdict::kOutOfTurn, nullptr,
     [](TwoPlayerRoom& t) {
       return t.room->turnOver(
           kSecond, turnEndMessage(t.room->view(1), kSecond, kFirst, kRoom, 1, kWord), t.now);
     }},
    {"RecycleByTheFirstMover", Verdict::kRecycleNotAllowed,
     [](TwoPlayerRoom& t) { t.playUntilSecondMoverEnded(8); },
     [](TwoPlayerRoom& t) {
       out::Recovery recycle = t.recycleOf({{0, 0}});
       // recycleOf() addresses the first player; without this line the message would name its own
       // sender as opponent and could be refused for that instead of for the seat.
       recycle.opponentId = kSecond;
       return t.room->recycle(kFirst, recycle, t.now);
     }},
    {"RecycleInRoundEight", Verdict::kRecycleNotAllowed,
     [](TwoPlayerRoom& t) { t.playUntilSecondMoverEnded(8); },
     [](TwoPlayerRoom& t) {
       // The second mover's round 8 has just ended and the turn went straight on to the first
       // mover, so no recycle is owed: they begin with round 9.
       return t.room->recycle(kSecond, t.recycleOf({{0, 0}}), t.now);
     }},
    {"RecycleOfAHeldBlock", Verdict::kBadRecycle,
     [](TwoPlayerRoom& t) {
       ASSERT_EQ(t.lay(0, kCertainBuilding, {0, 1}), Verdict::kAccepted);
       t.playUntilSecondMoverEnded(9);
     },
     [](TwoPlayerRoom& t) {
       return t.room->recycle(kSecond, t.recycleOf({{0, 1}}), t.now);
     }},
    {"RecycleOfMoreThanHalf", Verdict::kBadRecycle,
     [](TwoPlayerRoom& t) { t.playUntilSecondMoverEnded(9); },
     [](TwoPlayerRoom& t) {
       std::vector<rules::Cell> cells = t.room->view(1).board.freeCells();
       // One block over half, by integer division: 100 free blocks give 51, and 101 give 51 as
       // well, which is still more than 50.5.
       cells.resize(cells.size() / 2 + 1);
       return t.room->recycle(kSecond, t.recycleOf(cells), t.now);
     }},
    {"RecycleOfOneBlockTwice", Verdict::kBadRecycle,
     [](TwoPlayerRoom& t) { t.playUntilSecondMoverEnded(9); },
     [](TwoPlayerRoom& t) {
       return t.room->recycle(kSecond, t.recycleOf({{2, 2}, {2, 2}}), t.now);
     }},
    {"WinReportedMidBattle", Verdict::kEarlyReport,
     [](TwoPlayerRoom& t) {
       ASSERT_EQ(t.lay(0, kCertainBuilding, {4, 4}), Verdict::kAccepted);
     },
     [](TwoPlayerRoom& t) {
       // The reporter leads by 3 blocks to 0, so the claimed win agrees with the board; it is
       // refused because the rounds have not been played out.
       return t.room->report(
           kFirst, out::BattleLose{.opponentId = kSecond, .room = kRoom, .outcome = 1}, t.now);
     }},
    {"NoSuchOutcome", Verdict::kBadOutcome, nullptr,
     [](TwoPlayerRoom& t) {
       // The other cases use 1 for a win, 2 for a loss and 3 for a draw. The battle is also still
       // running, so kBadOutcome instead of kEarlyReport shows that the value is checked first.
       return t.room->report(
           kFirst, out::BattleLose{.opponentId = kSecond, .room = kRoom, .outcome = 4}, t.now);
     }},
};

class ForgedMessages : public testing::TestWithParam<ForgedCase> {};

TEST_P(ForgedMessages, AreRefusedAndChangeNothing) {
  TwoPlayerRoom t;
  const ForgedCase& c = GetParam();
  if (c.before) c.before(t);
  // An ASSERT failing inside before returns from that function alone; without this check the
  // message would be sent in a state the case did not mean.
  if (HasFatalFailure()) return;
  t.room->takeOutbox();
  const rules::BattleView first = t.room->view(0), second = t.room->view(1);
  const int round = t.room->round(), turn = t.room->turnSeat();

  EXPECT_EQ(c.send(t), c.verdict) << server::verdictText(c.verdict);
  EXPECT_TRUE(t.room->takeOutbox().empty());
  EXPECT_EQ(t.room->view(0), first);
  EXPECT_EQ(t.room->view(1), second);
  EXPECT_EQ(t.room->round(), round);
  EXPECT_EQ(t.room->turnSeat(), turn);
  EXPECT_FALSE(t.room->finished());
}

INSTANTIATE_TEST_SUITE_P(Room, ForgedMessages, testing::ValuesIn(kForged),
                         [](const testing::TestParamInfo<ForgedCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(BattleRoomTest, RoundsNineAndTenWaitForTheRecycleBeforeTheTurnPasses) {
  playUntilSecondMoverEnded(8);
  ASSERT_EQ(endTurn(0), Verdict::kAccepted);
  room->takeOutbox();
  ASSERT_EQ(endTurn(1), Verdict::kAccepted);
  EXPECT_TRUE(room->takeOutbox().empty());  // round 9: the recycle comes first

  // Rolled on the second mover's view; the same cells name the same blocks in the first mover's
  // view, which the lookup of cells[0] below relies on.
  const std::vector<rules::Cell> cells = rules::rollRecycle(room->view(1).board);
  ASSERT_EQ(room->recycle(kSecond, recycleOf(cells), now), Verdict::kAccepted);
  std::vector<server::Delivery> sent = room->takeOutbox();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(numberOf(sent[0].packet), in::kRecycle);
  EXPECT_EQ(numberOf(sent[1].packet), in::kChangeTurn);
  EXPECT_EQ(
      room->view(0).board.blocks()[static_cast<size_t>(rules::Board::indexOf(cells[0]))].state,
      rules::BlockState::kRecycled);
  EXPECT_EQ(room->view(1).board, room->view(0).board.mirrored());
  EXPECT_EQ(room->round(), 10);
}

TEST_F(BattleRoomTest, RoundElevenEndsOnTheSecondMoversReportAndTheBoardDecides) {
  ASSERT_EQ(lay(0, kCertainBuilding, {4, 4}), Verdict::kAccepted);
  playUntilSecondMoverEnded(8);
  for (int round = 9; round <= 10; ++round) {
    ASSERT_EQ(endTurn(0), Verdict::kAccepted);
    ASSERT_EQ(endTurn(1), Verdict::kAccepted);
    ASSERT_EQ(room->recycle(kSecond, recycleOf({}), now), Verdict::kAccepted);
  }
  ASSERT_EQ(endTurn(0), Verdict::kAccepted);
  ASSERT_EQ(endTurn(1), Verdict::kAccepted);
  room->takeOutbox();
  // The second mover holds nothing and claims the win: the board gives it the loss.
  ASSERT_EQ(room->report(kSecond,
                         out::BattleLose{.opponentId = kFirst, .room = kRoom, .outcome = 1}, now),
            Verdict::kAccepted);
  std::optional<server::BattleRecord> record = room->pendingResult();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->sides[0].outcome, 1);
  EXPECT_EQ(record->sides[1].outcome, 2);
  EXPECT_EQ(record->sides[0].blocks, 3);
  EXPECT_EQ(record->sides[0].goldDelta, server::economy::kPlayerWin.gold);
  EXPECT_EQ(record->sides[1].cupsDelta, server::economy::kPlayerLoss.cups);
  // Every accepted message, in order: the move, 22 turn ends, two recycles and the report.
  ASSERT_EQ(record->moves.size(), 26u);
  EXPECT_EQ(record->moves.front().number, out::kSendBattle);
  EXPECT_EQ(record->moves.back().number, out::kBattleLose);
  EXPECT_EQ(room->move(kFirst, legalMove(room->view(0), card(kChanceBuilding), {8, 8}, kSecond)),
            Verdict::kBattleOver);
}

TEST_F(BattleRoomTest, EqualCountsAtTheEndAreADrawAndSurrenderLosesWhateverTheBoard) {
  // Seat 0 surrenders in the first pass and seat 1 reports a draw in the second. A decided room
  // takes no more moves, so each pass needs a new one.
  for (int seat : {0, 1}) {
    reset();
    playUntilSecondMoverEnded(10);
    // playUntilSecondMoverEnded(10) stops with this recycle owed; round 11 begins after it.
    ASSERT_EQ(room->recycle(kSecond, recycleOf({}), now), Verdict::kAccepted);
    ASSERT_EQ(endTurn(0), Verdict::kAccepted);
    ASSERT_EQ(endTurn(1), Verdict::kAccepted);
    if (seat == 1) {
      ASSERT_EQ(
          room->report(kSecond, out::BattleLose{.opponentId = kFirst, .room = kRoom, .outcome = 3},
                       now),
          Verdict::kAccepted);
      EXPECT_EQ(room->pendingResult()->sides[0].outcome, 3);
      EXPECT_EQ(room->pendingResult()->sides[1].outcome, 3);
    } else {
      ASSERT_EQ(
          room->report(kFirst, out::BattleLose{.opponentId = kSecond, .room = kRoom, .outcome = 2},
                       now),
          Verdict::kAccepted);
      // The board is level at 0 to 0, which by itself would be a draw; the reported loss counts
      // against the reporter all the same.
      EXPECT_EQ(room->pendingResult()->sides[0].outcome, 2);
      EXPECT_EQ(room->pendingResult()->sides[1].outcome, 1);
    }
  }
}

TEST_F(BattleRoomTest, TheSideWhoseTurnRunsPastTheLimitLoses) {
  ASSERT_EQ(endTurn(0), Verdict::kAccepted);
  const Clock::time_point turnBegan = now;
  room->tick(turnBegan + rules.timings.turnLimit - 1ms);
  EXPECT_FALSE(room->finished());
  // The limit is inclusive: one millisecond less is still in time, exactly turnLimit is too late.
  room->tick(turnBegan + rules.timings.turnLimit);
  ASSERT_TRUE(room->finished());
  EXPECT_EQ(room->pendingResult()->sides[1].outcome, 2);
  room->sendResults(*room->pendingResult(), true);
  std::vector<server::Delivery> sent = room->takeOutbox();
  ASSERT_EQ(sent.size(), 3u);  // the turn change, then a result for each
  EXPECT_EQ(read<in::BattleResults>(sent[1].packet)->outcome, 1);
  EXPECT_EQ(read<in::BattleResults>(sent[2].packet)->outcome, 2);
  EXPECT_TRUE(room->done(now));
}

TEST_F(BattleRoomTest, ADroppedPlayerGetsWhatHeMissedInOrderWhenHeComesBack) {
  // From here on, packets for the second player are held back instead of going to the outbox,
  // until resumed() releases them.
  room->dropped(kSecond, now);
  const out::SendBattle move = legalMove(room->view(0), card(kCertainBuilding), {4, 4}, kSecond);
  ASSERT_EQ(room->move(kFirst, move), Verdict::kAccepted);
  ASSERT_EQ(endTurn(0), Verdict::kAccepted);
  EXPECT_TRUE(room->takeOutbox().empty());

  room->tick(now + rules.timings.reconnectWindow - 1ms);
  EXPECT_FALSE(room->finished());
  room->resumed(kSecond);
  std::vector<server::Delivery> sent = room->takeOutbox();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(read<in::Battle>(sent[0].packet), (in::Battle{.moverId = kFirst, .move = move}));
  EXPECT_EQ(numberOf(sent[1].packet), in::kChangeTurn);
  // The battle goes on where it stood.
  EXPECT_EQ(lay(1, kChanceBuilding, {8, 8}), Verdict::kAccepted);
}

TEST_F(BattleRoomTest, APlayerWhoStaysAwayPastTheWindowLosesAndGetsNothingMore) {
  room->dropped(kFirst, now);
  room->tick(now + rules.timings.reconnectWindow);
  ASSERT_TRUE(room->finished());
  std::optional<server::BattleRecord> record = room->pendingResult();
  EXPECT_EQ(record->sides[0].outcome, 2);
  room->sendResults(*record, true);
  std::vector<server::Delivery> sent = room->takeOutbox();
  // The player who is present gets the one result packet; the absent one is not waited for, and
  // the room still counts as done.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].playerId, kSecond);
  EXPECT_TRUE(room->done(now + rules.timings.reconnectWindow));
}

}  // namespace
