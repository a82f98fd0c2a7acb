/*
 * Exercises laying slates on a battle board: checking a drop, placing as the mover, applying the
 * opponent's arriving move and replaying a move from the mover's side. Placing pays power and
 * yields a MoveResult, whose move carries the anchor, claims and recycled ids to the other board.
 * Many tests go through placeMirrored, so one set of expectations on view_ covers both players'
 * boards. Mirroring swaps the owner of blocks and slates but keeps their cells, so a move means
 * the same place on both boards.
 */
#include "rules/Placement.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "rules/Block.h"
#include "rules/Log.h"

namespace rules {
namespace {

using S = BlockState;
using Cells = std::vector<Cell>;

// Hold type 11 rolls nothing, so a slate with it changes only its footprint.
constexpr int kNoClaims = 11;

// attributeId is the element that claimed blocks receive, while slateAttribute is the one the
// slate itself brings to its footprint.
SlateCard card(int id, SlateKind kind, int rows, int columns, int holdType = kNoClaims,
               Attribute attributeId = kAttrNone, Attribute slateAttribute = kAttrNone) {
  SlateCard c;
  c.slateId = id;
  c.kind = kind;
  c.rows = rows;
  c.columns = columns;
  c.holdType = holdType;
  c.attributeId = attributeId;
  c.slateAttribute = slateAttribute;
  return c;
}

// The cell must lie on the board, since the result of find is dereferenced directly.
Block at(const BattleView& view, Cell cell) { return *view.board.find(cell); }

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to replace it before logged_ is destroyed.
    setLogSink([this](std::string_view line) { logged_.emplace_back(line); });
    // A slate costs one power per block of its footprint, so 20 is enough for the placements that
    // are meant to succeed.
    view_.groundPower = 20;
  }
  void TearDown() override { setLogSink({}); }

  // Lays the opponent's slate on this view as its move would arrive.
  void oppoLays(const SlateCard& slate, Cell anchor) {
    ASSERT_TRUE(applyOppoMove(view_, slate, Move{slate.slateId, anchor, {}, {}}).has_value());
  }

  // Places on view_ and checks that the same move arriving on the other player's board
  // leaves it the mirror image.
  MoveResult placeMirrored(const SlateCard& slate, Cell anchor) {
    // The copy must be taken before placeOwn changes view_, so that both boards start from the
    // same position.
    BattleView other = mirrored(view_, 0);
    std::optional<MoveResult> placed = placeOwn(view_, slate, anchor);
    EXPECT_TRUE(placed.has_value());
    // The expectation above does not stop the function, so this return keeps an empty optional
    // from being dereferenced below.
    if (!placed) return {};
    EXPECT_TRUE(applyOppoMove(other, slate, placed->move).has_value());
    EXPECT_EQ(other, mirrored(view_, 0));
    return *placed;
  }

  BattleView view_;
  std::vector<std::string> logged_;
};

