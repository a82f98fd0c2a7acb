// GameGlobal's battle operations: grid indexes as (column, row), positions read from the
// blocks that stand there, the running battle's model started from the match's values and
// mirrored after each call, the recount's events only on change, and the power's event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "rules/Geometry.h"

namespace {

class GameGlobalBattleTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    auto* events = eng::Director::getInstance()->getEventDispatcher();
    for (const char* name : {"OppoAdd", "SelfAdd", "PowerChange"}) {
      events->addCustomEventListener(name, [this, name](eng::EventCustom* e) {
        events_.push_back(std::string(name) + " " + e->getUserData());
      });
    }
  }
  // The local player lays a 1 x 1 slate of kind at board (row, column) through the model.
  void lay(int id, SlateType kind, int row, int column) {
    ASSERT_TRUE(global()->dealSlate(card(id, kind, 1, 1, 11, ATTR_WATER)));
    const rules::Vec2f at = *rules::getPositionByIndexInBattle(row, column);
    ASSERT_TRUE(global()->dropSlate(id, {at.x, at.y}).placed());
  }
  // The opponent's 1 x 1 move at (row, column) with claims and the local slates it covers.
  static wire::msg::in::Battle oppoMove(int id, int row, int column,
                                        std::vector<rules::Cell> claims = {},
                                        std::vector<int> covered = {}) {
    wire::msg::in::Battle message;
    message.moverId = 31;
    message.move = battlewire::toSendBattle(
        rules::Move{id, {row, column}, std::move(claims), std::move(covered)}, 25);
    return message;
  }
  std::vector<std::string> events_;
};

