// The battle model alone, with no scene: a drop refused for each reason (and nothing changed
// or rolled), a drop laid with what it reports and sends, the opponent's moves covering the
// local player's slates and their refusals, recycles both ways, the recount and the turn.
#include "model/BattleSession.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battlewire/MoveWire.h"
#include "rules/Geometry.h"
#include "rules/Recycle.h"

namespace {

using rules::Cell;
using rules::DropResult;
using rules::Side;
using rules::SlateKind;
using S = rules::BlockState;

// Drives BattleSession through its public calls and compares both the returned change and view()
// with hand-worked boards. The fixture's start builds a session whose card lookup reads table_ and
// whose outlet appends to sent_, so outgoing moves can be inspected. A card must be dealt before
// it can be dropped, and the opponent's moves are applied only while the turn is the opponent's.
// Both callbacks hold the fixture's this, so a session must not outlive its test.
constexpr int kOpponent = 31;
// The default hold type of slate(). The count checks depend on it adding no blocks: a slate of two
// blocks counts exactly 2.
constexpr int kNoClaims = 11;

// Takes columns before rows, while the record is filled rows first: slate(9, kind, 2, 1) is two
// columns wide and one row high. The one attribute fills both attribute fields.
rules::SlateCard slate(int id, SlateKind kind, int columns, int rows, int holdType = kNoClaims,
                       rules::Attribute attribute = rules::kAttrWater) {
  return {id, rows, columns, holdType, attribute, attribute, kind};
}

// The point a player drops a slate at to lay its anchor on board block (row, column).
rules::Vec2f at(int row, int column) { return *rules::getPositionByIndexInBattle(row, column); }

class BattleSessionTest : public testing::Test {
 protected:
  // A battle against player 31 with power 10, its card table the cards of table_.
  BattleSession start(Side first) {
    BattleSession::Setup setup;
    setup.first = first;
    setup.groundPower = 10;
    setup.opponentId = kOpponent;
    // Searches table_ at each call, so cards set before or after start are both found. An unknown
    // id gives nullopt, which makes the session refuse a wire move naming it.
    setup.cards = [this](int id) -> std::optional<rules::SlateCard> {
      for (const rules::SlateCard& card : table_) {
        if (card.slateId == id) return card;
      }
      return std::nullopt;
    };
    setup.outlet = [this](const wire::msg::out::SendBattle& move) { sent_.push_back(move); };
    return BattleSession(std::move(setup));
  }

  // The opponent lays card at anchor in its turn (the turn is the local player's afterwards
  // when it was before).
  static void oppoLays(BattleSession& battle, const rules::SlateCard& card, Cell anchor,
                       std::vector<Cell> claims = {}, std::vector<int> covered = {}) {
    // Remembers whose turn it was, because applyOppoMove needs the opponent's turn. When the local
    // player is the first mover, passing the turn away and back also starts a new round.
    const Side acting = battle.acting();
    battle.beginTurn(Side::kOppo);
    // This overload takes the card itself, so table_ may stay empty. ASSERT_TRUE returns from this
    // helper only: after a failure the test carries on with the turn still the opponent's.
    ASSERT_TRUE(battle.applyOppoMove(card, {card.slateId, anchor, claims, covered}));
    if (acting == Side::kSelf) battle.beginTurn(Side::kSelf);
  }

  // Needs the local player's turn and enough ground power for the slate's blocks, since it goes
  // through a real drop. Each call therefore also adds a move to sent_.
  static void lays(BattleSession& battle, const rules::SlateCard& card, Cell anchor) {
    ASSERT_TRUE(battle.deal(card));
    ASSERT_TRUE(battle.drop(card.slateId, at(anchor.row, anchor.column)).placed());
  }

