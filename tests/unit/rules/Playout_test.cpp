// Random battles between two players, each on their own board: every placement is laid as
// the mover's own on the mover's board and arrives as the opponent's on the other board, and
// the server replays both boards from the moves alone. After every move and recycle the two
// boards must be mirror images and the counts must be the blocks held.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <vector>

#include "RandomSlates.h"
#include "rules/BattleView.h"
#include "rules/Placement.h"
#include "rules/Random.h"
#include "rules/Recycle.h"
#include "rules/Score.h"

namespace rules {
namespace {

using testsupport::drawInt;

constexpr int kBattles = 48;
constexpr int kTableSize = 60;
constexpr int kDeckSize = 14;
// Has to be at least 9, since recycling happens in rounds 9 and 10 and the test requires some.
constexpr int kLastRound = 11;

// Totals over all battles, shared by reference. They show that the random play reached the rules
// under test; endedAtFifty is printed but not required.
struct Stats {
  std::array<int, 5> placedByKind{};
  int refusedDrops = 0;
  int coveredSlates = 0;
  int scatteredClaims = 0;
  int takenFromOpponent = 0;
  int recycles = 0;
  int endedAtFifty = 0;
};

// Holds four views of one battle: views_ are the players' own boards and server_ are the same
// boards rebuilt from moves. The constructor draws the decks, so the generator must be seeded
// before an object is made, and the table and stats must outlive it.
class Battle {
 public:
  Battle(const std::vector<SlateCard>& table, Stats& stats) : table_(table), stats_(stats) {
    for (auto& hand : hands_) hand = testsupport::randomDeck(table_, kDeckSize);
  }

  // Plays the whole battle; returns whether both boards mirrored after every move.
  bool play(int first) {
    for (int round = 1; round <= kLastRound; ++round) {
      for (int mover : {first, 1 - first}) {
        startTurn(mover, round);
        const int tries = 1 + drawInt(4);
        // A refused drop uses up a try, so a turn may end with nothing laid.
        for (int i = 0; i < tries && !hands_[mover].empty(); ++i) {
          if (!tryDrop(mover)) continue;
          if (!checkAfterMove()) return false;
          // checkAfterMove has just recounted, so the count is current. Reaching the limit ends
          // the battle at once, before any recycle in that round.
          if (views_[mover].counts.self >= kEndingBlocks) {
            ++stats_.endedAtFifty;
            return checkOutcomes();
          }
        }
        if (mover != first && (round == 9 || round == 10)) {
          recycle(mover);
          if (!checkAfterMove()) return false;
        }
      }
    }
    return checkOutcomes();
  }

 private:
  void startTurn(int mover, int round) {
    views_[mover].groundPower = 3 + round + drawInt(4);
    // Power is not part of a move, so the server's view has to be given it here to keep up with
    // the player's.
    server_[mover].groundPower = views_[mover].groundPower;
  }

  // One drag and drop of a random hand slate at a random point; true when it was laid.
  bool tryDrop(int mover) {
    std::vector<SlateCard>& hand = hands_[mover];
    const std::size_t pick = drawBelow(hand.size());
    // A copy, because the card is still read after its entry has been erased from the hand.
    const SlateCard card = hand[pick];
    const Vec2f point{static_cast<float>(drawInt(1100) - 10),
                      static_cast<float>(430 + drawInt(1400))};
    const DropCheck check = checkDrop(views_[mover], card, point, Side::kSelf);
    if (check.result != DropResult::kPlaceable) {
      ++stats_.refusedDrops;
      return false;
    }
    const int other = 1 - mover;
    const BattleView before = views_[mover];
    std::optional<MoveResult> placed = placeOwn(views_[mover], card, check.anchor);
    EXPECT_TRUE(placed.has_value());
    if (!placed) return false;
    // The same move goes to the opponent's board and to both server boards, so the mover's claims
    // reach all of them unchanged.
    EXPECT_TRUE(applyOppoMove(views_[other], card, placed->move).has_value());
    EXPECT_TRUE(applyMove(server_[mover], card, placed->move, Side::kSelf).has_value());
    EXPECT_TRUE(applyMove(server_[other], card, placed->move, Side::kOppo).has_value());
    hand.erase(hand.begin() + static_cast<long>(pick));

    ++stats_.placedByKind[static_cast<std::size_t>(card.kind)];
    stats_.coveredSlates += static_cast<int>(placed->move.recycledIds.size());
    if (card.holdType >= 70 && card.holdType <= 77) {
      stats_.scatteredClaims += static_cast<int>(placed->move.claims.size());
    }
    // A claim counts as taken only if its block passed from the opponent to the mover, which is
    // why the view from before the placement was kept.
    for (const Cell& cell : placed->move.claims) {
      if (isOppoState(before.board.find(cell)->state) &&
          isSelfState(views_[mover].board.find(cell)->state)) {
        ++stats_.takenFromOpponent;
      }
    }
    return true;
  }

