// GameGlobal's battle operations: grid indexes as (column, row), positions read from the
// blocks that stand there, the recount's events only on change, and the power's event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"

namespace {

// Records each announcement as its event name and value, such as "SelfAdd 3", in the order sent,
// so a test can compare order, values and silence at once.
class GameGlobalBattleTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    auto* events = eng::Director::getInstance()->getEventDispatcher();
    for (const char* name : {"OppoAdd", "SelfAdd", "PowerChange"}) {
      // name can be captured as a bare pointer because it points to a string literal, which
      // outlives the listener.
      events->addCustomEventListener(name, [this, name](eng::EventCustom* e) {
        events_.push_back(std::string(name) + " " + e->getUserData());
      });
    }
  }
  std::vector<std::string> events_;
};

TEST_F(GameGlobalBattleTest, IndexesComeBackAsColumnThenRow) {
  struct Case {
    eng::Vec2 at;
    int extraColumns, extraRows;
    eng::Vec2 expected;  // (column, row)
  };
  // Above y = 450 a point is on the battle grid, with row 0, column 0 at (90, 540) and 100 between
  // blocks; at 450 it is on the control grid. Extra columns and rows keep a slate inside: x = 5000
  // is held to column 9, then 9 - 2 = 7, and (990, 1740) gives 9 - 1 = 8 and 12 - 3 = 9.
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
  // The arguments are row, column, the reverse of the index above: column 9 gives x = 990, row 12
  // gives y = 1740.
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

  // setHold takes its holder from currentCamp, so the camp has to be switched before the blocks
  // are laid.
  g->currentCamp = CAMP_OPPO;
  g->board[5][5]->setHold();
  g->board[5][6]->setLifeHold(ATTR_FIRE);
  g->currentCamp = CAMP_SELF;
  g->board[0][0]->setHold();
  g->board[0][1]->setLifeHold(ATTR_WATER);
  g->board[0][2]->setHold();
  g->board[0][3]->setRecycled();
  g->totalBlockNumber();
  // Life blocks count with held ones and the recycled block counts for nobody: 2 for the opponent,
  // 1 + 1 + 1 for the local side.
  EXPECT_EQ(events_, (std::vector<std::string>{"OppoAdd 2", "SelfAdd 3"}));
  EXPECT_EQ(g->oppoBlocks, 2);
  EXPECT_EQ(g->selfBlocks, 3);

  events_.clear();
  g->totalBlockNumber();
  EXPECT_TRUE(events_.empty());

  g->board[0][2]->setFree();
  g->totalBlockNumber();
  EXPECT_EQ(events_, (std::vector<std::string>{"SelfAdd 2"}));

  // Blocks changing hands without changing either count announce nothing.
  events_.clear();
  g->board[0][0]->setFree();
  g->currentCamp = CAMP_OPPO;
  g->board[1][0]->setHold();
  g->board[5][5]->setFree();
  g->currentCamp = CAMP_SELF;
  g->board[2][0]->setHold();
  // Each side lost one block and gained one, so both counts are still 2.
  g->totalBlockNumber();
  EXPECT_TRUE(events_.empty());
}

TEST_F(GameGlobalBattleTest, GroundPowerIsSetAndAnnounced) {
  global()->GroundPower(7);
  // Unlike the recount, a repeated value is announced again.
  global()->GroundPower(7);
  EXPECT_EQ(global()->groundPower, 7);
  EXPECT_EQ(events_, (std::vector<std::string>{"PowerChange 7", "PowerChange 7"}));
}

}  // namespace