  std::vector<rules::SlateCard> table_;
  // Shared by every session a test starts, so in a loop over cases it gathers the moves of all of
  // them, oldest first.
  std::vector<wire::msg::out::SendBattle> sent_;
};

TEST_F(BattleSessionTest, ADropIsRefusedForEachReasonAndChangesNothing) {
  struct Case {
    const char* name;
    rules::SlateCard card;
    rules::Vec2f point;
    bool oppoTurn;
    DropResult result;
    // -1 means the refusal has no text. The anchor is compared only for cases that have one.
    int text;
    Cell anchor;
  };
  const rules::SlateCard one = slate(1, SlateKind::kBuilding, 1, 1);
  const std::vector<Case> cases = {
      {"in the opponent's turn", one, at(3, 3), true, DropResult::kBackToHand, -1, {}},
      {"at y 470 or below", one, {390, 470}, false, DropResult::kBackToHand, -1, {}},
      {"a slate of no board size",
       slate(1, SlateKind::kBuilding, 0, 1),
       at(3, 3),
       false,
       DropResult::kBadSlate,
       -1,
       {}},
      {"four blocks with power 3",
       slate(1, SlateKind::kBuilding, 2, 2),
       at(3, 3),
       false,
       DropResult::kTooLittlePower,
       45,
       {3, 3}},
      {"onto the opponent's building", one, at(5, 5), false, DropResult::kOccupied, 1, {5, 5}},
  };
  // Each case gets its own battle with the opponent's building on (5, 5), which the occupied case
  // runs into.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleSession battle = start(Side::kSelf);
    oppoLays(battle, slate(60, SlateKind::kBuilding, 1, 1), {5, 5});
    // The 2 by 2 slate needs four blocks of power, so 3 is one too few. The other cases keep 10,
    // so that power cannot be what refuses them.
    battle.setGroundPower(c.result == DropResult::kTooLittlePower ? 3 : 10);
    ASSERT_TRUE(battle.deal(c.card));
    if (c.oppoTurn) battle.beginTurn(Side::kOppo);
    const rules::BattleView before = battle.view();
    // Seed, drop, draw, then seed alike and draw again: the draws are equal only if the drop took
    // no number from the generator.
    srand48(3);
    const BattleSession::Drop answer = battle.drop(1, c.point);
    const long nextDraw = lrand48();
    srand48(3);
    EXPECT_EQ(nextDraw, lrand48()) << "nothing was rolled";
    EXPECT_EQ(answer.result, c.result);
    EXPECT_FALSE(answer.placed());
    EXPECT_EQ(answer.textIndex(), c.text);
    if (c.text >= 0) {
      EXPECT_EQ(answer.anchor, c.anchor);
    }
    EXPECT_EQ(battle.view(), before);
    EXPECT_EQ(battle.hand().size(), 1u);
    EXPECT_TRUE(sent_.empty());
  }

  BattleSession battle = start(Side::kSelf);
  EXPECT_EQ(battle.drop(7, at(3, 3)).result, DropResult::kBackToHand) << "not in the hand";
  ASSERT_TRUE(battle.deal(one));
  EXPECT_FALSE(battle.deal(one)) << "the hand holds it already";
  EXPECT_EQ(battle.hand().size(), 1u);
}