TEST_F(PlacementTest, Drops) {
  const SlateCard small = card(1, SlateKind::kBuilding, 1, 1);
  const SlateCard wide = card(2, SlateKind::kBuilding, 1, 3);
  const SlateCard square = card(3, SlateKind::kBuilding, 2, 2);
  const SlateCard spell = card(4, SlateKind::kSpell, 2, 2);
  const SlateCard flat = card(5, SlateKind::kBuilding, 0, 2);
  *view_.board.find({4, 4}) = {S::kOppoHold, kAttrNone};
  struct Case {
    const char* name;
    const SlateCard* slate;
    Vec2f drop;
    Side acting;
    int power;
    DropResult result;
    Cell anchor;
  };
  // The square dropped at (490, 840) anchors at (3, 4) and covers rows 3 to 4 and columns 4 to 5,
  // so it meets the block held at (4, 4). The wide slate spans columns 7 to 9 once it is pulled
  // back from column 9.
  const std::vector<Case> cases = {
      {"block centre at y 480 lands on row 0",
       &small,
       {90, 480},
       Side::kSelf,
       20,
       DropResult::kPlaceable,
       {0, 0}},
      {"y 465 goes back to the hand",
       &small,
       {90, 465},
       Side::kSelf,
       20,
       DropResult::kBackToHand,
       {}},
      {"y 470 is not above the edge",
       &small,
       {90, 470},
       Side::kSelf,
       20,
       DropResult::kBackToHand,
       {}},
      {"not the owner's turn", &small, {500, 900}, Side::kOppo, 20, DropResult::kBackToHand, {}},
      {"3-wide over column 9 snaps to column 7",
       &wide,
       {990, 640},
       Side::kSelf,
       20,
       DropResult::kPlaceable,
       {1, 7}},
      {"3 power for a 2 x 2",
       &square,
       {90, 640},
       Side::kSelf,
       3,
       DropResult::kTooLittlePower,
       {1, 0}},
      {"exactly enough power", &square, {90, 640}, Side::kSelf, 4, DropResult::kPlaceable, {1, 0}},
      {"occupied footprint", &square, {490, 840}, Side::kSelf, 20, DropResult::kOccupied, {3, 4}},
      {"power is told before the occupied footprint",
       &square,
       {490, 840},
       Side::kSelf,
       1,
       DropResult::kTooLittlePower,
       {3, 4}},
      {"a spell covers anything",
       &spell,
       {490, 840},
       Side::kSelf,
       20,
       DropResult::kPlaceable,
       {3, 4}},
      {"a footprint without rows", &flat, {490, 840}, Side::kSelf, 20, DropResult::kBadSlate, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_.groundPower = c.power;
    const DropCheck check = checkDrop(view_, *c.slate, c.drop, c.acting);
    EXPECT_EQ(check.result, c.result);
    if (c.result != DropResult::kBackToHand && c.result != DropResult::kBadSlate) {
      EXPECT_EQ(check.anchor, c.anchor);
    }
  }
}

TEST_F(PlacementTest, RefusedPlacementChangesNothingAndDrawsNothing) {
  const SlateCard square = card(3, SlateKind::kBuilding, 2, 2, 7);
  view_.groundPower = 3;
  const BattleView before = view_;
  srand48(9);
  // Peeks at the number that seed 9 gives first. After reseeding, the same number must still come
  // next, which shows that the refused placement drew none.
  const long next = lrand48();
  srand48(9);
  EXPECT_FALSE(placeOwn(view_, square, {1, 0}).has_value());
  EXPECT_EQ(view_, before);
  EXPECT_EQ(lrand48(), next);
  EXPECT_EQ(logged_.size(), 1u);

  view_.groundPower = 20;
  *view_.board.find({2, 1}) = {S::kSelfHold, kAttrNone};
  // (2, 1) is inside the footprint of rows 1 to 2 and columns 0 to 1, and a block the player
  // already holds bars a building just as the opponent's does.
  const BattleView occupied = view_;
  EXPECT_FALSE(placeOwn(view_, square, {1, 0}).has_value());
  EXPECT_EQ(view_, occupied);
}

TEST_F(PlacementTest, BuildingHoldsItsFootprintAndPays) {
  *view_.board.find({3, 2}) = {S::kOppoHold, kAttrFire};
  // 1 wide and 2 high; claims (+1, +0) (+2, +0) (+3, +0) with water.
  const SlateCard house = card(8, SlateKind::kBuilding, 2, 1, 6, kAttrWater);
  // Offsets count from the anchor, so the claims are (2, 2), (3, 2) and (4, 2). The first falls on
  // the building's own second block: it stays in the move but leaves that block bare.
  const MoveResult placed = placeMirrored(house, {1, 2});
  EXPECT_EQ(placed.move.slateId, 8);
  EXPECT_EQ(placed.move.anchor, (Cell{1, 2}));
  EXPECT_EQ(placed.move.claims, (Cells{{2, 2}, {3, 2}, {4, 2}}));
  EXPECT_EQ(at(view_, {1, 2}), (Block{S::kSelfHold, kAttrNone}));
  EXPECT_EQ(at(view_, {2, 2}), (Block{S::kSelfHold, kAttrNone}));   // its own block stays bare
  EXPECT_EQ(at(view_, {3, 2}), (Block{S::kSelfHold, kAttrWater}));  // water puts out fire
  EXPECT_EQ(at(view_, {4, 2}), (Block{S::kSelfHold, kAttrWater}));
  EXPECT_EQ(view_.groundPower, 18);
  EXPECT_EQ(view_.selfPlaced, (std::vector<PlacedSlate>{{house, {1, 2}}}));
}

TEST_F(PlacementTest, ClaimsOnTheOpponentsBareFootprintAreDroppedBeforeAnyIsApplied) {
  *view_.board.find({2, 4}) = {S::kOppoHold, kAttrNone};
  *view_.board.find({2, 6}) = {S::kOppoHold, kAttrFire};
  const SlateCard house = card(9, SlateKind::kBuilding, 1, 1, 1, kAttrWater);  // (0,-1) (0,+1)
  const MoveResult placed = placeMirrored(house, {2, 5});
  // The roll keeps both cells, but the move drops (2, 4) because a bare opponent block cannot be
  // claimed. The move is what reaches the other board, so it must carry the trimmed list.
  EXPECT_EQ(placed.roll.positions, (Cells{{2, 4}, {2, 6}}));
  EXPECT_EQ(placed.move.claims, (Cells{{2, 6}}));
  EXPECT_EQ(at(view_, {2, 4}), (Block{S::kOppoHold, kAttrNone}));
  EXPECT_EQ(at(view_, {2, 6}), (Block{S::kSelfHold, kAttrWater}));
}

TEST_F(PlacementTest, OwnCreatureLifeHoldsItsFootprintWithItsElement) {
  const SlateCard fox = card(10, SlateKind::kCreature, 1, 2, kNoClaims, kAttrNone, 9);
  placeMirrored(fox, {6, 6});
  EXPECT_EQ(at(view_, {6, 6}), (Block{S::kSelfLife, 9}));
  EXPECT_EQ(at(view_, {6, 7}), (Block{S::kSelfLife, 9}));
}

TEST_F(PlacementTest, SpellWhollyCoveringAnOpponentBuildingFreesAndRemovesIt) {
  const SlateCard tower = card(40, SlateKind::kBuilding, 2, 1);  // 1 wide, 2 high
  oppoLays(tower, {4, 4});
  *view_.board.find({4, 5}) = {S::kOppoHold, kAttrFire};
  *view_.board.find({3, 3}) = {S::kOppoHold, kAttrWater};
  const SlateCard flood = card(50, SlateKind::kSpell, 3, 3, kNoClaims, kAttrNone, kAttrWater);
  // The spell covers rows 3 to 5 and columns 3 to 5, so both tower blocks, (4, 4) and (5, 4), lie
  // inside. They end up free and are not taken by the spell that freed them, although a block that
  // was free beforehand, such as (5, 5), is.
  const MoveResult placed = placeMirrored(flood, {3, 3});

  EXPECT_EQ(placed.move.recycledIds, (std::vector<int>{40}));
  EXPECT_EQ(placed.removed, (std::vector<PlacedSlate>{{tower, {4, 4}}}));
  EXPECT_TRUE(view_.oppoPlaced.empty());
  EXPECT_TRUE(view_.selfPlaced.empty());  // a spell does not stay
  EXPECT_EQ(at(view_, {4, 4}), (Block{S::kFree, kAttrNone}));
  EXPECT_EQ(at(view_, {5, 4}), (Block{S::kFree, kAttrNone}));
  EXPECT_EQ(at(view_, {4, 5}), (Block{S::kSelfHold, kAttrWater}));  // water puts out fire
  EXPECT_EQ(at(view_, {3, 3}), (Block{S::kOppoHold, kAttrWater}));  // water against water
  EXPECT_EQ(at(view_, {5, 5}), (Block{S::kSelfHold, kAttrWater}));  // free blocks are taken
}

TEST_F(PlacementTest, SpellPartlyCoveringAnOpponentBuildingLeavesIt) {
  const SlateCard tower = card(40, SlateKind::kBuilding, 2, 1);
  oppoLays(tower, {5, 4});
  const SlateCard blast = card(50, SlateKind::kSpell, 3, 3, kNoClaims, kAttrNone, kAttrAll);
  // The tower stands on (5, 4) and (6, 4), while the spell ends at row 5. With one block outside,
  // the building is not recycled.
  const MoveResult placed = placeMirrored(blast, {3, 3});
  EXPECT_TRUE(placed.move.recycledIds.empty());
  EXPECT_EQ(view_.oppoPlaced, (std::vector<PlacedSlate>{{tower, {5, 4}}}));
  // Even the universal element does not take the building's bare blocks.
  EXPECT_EQ(at(view_, {5, 4}), (Block{S::kOppoHold, kAttrNone}));
  EXPECT_EQ(at(view_, {6, 4}), (Block{S::kOppoHold, kAttrNone}));
}

TEST_F(PlacementTest, ArrivingSpellFreesTheCoveredOwnCreatureWithItsElement) {
  const SlateCard fox = card(12, SlateKind::kCreature, 1, 1, kNoClaims, kAttrNone, kAttrGrass);
  ASSERT_TRUE(placeOwn(view_, fox, {2, 2}).has_value());
  const SlateCard flood = card(50, SlateKind::kSpell, 2, 2, kNoClaims, kAttrNone, kAttrWater);
  // The mover lists what its spell covered, so id 12 names a slate that the receiver placed.
  const std::optional<MoveResult> arrived = applyOppoMove(view_, flood, Move{50, {2, 2}, {}, {12}});
  ASSERT_TRUE(arrived.has_value());
  EXPECT_EQ(arrived->removed, (std::vector<PlacedSlate>{{fox, {2, 2}}}));
  EXPECT_TRUE(view_.selfPlaced.empty());
  EXPECT_EQ(at(view_, {2, 2}), (Block{S::kFree, kAttrNone}));
  EXPECT_EQ(at(view_, {3, 3}), (Block{S::kOppoHold, kAttrWater}));
}

TEST_F(PlacementTest, TerrainSlateHoldsItsWholeFootprintOnBothBoards) {
  const SlateCard tower = card(40, SlateKind::kBuilding, 1, 1);
  const SlateCard wolf = card(41, SlateKind::kCreature, 1, 1, kNoClaims, kAttrNone, kAttrRock);
  oppoLays(tower, {7, 1});
  oppoLays(wolf, {8, 2});
  *view_.board.find({7, 2}) = {S::kOppoHold, kAttrWater};
  *view_.board.find({8, 1}) = {S::kRecycled, kAttrNone};
  const SlateCard marsh =
      card(60, SlateKind::kTerrainSpell, 2, 2, kNoClaims, kAttrNone, kAttrGrass);
  // Each footprint cell starts in a different state. Covered slates are freed and their blocks
  // then held bare, the opponent's water block changes owner but keeps its element, and the
  // recycled block is left as it is. The slate itself stays in selfPlaced, unlike an ordinary
  // spell.
  const MoveResult placed = placeMirrored(marsh, {7, 1});
  EXPECT_EQ(placed.move.recycledIds, (std::vector<int>{40, 41}));
  EXPECT_TRUE(view_.oppoPlaced.empty());
  EXPECT_EQ(view_.selfPlaced, (std::vector<PlacedSlate>{{marsh, {7, 1}}}));
  EXPECT_EQ(at(view_, {7, 1}), (Block{S::kSelfHold, kAttrNone}));   // covered, freed, held
  EXPECT_EQ(at(view_, {8, 2}), (Block{S::kSelfHold, kAttrNone}));   // the creature's too
  EXPECT_EQ(at(view_, {7, 2}), (Block{S::kSelfHold, kAttrWater}));  // grass did not take it
  EXPECT_EQ(at(view_, {8, 1}), (Block{S::kRecycled, kAttrNone}));   // out of play for good
}

TEST_F(PlacementTest, ReplayFromTheMoversSideAcceptsOnlyWhatTheRollCouldMake) {
  *view_.board.find({3, 4}) = {S::kOppoHold, kAttrFire};
  const SlateCard tower = card(40, SlateKind::kBuilding, 1, 1);
  oppoLays(tower, {6, 6});
  const BattleView start = view_;
  const SlateCard flood = card(50, SlateKind::kSpell, 2, 2, 8, kAttrWater, kAttrWater);

  srand48(3);
  const MoveResult placed = *placeOwn(view_, flood, {5, 5});
  BattleView replay = start;
  ASSERT_TRUE(replayOwnMove(replay, flood, placed.move).has_value());
  EXPECT_EQ(replay, view_);

  Move extraClaim = placed.move;
  extraClaim.claims.push_back({0, 0});
  Move forgedCover = placed.move;
  forgedCover.recycledIds.clear();
  Move otherCard = placed.move;
  otherCard.slateId = 51;
  // Each forgery changes one field. Clearing recycledIds contradicts the board, because the spell
  // at (5, 5) covers the tower at (6, 6) and so has to list its id 40.
  for (const Move& forged : {extraClaim, forgedCover, otherCard}) {
    BattleView refused = start;
    EXPECT_FALSE(replayOwnMove(refused, flood, forged).has_value());
    EXPECT_EQ(refused, start);
  }
}

TEST_F(PlacementTest, ArrivingMoveOffTheBoardIsRefused) {
  const SlateCard wide = card(2, SlateKind::kBuilding, 1, 3);
  const BattleView before = view_;
  // Three columns from column 8 would reach column 10, one past the last. The second move fits on
  // the board but names slate 3 while the card has id 2.
  EXPECT_FALSE(applyOppoMove(view_, wide, Move{2, {0, 8}, {}, {}}).has_value());
  EXPECT_FALSE(applyOppoMove(view_, wide, Move{3, {0, 0}, {}, {}}).has_value());
  EXPECT_EQ(view_, before);
  EXPECT_EQ(logged_.size(), 2u);

  // Claims off the board are skipped, the rest applied.
  const SlateCard small = card(1, SlateKind::kBuilding, 1, 1, 1, kAttrFire);
  ASSERT_TRUE(applyOppoMove(view_, small, Move{1, {0, 0}, {{0, -1}, {0, 1}}, {}}).has_value());
  EXPECT_EQ(at(view_, {0, 1}), (Block{S::kOppoHold, kAttrFire}));
}

}  // namespace
}  // namespace rules
