// The bot's deck and its moves: the small first slate, the rows and columns it leaves to the
// player, no repeated card while another of the footprint is left, and a pass when nothing fits.
#include "battle/BotMove.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <set>
#include <vector>

#include "AppScreenFixture.h"
#include "app/GameGlobal.h"
#include "eng/Clock.h"

namespace {

using S = rules::BlockState;

DataSlate slateOf(int id, int rows, int columns) {
  DataSlate s;
  s.setSlateID(id);
  s.setRow(rows);
  s.setColumn(columns);
  return s;
}

// The bot's layout as a deck of distinct ids.
std::vector<DataSlate> layoutDeck() {
  std::vector<DataSlate> deck;
  int id = 1;
  for (const battle::BotFootprint& f : battle::kBotDeckLayout) {
    deck.push_back(slateOf(id++, f.rows, f.columns));
  }
  return deck;
}

TEST(BotMoveTest, TheFirstSlateOfABattleCoversAtMostFourBlocks) {
  for (long seed = 1; seed <= 200; ++seed) {
    srand48(seed);
    std::vector<DataSlate> deck = layoutDeck();
    // Each battle starts from its own seed, and the failure message names it, so a failing battle
    // can be run again.
    const battle::BotTurn turn = battle::takeBotTurn(rules::Board{}, deck);
    ASSERT_TRUE(turn.card);
    // The limit is on the area: 1 x 4 and 2 x 2 pass with 4 blocks, 2 x 3 fails with 6.
    EXPECT_LE(turn.card->getRow() * turn.card->getColumn(), 4) << "seed " << seed;
    // The played card leaves the caller's deck, which the loop in the next test relies on to end.
    EXPECT_EQ(deck.size(), battle::kBotDeckLayout.size() - 1);
  }
}

TEST(BotMoveTest, TheBotLeavesTheTopRowAndTheRightmostColumnToThePlayer) {
  struct Case {
    rules::Cell anchor;
    int rows;
    int columns;
    bool fits;
  };
  // A slate covers rows anchor.row to anchor.row + rows - 1, and columns likewise. Three rows from
  // row 9 end at row 11 and fit; from row 10 they reach row 12 and do not. Two columns from 7 end
  // at 8 and fit; from 8 they reach column 9 and do not.
  for (const Case& c :
       {Case{{9, 0}, 3, 1, true}, Case{{10, 0}, 3, 1, false}, Case{{12, 0}, 1, 1, false},
        Case{{0, 7}, 1, 2, true}, Case{{0, 8}, 1, 2, false}, Case{{0, 9}, 1, 1, false},
        Case{{11, 8}, 1, 1, true}}) {
    EXPECT_EQ(battle::botFits(rules::Board{}, c.anchor, c.rows, c.columns), c.fits)
        << c.rows << " x " << c.columns << " at " << c.anchor.row << ", " << c.anchor.column;
  }
  // Over many battles' worth of turns no bot slate reaches row 12 or column 9.
  for (long seed = 1; seed <= 40; ++seed) {
    srand48(seed);
    rules::Board board;
    std::vector<DataSlate> deck = layoutDeck();
    while (!deck.empty()) {
      const battle::BotTurn turn = battle::takeBotTurn(board, deck);
      ASSERT_TRUE(turn.card);
      // With no anchor the card has left the deck but covers nothing, so there are no blocks to
      // check.
      if (!turn.anchor) continue;
      // Anchor plus size is one past the last covered index: a sum of 12 means row 11 is the
      // highest one covered, and 9 means column 8.
      EXPECT_LE(turn.anchor->row + turn.card->getRow(), 12) << "seed " << seed;
      EXPECT_LE(turn.anchor->column + turn.card->getColumn(), 9) << "seed " << seed;
      for (int r = 0; r < turn.card->getRow(); ++r) {
        for (int c = 0; c < turn.card->getColumn(); ++c) {
          rules::Block* b = board.find({turn.anchor->row + r, turn.anchor->column + c});
          ASSERT_NE(b, nullptr);
          EXPECT_EQ(b->state, S::kFree) << "the bot covered a taken block";
          // The turn only picks the place; the test marks the blocks itself. Without this the
          // board would stay empty and the overlap check above could not fail.
          b->state = S::kOppoHold;
        }
      }
    }
  }
}

TEST(BotMoveTest, ACardThatFitsNowhereIsTakenOutAndLaysNothing) {
  rules::Board full;
  for (int r = 0; r < rules::Board::kRows; ++r) {
    for (int c = 0; c < rules::Board::kColumns; ++c) full.find({r, c})->state = S::kSelfHold;
  }
  srand48(5);
  std::vector<DataSlate> deck = {slateOf(3, 1, 1)};
  const battle::BotTurn turn = battle::takeBotTurn(full, deck);
  ASSERT_TRUE(turn.card);
  EXPECT_FALSE(turn.anchor);
  EXPECT_TRUE(deck.empty());
  // The second call meets an empty deck: no card at all, unlike the first turn, which hands over a
  // card without an anchor.
  const battle::BotTurn none = battle::takeBotTurn(full, deck);
  EXPECT_FALSE(none.card);
  EXPECT_FALSE(none.anchor);
}

class BotDeckTest : public AppScreenFixture {};

TEST_F(BotDeckTest, TheDeckRepeatsNoCardWhileAnotherOfItsFootprintIsLeft) {
  GameGlobal* g = global();
  g->readSlates();
  ASSERT_FALSE(g->allSlates.empty());
  for (int64_t clock : {1000, 2000, 3000, 4000}) {
    eng::Clock::set(clock);
    // Each round must replace the last deck: appending would break the size check from the second
    // clock value on.
    g->intialBotCard();
    ASSERT_EQ(g->botSlates.size(), battle::kBotDeckLayout.size());
    for (std::size_t i = 0; i < g->botSlates.size(); ++i) {
      const DataSlate& entry = g->botSlates[i];
      const battle::BotFootprint& f = battle::kBotDeckLayout[i];
      EXPECT_EQ(entry.getPosRow(), f.posRow);
      EXPECT_EQ(entry.getPosColumn(), f.posColumn);
      // A deck entry is read for its id and its position; type and size come from the slate found
      // through that id.
      const DataSlate* card = g->getSlateById(entry.getSlateID());
      ASSERT_NE(card, nullptr) << "no building of " << f.columns << " x " << f.rows;
      EXPECT_EQ(card->getTypeID(), 1);
      EXPECT_EQ(card->getRow(), f.rows);
      EXPECT_EQ(card->getColumn(), f.columns);
      // A repeat only when every building of that footprint is in the deck already.
      const auto sameId = [&](const DataSlate& s) { return s.getSlateID() == entry.getSlateID(); };
      // The count includes the entry itself, so 1 means the card is not repeated.
      if (std::count_if(g->botSlates.begin(), g->botSlates.end(), sameId) < 2) continue;
      std::set<int> ofFootprint;
      for (const DataSlate& s : g->allSlates) {
        if (s.getTypeID() == 1 && s.getRow() == f.rows && s.getColumn() == f.columns) {
          ofFootprint.insert(s.getSlateID());
        }
      }
      // If the footprint has ids 7 and 8 and the deck holds 7 twice, 8 must be in the deck as
      // well.
      for (int id : ofFootprint) {
        EXPECT_TRUE(std::any_of(g->botSlates.begin(), g->botSlates.end(),
                                [id](const DataSlate& s) { return s.getSlateID() == id; }))
            << "slate " << entry.getSlateID() << " repeats while " << id << " is left";
      }
    }
  }
  eng::Clock::reset();
}

}  // namespace