  // recycleOwn changes the mover's board and returns the cells, which are then applied to the
  // other three. recycleFits has to be asked before applyRecycle, while the board is still as it
  // was.
  void recycle(int mover) {
    const std::vector<Cell> positions = recycleOwn(views_[mover].board);
    applyRecycle(views_[1 - mover].board, positions);
    for (BattleView& server : server_) {
      EXPECT_TRUE(recycleFits(server.board, positions));
      applyRecycle(server.board, positions);
    }
    ++stats_.recycles;
  }

  // The four totals must add up to the whole board, so that each block is free, recycled or held
  // by one side. The view's counts are also compared with a full count, which catches a recount
  // that missed a change.
  static bool invariantsHold(const BattleView& view) {
    int free = 0;
    int recycled = 0;
    for (const Block& block : view.board.blocks()) {
      const int state = static_cast<int>(block.state);
      if (state < 0 || state > 5) return false;
      if (block.attribute < kAttrNone || block.attribute > kAttrLastSpecial) return false;
      // A free block carrying an element would be half held.
      if (block.state == BlockState::kFree && block.attribute != kAttrNone) return false;
      free += block.state == BlockState::kFree;
      recycled += block.state == BlockState::kRecycled;
    }
    return view.counts == countBlocks(view.board) &&
           view.counts.self + view.counts.oppo + free + recycled == Board::kBlocks;
  }

  // Recounts first, because the counts take part in the comparisons below. Mirrored counts are
  // swapped: if one player sees 30 own and 20 opposing blocks, the other must see 20 and 30.
  bool checkAfterMove() {
    for (int i = 0; i < 2; ++i) {
      recount(views_[i].counts, views_[i].board);
      recount(server_[i].counts, server_[i].board);
    }
    const BattleView& a = views_[0];
    const BattleView& b = views_[1];
    const bool mirroredBoards = b.board == a.board.mirrored() && a.selfPlaced == b.oppoPlaced &&
                                a.oppoPlaced == b.selfPlaced &&
                                a.counts == Counts{b.counts.oppo, b.counts.self};
    const bool invariants = invariantsHold(a) && invariantsHold(b);
    const bool serverAgrees = server_[0] == a && server_[1] == b;
    EXPECT_TRUE(mirroredBoards);
    EXPECT_TRUE(invariants);
    EXPECT_TRUE(serverAgrees);
    return mirroredBoards && invariants && serverAgrees;
  }

  // Each player's result is judged from that player's own counts, so a win on one board must be a
  // loss on the other, and a draw must be a draw on both.
  bool checkOutcomes() {
    const Outcome a = battleOutcome(views_[0].counts, false);
    const Outcome b = battleOutcome(views_[1].counts, false);
    const bool opposite = (a == Outcome::kDraw && b == Outcome::kDraw) ||
                          (a == Outcome::kWin && b == Outcome::kLoss) ||
                          (a == Outcome::kLoss && b == Outcome::kWin);
    EXPECT_TRUE(opposite);
    return opposite;
  }

  const std::vector<SlateCard>& table_;
  Stats& stats_;
  std::array<BattleView, 2> views_;
  std::array<BattleView, 2> server_;
  std::array<std::vector<SlateCard>, 2> hands_;
};

TEST(PlayoutTest, BothPlayersBoardsMirrorAfterEveryMove) {
  Stats stats;
  int mirroredBattles = 0;
  for (int seed = 1; seed <= kBattles; ++seed) {
    SCOPED_TRACE(seed);
    // Seeding comes before the table and the decks are drawn, so a failing battle can be repeated
    // from the seed in the trace.
    srand48(seed);
    const std::vector<SlateCard> table = testsupport::randomSlateTable(kTableSize);
    Battle battle(table, stats);
    // Odd seeds let player 1 begin and even seeds player 0, so each starts 24 of the 48 battles.
    if (battle.play(seed % 2)) ++mirroredBattles;
  }
  std::printf(
      "mirrored %d of %d battles; placed %d buildings, %d creatures, %d spells, %d "
      "terrain slates; %d covered, %d scattered claims, %d taken, %d recycles, %d "
      "ended at 50\n",
      mirroredBattles, kBattles, stats.placedByKind[1], stats.placedByKind[2],
      stats.placedByKind[3], stats.placedByKind[4], stats.coveredSlates, stats.scatteredClaims,
      stats.takenFromOpponent, stats.recycles, stats.endedAtFifty);
  EXPECT_EQ(mirroredBattles, kBattles);
  // The battles must have reached every rule they are meant to check.
  for (int kind = 1; kind <= 4; ++kind)
    EXPECT_GT(stats.placedByKind[static_cast<std::size_t>(kind)], 0);
  EXPECT_GT(stats.coveredSlates, 0);
  EXPECT_GT(stats.scatteredClaims, 0);
  EXPECT_GT(stats.takenFromOpponent, 0);
  EXPECT_GT(stats.recycles, 0);
  EXPECT_GT(stats.refusedDrops, 0);
}

}  // namespace
}  // namespace rules
