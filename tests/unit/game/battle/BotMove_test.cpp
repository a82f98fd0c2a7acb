// The bot's deck and its moves: the small first slate, the rows and columns it leaves to the
// player, no repeated card while another of the footprint is left, a pass when nothing fits, and
// claims rolled on the bot's own side of the board; in the battle scene, a move after a long
// frame, a pass that gives the turn back, and a whole battle whose bot moves replay on the bot's
// side as a player's moves do on the server.
#include "battle/BotMove.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <set>
#include <vector>

#include "AppScreenFixture.h"
#include "SceneGameFixture.h"
#include "app/GameGlobal.h"
#include "app/RulesBridge.h"
#include "app/Settings.h"
#include "battle/SceneGame.h"
#include "eng/Clock.h"
#include "rules/Placement.h"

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
    const battle::BotTurn turn = battle::takeBotTurn(rules::Board{}, deck);
    ASSERT_TRUE(turn.card);
    EXPECT_LE(turn.card->getRow() * turn.card->getColumn(), 4) << "seed " << seed;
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
      if (!turn.anchor) continue;
      EXPECT_LE(turn.anchor->row + turn.card->getRow(), 12) << "seed " << seed;
      EXPECT_LE(turn.anchor->column + turn.card->getColumn(), 9) << "seed " << seed;
      for (int r = 0; r < turn.card->getRow(); ++r) {
        for (int c = 0; c < turn.card->getColumn(); ++c) {
          rules::Block* b = board.find({turn.anchor->row + r, turn.anchor->column + c});
          ASSERT_NE(b, nullptr);
          EXPECT_EQ(b->state, S::kFree) << "the bot covered a taken block";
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
  const battle::BotTurn none = battle::takeBotTurn(full, deck);
  EXPECT_FALSE(none.card);
  EXPECT_FALSE(none.anchor);
}

TEST(BotMoveTest, TheBotRollsOnItsOwnSideAndLeavesThePlayersBareBlocks) {
  // A 1 x 1 rock building that claims its left and right neighbours for certain.
  const rules::SlateCard card{.slateId = 9,
                              .rows = 1,
                              .columns = 1,
                              .holdType = 1,
                              .attributeId = rules::kAttrRock,
                              .kind = rules::SlateKind::kBuilding};
  rules::BattleView player;
  // Left of (5, 4) the player's water, right of it the player's bare footprint.
  *player.board.find({5, 3}) = {S::kSelfHold, rules::kAttrWater};
  *player.board.find({5, 5}) = {S::kSelfHold, rules::kAttrNone};
  const rules::BattleView before = player;

  std::optional<rules::Move> move = battle::botMove(player, card, {5, 4});
  ASSERT_TRUE(move);
  EXPECT_EQ(move->claims, (std::vector<rules::Cell>{{5, 3}})) << "a bare block is never claimed";
  EXPECT_EQ(player, before) << "the player's view is only read";
  // It arrives as a player's move would, and the two sides agree on the board.
  rules::BattleView bot = rules::mirrored(player, rules::placementCost(card));
  ASSERT_TRUE(rules::replayOwnMove(bot, card, *move));
  ASSERT_TRUE(rules::applyOppoMove(player, card, *move));
  EXPECT_EQ(player.board.find({5, 3})->state, S::kOppoHold);
  EXPECT_EQ(player.board.find({5, 5})->state, S::kSelfHold);
  EXPECT_EQ(bot.board, player.board.mirrored());
  // A footprint the rules refuse is no move.
  EXPECT_FALSE(battle::botMove(player, card, {5, 5}));
}

class BotDeckTest : public AppScreenFixture {};

TEST_F(BotDeckTest, TheDeckRepeatsNoCardWhileAnotherOfItsFootprintIsLeft) {
  GameGlobal* g = global();
  g->readSlates();
  ASSERT_FALSE(g->allSlates.empty());
  for (int64_t clock : {1000, 2000, 3000, 4000}) {
    eng::Clock::set(clock);
    g->intialBotCard();
    ASSERT_EQ(g->botSlates.size(), battle::kBotDeckLayout.size());
    for (std::size_t i = 0; i < g->botSlates.size(); ++i) {
      const DataSlate& entry = g->botSlates[i];
      const battle::BotFootprint& f = battle::kBotDeckLayout[i];
      EXPECT_EQ(entry.getPosRow(), f.posRow);
      EXPECT_EQ(entry.getPosColumn(), f.posColumn);
      const DataSlate* card = g->getSlateById(entry.getSlateID());
      ASSERT_NE(card, nullptr) << "no building of " << f.columns << " x " << f.rows;
      EXPECT_EQ(card->getTypeID(), 1);
      EXPECT_EQ(card->getRow(), f.rows);
      EXPECT_EQ(card->getColumn(), f.columns);
      // A repeat only when every building of that footprint is in the deck already.
      const auto sameId = [&](const DataSlate& s) { return s.getSlateID() == entry.getSlateID(); };
      if (std::count_if(g->botSlates.begin(), g->botSlates.end(), sameId) < 2) continue;
      std::set<int> ofFootprint;
      for (const DataSlate& s : g->allSlates) {
        if (s.getTypeID() == 1 && s.getRow() == f.rows && s.getColumn() == f.columns) {
          ofFootprint.insert(s.getSlateID());
        }
      }
      for (int id : ofFootprint) {
        EXPECT_TRUE(std::any_of(g->botSlates.begin(), g->botSlates.end(),
                                [id](const DataSlate& s) { return s.getSlateID() == id; }))
            << "slate " << entry.getSlateID() << " repeats while " << id << " is left";
      }
    }
  }
  eng::Clock::reset();
}

class BotSceneTest : public SceneGameFixture {
 protected:
  void SetUp() override {
    SceneGameFixture::SetUp();
    // Nothing claims beyond its footprint, so the bot stays far from 50 blocks.
    claimNothing();
  }
  // The bot's turn runs until the turn is the player's again, in frames of `frame` seconds.
  static bool untilThePlayersTurn(SceneGame* scene, float frame) {
    // Twelve seconds, and the frames after the move that hand the turn over.
    const int frames = static_cast<int>(12 / frame) + 3;
    for (int i = 0; i < frames; ++i) {
      step(frame);
      if (scene->turnEndButton->isEnabled()) return true;
    }
    return false;
  }
};

TEST_F(BotSceneTest, TheBotMovesAfterEightSecondsHoweverTheFramesFall) {
  for (float frame : {9.0f, 8.0f, 3.0f, 2.0f, 0.1f}) {
    SCOPED_TRACE(testing::Message() << "frames of " << frame << " s");
    SceneGame* scene = openBattle(true);
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->turnEndButton->isEnabled()) << "the bot moves first";
    ASSERT_TRUE(untilThePlayersTurn(scene, frame)) << "the bot never moved";
    EXPECT_EQ(scene->botCards.size(), 13u);
    EXPECT_EQ(global()->oppoPlacedSlates.size(), 1u);
    EXPECT_GT(global()->oppoBlocks, 0);
    EXPECT_EQ(global()->roundNumber, 1);
    EXPECT_EQ(global()->groundPower, 6) << "2 to start, 4 for the round";
    leaveBattle();
  }
}