TEST_F(BattleSessionTest, ALegalDropReportsWhatItChangedAndSendsTheMove) {
  // Pattern 5 claims (+1, 0) and (-1, 0) for certain; the opponent's bare building at (4, 3)
  // is never claimed.
  BattleSession battle = start(Side::kOppo);
  oppoLays(battle, slate(60, SlateKind::kBuilding, 1, 1), {4, 3});
  battle.beginTurn(Side::kSelf);
  // Two columns by one row, anchored at (5, 3), fills (5, 3) and (5, 4). Pattern 5 reaches (6, 3)
  // and (4, 3) from the anchor.
  const rules::SlateCard card = slate(9, SlateKind::kBuilding, 2, 1, 5, rules::kAttrFire);
  ASSERT_TRUE(battle.deal(card));

  const BattleSession::Drop answer = battle.drop(9, at(5, 3));
  ASSERT_TRUE(answer.placed());
  EXPECT_EQ(answer.textIndex(), -1);
  EXPECT_EQ(answer.anchor, (Cell{5, 3}));
  const BattleSession::Change& change = answer.change;
  // The move names only the claim that took effect: (6, 3) was free, while (4, 3) holds the
  // opponent's building and is left out.
  EXPECT_EQ(change.move, (rules::Move{9, {5, 3}, {{6, 3}}, {}}));
  EXPECT_EQ(change.cells, (std::vector<Cell>{{5, 3}, {5, 4}, {6, 3}}));
  EXPECT_TRUE(change.removed.empty());
  // The roll keeps both positions it reached, with both marks true, so it must not be read as the
  // list of blocks taken; that list is in the move.
  EXPECT_EQ(change.roll.positions, (std::vector<Cell>{{6, 3}, {4, 3}}));
  EXPECT_EQ(change.roll.preview, (std::vector<rules::ClaimMark>{{{6, 3}, true}, {{4, 3}, true}}));
  // 10 less the two blocks of the footprint; the claimed block costs nothing.
  EXPECT_EQ(change.groundPower, 8);

  const rules::BattleView& view = battle.view();
  EXPECT_EQ(view.groundPower, 8);
  EXPECT_TRUE(battle.hand().empty());
  EXPECT_EQ(view.selfPlaced, (std::vector<rules::PlacedSlate>{{card, {5, 3}}}));
  // A footprint block other than the anchor is held without an attribute, whereas the claimed
  // block below carries the card's fire.
  EXPECT_EQ(*view.board.find({5, 4}), (rules::Block{S::kSelfHold, rules::kAttrNone}));
  EXPECT_EQ(*view.board.find({6, 3}), (rules::Block{S::kSelfHold, rules::kAttrFire}));
  EXPECT_EQ(view.board.find({4, 3})->state, S::kOppoHold);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], battlewire::toSendBattle(change.move, kOpponent));
  EXPECT_EQ(sent_[0].opponentId, kOpponent);
}

TEST_F(BattleSessionTest, ASpellTakesTheOpponentsWhollyCoveredSlatesOff) {
  BattleSession battle = start(Side::kSelf);
  const rules::SlateCard inside = slate(60, SlateKind::kBuilding, 1, 2);
  const rules::SlateCard across = slate(61, SlateKind::kBuilding, 2, 1);
  oppoLays(battle, inside, {6, 4});
  oppoLays(battle, across, {7, 5});
  ASSERT_TRUE(battle.deal(slate(14, SlateKind::kSpell, 2, 2, kNoClaims, rules::kAttrRock)));

  // The spell covers rows 6 and 7, columns 4 and 5. That takes in both blocks of slate 60, (6, 4)
  // and (7, 4), but only (7, 5) of slate 61, which reaches on to (7, 6).
  const BattleSession::Drop answer = battle.drop(14, at(6, 4));
  ASSERT_TRUE(answer.placed());
  EXPECT_EQ(answer.change.removed, (std::vector<rules::PlacedSlate>{{inside, {6, 4}}}));
  EXPECT_EQ(answer.change.move.recycledIds, std::vector<int>{60});
  EXPECT_EQ(battle.view().oppoPlaced, (std::vector<rules::PlacedSlate>{{across, {7, 5}}}));
  EXPECT_TRUE(battle.view().selfPlaced.empty()) << "a spell does not stay";
  EXPECT_EQ(*battle.view().board.find({7, 4}), rules::Block{});
  // A slate covered only in part keeps even the block that lies under the spell.
  EXPECT_EQ(battle.view().board.find({7, 5})->state, S::kOppoHold);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].recycledIds, std::vector<std::int16_t>{60});
}