TEST_F(GameGlobalBattleTest, IndexesComeBackAsColumnThenRow) {
  struct Case {
    eng::Vec2 at;
    int extraColumns, extraRows;
    eng::Vec2 expected;  // (column, row)
  };
  const std::vector<Case> cases = {
      {{390, 880}, 0, 0, {3, 3}},  {{890, 540}, 0, 0, {8, 0}},     {{5000, 650}, 2, 0, {7, 1}},
      {{140, 450}, 0, 0, {0, 3}},  {{140, 450.01f}, 0, 0, {1, 0}}, {{-20, -20}, 0, 0, {0, 0}},
      {{990, 1740}, 1, 3, {8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    EXPECT_EQ(global()->getIndexByPosition(c.at, c.extraColumns, c.extraRows), c.expected);
  }
}

TEST_F(GameGlobalBattleTest, PositionsAreWhereTheBlocksStand) {
  GameGlobal* g = global();
  EXPECT_EQ(g->getPositionByIndexInBattle(12, 9), eng::Vec2(990, 1740));
  EXPECT_EQ(g->getPositionByIndexInControl(3, 8), eng::Vec2(940, 388));
  // A deck view lays its own grid into the control blocks: the position follows it.
  g->controlBlocks[1][2]->setPosition(777, 555);
  EXPECT_EQ(g->getPositionByIndexInControl(1, 2), eng::Vec2(777, 555));
  g->board[4][4]->setPosition(1, 2);
  EXPECT_EQ(g->getPositionByIndexInBattle(4, 4), eng::Vec2(1, 2));
  // Without a block the grid's layout answers; off the grids nothing does.
  g->board[0][1] = nullptr;
  EXPECT_EQ(g->getPositionByIndexInBattle(0, 1), eng::Vec2(190, 540));
  EXPECT_EQ(g->getPositionByIndexInBattle(13, 0), eng::Vec2::ZERO);
  EXPECT_TRUE(logHas("(13, 0) is off the board"));
  EXPECT_EQ(g->getPositionByIndexInControl(0, 9), eng::Vec2::ZERO);
  EXPECT_EQ(g->getPositionByIndexInControl(-1, 0), eng::Vec2::ZERO);
}

TEST_F(GameGlobalBattleTest, RecountAnnouncesOnlyWhatChanged) {
  GameGlobal* g = global();
  g->totalBlockNumber();
  EXPECT_TRUE(events_.empty()) << "an empty board changes no count";

  card(50, SLATE_BUILDING, 1, 1);
  card(51, SLATE_CREATURE, 1, 1, 11, ATTR_FIRE);
  card(52, SLATE_SPELL, 1, 1, 11, ATTR_WATER);
  g->beginTurn(CAMP_OPPO);
  ASSERT_TRUE(g->receiveBattle(oppoMove(50, 5, 5)));
  ASSERT_TRUE(g->receiveBattle(oppoMove(51, 5, 6)));
  g->beginTurn(CAMP_SELF);
  lay(1, SLATE_BUILDING, 0, 0);
  lay(2, SLATE_CREATURE, 0, 1);
  lay(3, SLATE_BUILDING, 0, 2);
  events_.clear();
  g->totalBlockNumber();
  EXPECT_EQ(events_, (std::vector<std::string>{"OppoAdd 2", "SelfAdd 3"}));
  EXPECT_EQ(g->oppoBlocks, 2);
  EXPECT_EQ(g->selfBlocks, 3);

  events_.clear();
  g->totalBlockNumber();
  EXPECT_TRUE(events_.empty());

  // The opponent's spell takes the building at (0, 2) off the board.
  g->beginTurn(CAMP_OPPO);
  ASSERT_TRUE(g->receiveBattle(oppoMove(52, 0, 2, {}, {3})));
  g->totalBlockNumber();
  EXPECT_EQ(events_, (std::vector<std::string>{"SelfAdd 2"}));

  // Blocks changing hands without changing either count announce nothing: the opponent takes
  // the building at (0, 0) off and claims (1, 0); the local player lays at (2, 0) and covers the
  // opponent's building at (5, 5) with a spell.
  card(53, SLATE_SPELL, 1, 1, 11, ATTR_WATER);
  ASSERT_TRUE(g->receiveBattle(oppoMove(53, 0, 0, {{1, 0}}, {1})));
  g->beginTurn(CAMP_SELF);
  lay(4, SLATE_BUILDING, 2, 0);
  lay(5, SLATE_SPELL, 5, 5);
  events_.clear();
  g->totalBlockNumber();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(g->selfBlocks, 2);
  EXPECT_EQ(g->oppoBlocks, 2);
}

TEST_F(GameGlobalBattleTest, GroundPowerIsSetAndAnnounced) {
  global()->GroundPower(7);
  global()->GroundPower(7);
  EXPECT_EQ(global()->groundPower, 7);
  EXPECT_EQ(global()->battle()->view().groundPower, 7);
  EXPECT_EQ(events_, (std::vector<std::string>{"PowerChange 7", "PowerChange 7"}));

  // Between battles the power waits for the next one.
  global()->DataReset();
  global()->GroundPower(3);
  EXPECT_EQ(global()->battle(), nullptr);
  EXPECT_EQ(global()->startBattle().view().groundPower, 3);
}

TEST_F(GameGlobalBattleTest, ABattleStartsFromTheMatchAndIsMirrored) {
  GameGlobal* g = global();
  g->roundNumber = 9;
  g->selfBlocks = 30;
  g->firstCamp = CAMP_OPPO;
  g->groundPower = 2;
  g->battleDeck = {card(4, SLATE_BUILDING, 1, 1), card(9, SLATE_BUILDING, 2, 1),
                   card(4, SLATE_BUILDING, 1, 1)};
  const BattleSession& battle = g->startBattle();
  EXPECT_EQ(g->battle(), &battle);
  ASSERT_EQ(battle.hand().size(), 2u) << "a slate is dealt once";
  EXPECT_EQ(battle.hand()[1].slateId, 9);
  EXPECT_EQ(battle.first(), rules::Side::kOppo);
  EXPECT_EQ(battle.opponentId(), 31);
  EXPECT_EQ(battle.view().groundPower, 2);
  EXPECT_EQ(g->currentCamp, CAMP_OPPO);
  EXPECT_EQ(g->roundNumber, 1);
  EXPECT_EQ(g->selfBlocks, 0);

  // The turn comes back to the side that moved first: a new round.
  g->beginTurn(CAMP_SELF);
  EXPECT_EQ(g->currentCamp, CAMP_SELF);
  EXPECT_EQ(g->roundNumber, 1);
  g->beginTurn(CAMP_OPPO);
  EXPECT_EQ(g->roundNumber, 2);
  g->beginTurn(0);
  EXPECT_EQ(g->currentCamp, CAMP_OPPO);
  EXPECT_TRUE(logHas("beginTurn(0)"));

  g->DataReset();
  EXPECT_EQ(g->battle(), nullptr);
  EXPECT_FALSE(g->dealSlate(card(4, SLATE_BUILDING, 1, 1)));
  EXPECT_FALSE(g->dropSlate(4, {390, 880}).placed());
  EXPECT_FALSE(g->receiveBattle(oppoMove(4, 3, 3)));
  EXPECT_TRUE(logHas("no battle running"));
}

TEST_F(GameGlobalBattleTest, TheOpponentsMoveIsMirroredAndARefusedOneLeavesEverything) {
  GameGlobal* g = global();
  lay(7, SLATE_BUILDING, 4, 4);
  card(40, SLATE_SPELL, 1, 1, 11, ATTR_FIRE);
  g->recycledIds = {12};
  g->countsDirty = false;
  g->beginTurn(CAMP_OPPO);
  const rules::BattleView before = g->battle()->view();

  wire::msg::in::Battle stranger = oppoMove(40, 4, 4, {{4, 5}}, {7});
  stranger.moverId = 32;
  EXPECT_FALSE(g->receiveBattle(stranger));
  EXPECT_FALSE(g->receiveBattle(oppoMove(999, 4, 4)));
  EXPECT_EQ(g->battle()->view(), before);
  EXPECT_EQ(g->battlePhase, BattlePhase::kNone);
  EXPECT_EQ(g->recycledIds, std::vector<int>{12});
  EXPECT_FALSE(g->countsDirty);

  const std::optional<BattleSession::Change> change =
      g->receiveBattle(oppoMove(40, 4, 4, {{4, 5}}, {7}));
  ASSERT_TRUE(change);
  EXPECT_EQ(g->battlePhase, BattlePhase::kMoveArrived);
  EXPECT_EQ(g->lastMove.getUserID(), 31);
  EXPECT_EQ(g->lastMove.getSlateID(), 40);
  EXPECT_EQ(g->lastMove.getSlateRow(), 4);
  EXPECT_EQ(g->lastMove.getSlateColumn(), 4);
  EXPECT_EQ(g->claimPositions, std::vector<eng::Vec2>{eng::Vec2(4, 5)});
  EXPECT_EQ(g->recycledIds, (std::vector<int>{12, 7})) << "the covered ids are added";
  EXPECT_TRUE(g->countsDirty);
  EXPECT_TRUE(g->battle()->view().selfPlaced.empty());
  ASSERT_EQ(change->removed.size(), 1u);
  EXPECT_EQ(change->removed[0].card.slateId, 7);
}

}  // namespace