TEST_F(BotSceneTest, ABotWithNothingToLayPassesAndTheTurnComesBack) {
  GameGlobal* g = global();
  const DataSlate* small = nullptr;
  for (const DataSlate& s : g->allSlates) {
    if (s.getRow() == 1 && s.getColumn() == 1 && s.getTypeID() == 1) small = &s;
  }
  ASSERT_NE(small, nullptr);
  enum class Hand { kEmpty, kFitsNowhere };
  for (Hand hand : {Hand::kEmpty, Hand::kFitsNowhere}) {
    SCOPED_TRACE(hand == Hand::kEmpty ? "no slate left" : "a 3 x 1 slate with no room");
    SceneGame* scene = openBattle(true);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(untilThePlayersTurn(scene, 0.5f));
    ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
    step();
    if (hand == Hand::kEmpty) {
      scene->botCards.clear();
    } else {
      // Every third row taken: no three free rows on top of each other anywhere.
      for (int row : {2, 5, 8, 11}) {
        for (int column = 0; column < 9; ++column) {
          if (held(row, column).state != rules::BlockState::kFree) continue;
          ASSERT_TRUE(
              g->receiveBotMove(*small, rules::Move{small->getSlateID(), {row, column}, {}, {}}));
        }
      }
      // The bot's first slate is a building of 3 x 1.
      ASSERT_EQ(g->botSlates.front().getRow(), 3);
      scene->botCards = {g->botSlates.front()};
    }
    const rules::Board before = g->battle()->view().board;
    const std::size_t laid = g->oppoPlacedSlates.size() + g->arrivedMoves.size();
    const int lastSlate = g->lastMove.getSlateID();

    // Two bot turns in a row without a move: each gives the turn back, and neither lays the
    // bot's earlier move again.
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(testing::Message() << "pass " << pass);
      ASSERT_TRUE(untilThePlayersTurn(scene, 0.5f)) << "the turn stayed with the bot";
      EXPECT_TRUE(scene->botCards.empty());
      EXPECT_EQ(g->battle()->view().board, before);
      EXPECT_EQ(g->oppoPlacedSlates.size(), laid);
      EXPECT_EQ(g->lastMove.getSlateID(), lastSlate);
      EXPECT_EQ(g->roundNumber, 1 + pass);
      ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
      step();
    }
    leaveBattle();
  }
}