TEST_F(BattleSessionTest, TheOpponentsSpellTakesTheNamedOwnSlatesOff) {
  BattleSession battle = start(Side::kSelf);
  const rules::SlateCard building = slate(5, SlateKind::kBuilding, 1, 1);
  const rules::SlateCard creature = slate(6, SlateKind::kCreature, 1, 1, kNoClaims, 8);
  lays(battle, building, {2, 2});
  lays(battle, creature, {2, 3});
  battle.beginTurn(Side::kOppo);
  // The spell's footprint is (2, 2) and (2, 3), so it lies over both own slates, but the move
  // names only slate 5. The list in the move decides what comes off, so creature 6 stays.
  const rules::Move move{40, {2, 2}, {{3, 2}}, {5}};

  const std::optional<BattleSession::Change> change =
      battle.applyOppoMove(slate(40, SlateKind::kSpell, 2, 1), move);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->move, move);
  EXPECT_EQ(change->removed, (std::vector<rules::PlacedSlate>{{building, {2, 2}}}));
  // (2, 3) is missing although the spell lies over it, because the creature's block did not
  // change.
  EXPECT_EQ(change->cells, (std::vector<Cell>{{2, 2}, {3, 2}}));
  // The opponent's claims arrive in the move, so nothing is rolled here.
  EXPECT_TRUE(change->roll.preview.empty());
  EXPECT_EQ(change->groundPower, battle.view().groundPower);
  const rules::BattleView& view = battle.view();
  EXPECT_EQ(view.selfPlaced, (std::vector<rules::PlacedSlate>{{creature, {2, 3}}}));
  EXPECT_EQ(*view.board.find({2, 2}), rules::Block{});
  EXPECT_EQ(*view.board.find({2, 3}), (rules::Block{S::kSelfLife, 8}));
  // The claimed block keeps the spell's attribute, slate()'s default water, although the spell
  // itself is not kept among the placed slates.
  EXPECT_EQ(*view.board.find({3, 2}), (rules::Block{S::kOppoHold, rules::kAttrWater}));
  EXPECT_TRUE(view.oppoPlaced.empty());
  EXPECT_EQ(sent_.size(), 2u) << "only the local player's own moves leave";
}

TEST_F(BattleSessionTest, TheOpponentsMovesThatCannotBeAreRefused) {
  // The wire form carries only a slate id, so here the session has to find the card in table_.
  table_ = {slate(40, SlateKind::kBuilding, 2, 2)};
  struct Case {
    const char* name;
    int mover;
    int slateId;
    Cell anchor;
    bool oppoTurn;
  };
  const std::vector<Case> cases = {
      {"in the local player's turn", kOpponent, 40, {3, 3}, false},
      {"by another player", 32, 40, {3, 3}, true},
      {"a slate the table does not hold", kOpponent, 41, {3, 3}, true},
      {"a footprint off the board", kOpponent, 40, {12, 9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleSession battle = start(Side::kSelf);
    lays(battle, slate(5, SlateKind::kBuilding, 1, 1), {3, 3});
    if (c.oppoTurn) battle.beginTurn(Side::kOppo);
    const rules::BattleView before = battle.view();
    // The message also claims (6, 6) and names own slate 5 for removal, so a refusal that came
    // after part of the move was applied would show in the view.
    const wire::msg::in::Battle message{
        c.mover, battlewire::toSendBattle({c.slateId, c.anchor, {{6, 6}}, {5}}, 25)};
    EXPECT_FALSE(battle.applyOppoMove(message));
    EXPECT_EQ(battle.view(), before);
  }

  // The same slate from the right player in the right turn is accepted, so the table entry is
  // usable and the refusals above come from what each case varies.
  BattleSession battle = start(Side::kOppo);
  const wire::msg::in::Battle message{kOpponent,
                                      battlewire::toSendBattle({40, {3, 3}, {{6, 6}}, {}}, 25)};
  ASSERT_TRUE(battle.applyOppoMove(message));
  EXPECT_EQ(battle.view().oppoPlaced, (std::vector<rules::PlacedSlate>{{table_[0], {3, 3}}}));
}

TEST_F(BattleSessionTest, TheSideThatMovedSecondRecycles) {
  constexpr std::size_t kBlocks = rules::Board::kBlocks;
  BattleSession second = start(Side::kOppo);
  second.beginTurn(Side::kSelf);
  lays(second, slate(5, SlateKind::kBuilding, 1, 1), {0, 0});
  const std::optional<std::vector<Cell>> taken = second.recycle();
  ASSERT_TRUE(taken);
  // Slate 5 holds one block, and a recycle takes half of the free blocks that remain, rounded
  // down.
  EXPECT_EQ(taken->size(), (kBlocks - 1) / 2);
  for (const Cell& cell : *taken) EXPECT_EQ(second.view().board.find(cell)->state, S::kRecycled);
  EXPECT_EQ(second.view().board.freeCells().size(), kBlocks - 1 - taken->size());
  EXPECT_FALSE(second.applyOppoRecycle(rules::rollRecycle(second.view().board)))
      << "the opponent moved first";

  // With the local player moving first the roles swap: its own recycle is refused and the
  // opponent's is accepted.
  BattleSession first = start(Side::kSelf);
  EXPECT_FALSE(first.recycle());
  EXPECT_EQ(first.view().board.freeCells().size(), kBlocks);
  const std::vector<Cell> half = rules::rollRecycle(first.view().board);
  // One list has the right length but a cell twice, the other is one cell short. Each must be
  // refused as a whole, with no block taken.
  std::vector<Cell> repeated = half;
  repeated.back() = repeated.front();
  std::vector<Cell> short_ = half;
  short_.pop_back();
  for (const std::vector<Cell>& wrong : {repeated, short_}) {
    EXPECT_FALSE(first.applyOppoRecycle(wrong));
    EXPECT_EQ(first.view().board.freeCells().size(), kBlocks);
  }
  EXPECT_TRUE(first.applyOppoRecycle(half));
  EXPECT_EQ(first.view().board.freeCells().size(), kBlocks - half.size());
}

TEST_F(BattleSessionTest, TheRecountSaysWhichCountChanged) {
  BattleSession battle = start(Side::kSelf);
  EXPECT_FALSE(battle.recount().any());
  lays(battle, slate(5, SlateKind::kBuilding, 2, 1), {0, 0});
  rules::CountChange change = battle.recount();
  EXPECT_TRUE(change.self);
  EXPECT_FALSE(change.oppo);
  EXPECT_EQ(battle.view().counts, (rules::Counts{2, 0}));
  // The flags compare with the previous recount, so a second one straight after finds nothing.
  EXPECT_FALSE(battle.recount().any());

  // The counts are those of the last recount, not of the board since.
  oppoLays(battle, slate(60, SlateKind::kBuilding, 1, 1), {5, 5});
  EXPECT_EQ(battle.view().counts, (rules::Counts{2, 0}));
  change = battle.recount();
  EXPECT_TRUE(change.oppo);
  EXPECT_FALSE(change.self);
  EXPECT_EQ(battle.view().counts, (rules::Counts{2, 1}));
}

TEST_F(BattleSessionTest, TheTurnComingBackToTheFirstMoverStartsARound) {
  BattleSession battle = start(Side::kOppo);
  EXPECT_EQ(battle.first(), Side::kOppo);
  EXPECT_EQ(battle.acting(), Side::kOppo);
  EXPECT_EQ(battle.round(), 1);
  // The opponent is the first mover, so handing the turn to the local player stays in round 1, and
  // only its return to the opponent makes it 2.
  battle.beginTurn(Side::kSelf);
  EXPECT_EQ(battle.acting(), Side::kSelf);
  EXPECT_EQ(battle.round(), 1);
  battle.beginTurn(Side::kOppo);
  EXPECT_EQ(battle.round(), 2);
  battle.setGroundPower(4);
  EXPECT_EQ(battle.view().groundPower, 4);
}

}  // namespace