TEST_F(BotSceneTest, WithAFixedSeedTheBotPlaysTheSameBattleWhateverTheClock) {
  // The bot's deck and first move, and the board they leave, by the clock the run starts at.
  auto firstMove = [this](std::int64_t clock) {
    eng::Clock::set(clock);
    SceneGame* scene = openBattle(true);
    EXPECT_NE(scene, nullptr);
    std::vector<int> deck;
    for (const DataSlate& s : global()->botSlates) deck.push_back(s.getSlateID());
    EXPECT_TRUE(scene && untilThePlayersTurn(scene, 0.5f));
    const rules::Board board = global()->battle()->view().board;
    leaveBattle();
    return std::pair{deck, board};
  };
  settings().rollSeed = 7;
  EXPECT_EQ(battleRollSeed(), 7);
  EXPECT_EQ(firstMove(1'700'000'000), firstMove(1'800'000'123));
  settings().rollSeed.reset();
  EXPECT_NE(firstMove(1'700'000'000), firstMove(1'800'000'123)) << "the clock seeds the rolls";
}

// A bot battle played to its end with claims on: the player lays his four 1 x 1 slates in his
// first turn and then only ends his turns.
class BotReplayTest : public SceneGameFixture {};

TEST_F(BotReplayTest, EveryBotMoveReplaysOnTheBotsSideAndTheBoardsStayMirrored) {
  GameGlobal* g = global();
  // Every slate claims the eight blocks around a 2 x 2 footprint, for certain.
  for (DataSlate& s : g->allSlates) s.setHoldType(29);
  SceneGame* scene = openBattle(true);
  ASSERT_NE(scene, nullptr);
  rules::BattleView before = g->battle()->view();
  int botMoves = 0;
  int playerTurns = 0;
  bool seen = false;
  for (int frame = 0; frame < 4000 && botMoves < 11; ++frame) {
    step(0.25f);
    if (g->arrivedMoves.empty()) {
      seen = false;
      before = g->battle()->view();
    } else if (!seen) {
      // The bot has just moved: the same move laid on the bot's own view of the board as it
      // stood must be one the rules accept from a player, and leave that view the mirror of
      // the player's.
      seen = true;
      ++botMoves;
      SCOPED_TRACE(testing::Message() << "bot move " << botMoves);
      const rules::Move move = g->arrivedMoves.back().move;
      const DataSlate* card = g->getSlateById(move.slateId);
      ASSERT_NE(card, nullptr);
      rules::BattleView bot = rules::mirrored(before, rules::placementCost(battle::cardOf(*card)));
      ASSERT_TRUE(rules::replayOwnMove(bot, battle::cardOf(*card), move))
          << "the rules refuse the bot's move from the bot's side";
      EXPECT_EQ(bot.board, g->battle()->view().board.mirrored());
    }
    if (!scene->turnEndButton->isEnabled()) continue;
    if (++playerTurns == 1) {
      for (rules::Cell cell : {rules::Cell{3, 3}, {5, 6}, {7, 2}, {9, 5}}) {
        if (held(cell.row, cell.column).state == rules::BlockState::kFree) {
          layHandSlate(0, cell.row, cell.column);
        }
      }
    }
    ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  }
  // The bot may take 50 blocks early and end the battle; it has moved a few times by then.
  EXPECT_GE(botMoves, 4);
  leaveBattle();
}

}  // namespace
