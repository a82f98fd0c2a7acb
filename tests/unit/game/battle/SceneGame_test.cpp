// The battle scene's turn flow against a loopback server: the turn timer and its warning, the
// end-turn button outside the own turn, what the opponent's slates leave on the board, the
// leave dialog, the end of the battle at 50 blocks, the counts under the results, and the
// battle state while another scene covers it and once the scene goes.
#include "battle/SceneGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneGameFixture.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "battle/LayerGame.h"
#include "battle/Layerexit.h"

namespace {

using S = rules::BlockState;

class SceneGameTest : public SceneGameFixture {
 protected:
  void SetUp() override {
    SceneGameFixture::SetUp();
    claimNothing();
    global()->setBattleGroup(deck());
  }
  int warnings() {
    const std::vector<std::string> played = playedPaths();
    return static_cast<int>(std::count(played.begin(), played.end(), "audio/last3.mp3"));
  }
  // A battle in which the local player moves first and has laid one slate of the hand.
  SceneGame* openWithASlateLaid() {
    SceneGame* scene = openBattle(false, CAMP_SELF);
    if (!scene) return nullptr;
    layHandSlate(0, 12, 9);
    request(6007);
    return scene;
  }
  // The opponent's slates on the game layer (the sprites, not the picture of a spell).
  static std::vector<ItemSlate*> oppoSprites(SceneGame* scene) {
    std::vector<ItemSlate*> out;
    for (eng::Node* n : scene->gameLayer->getChildren()) {
      auto* s = dynamic_cast<ItemSlate*>(n);
      if (s && s->camp == CAMP_OPPO) out.push_back(s);
    }
    return out;
  }
};

TEST_F(SceneGameTest, TheTurnTimerEndsTheTurnOnlyWhenAutoEndTurnIsSet) {
  for (bool autoEnd : {true, false}) {
    SCOPED_TRACE(autoEnd ? "autoEndTurn" : "no autoEndTurn (the tutorial)");
    global()->autoEndTurn = autoEnd;
    SceneGame* scene = openBattle(false, CAMP_SELF);
    ASSERT_NE(scene, nullptr);
    play(29.5f);
    EXPECT_TRUE(scene->turnEndButton->isEnabled()) << "the turn ended before its time";
    play(1);
    EXPECT_EQ(scene->countdownLabel->getString(), autoEnd ? "30" : "0");
    if (autoEnd) {
      request(6009);
      EXPECT_FALSE(scene->turnEndButton->isEnabled());
      EXPECT_EQ(global()->currentCamp, CAMP_OPPO);
      EXPECT_TRUE(scene->oppoTurnFlag->isVisible());
    } else {
      EXPECT_TRUE(peer_.quietFor(0.1)) << "the turn waits for the button";
      play(5);
      EXPECT_TRUE(scene->turnEndButton->isEnabled());
      EXPECT_EQ(global()->currentCamp, CAMP_SELF);
      EXPECT_EQ(scene->countdownLabel->getString(), "0");
    }
    leaveBattle();
  }
}

TEST_F(SceneGameTest, TheWarningSoundsOnceAtThreeSecondsOfTheOwnTurnOnly) {
  global()->autoEndTurn = false;
  SceneGame* scene = openBattle(false, CAMP_SELF);
  ASSERT_NE(scene, nullptr);
  eng::AudioEngine::getInstance()->clearHistory();
  play(26.5f);
  EXPECT_EQ(scene->countdown, 4);
  EXPECT_EQ(warnings(), 0);
  play(1);
  EXPECT_EQ(scene->countdown, 3);
  EXPECT_EQ(warnings(), 1);
  play(10);
  EXPECT_EQ(warnings(), 1) << "once, not on every second below 3";
  EXPECT_EQ(scene->countdownLabel->getString(), "0");

  // The opposing turn counts down without a warning and never shows less than 0.
  ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  request(6009);
  eng::AudioEngine::getInstance()->clearHistory();
  play(35);
  EXPECT_EQ(warnings(), 0);
  EXPECT_EQ(scene->countdownLabel->getString(), "0");
}

TEST_F(SceneGameTest, TheEndTurnButtonDoesNothingInTheOpposingTurn) {
  SceneGame* scene = openBattle(false, CAMP_OPPO);
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->turnEndButton->isEnabled());
  EXPECT_TRUE(scene->controlShadow->isVisible());
  ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  scene->overMyTurn(nullptr, eng::ui::Widget::TouchEventType::ENDED);
  play(0.5f);
  EXPECT_TRUE(peer_.quietFor(0.1)) << "no turn end out of turn";
  EXPECT_EQ(global()->currentCamp, CAMP_OPPO);

  deliverTurn();
  play(0.2f);
  ASSERT_TRUE(scene->turnEndButton->isEnabled());
  EXPECT_FALSE(scene->controlShadow->isVisible());
  ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  request(6009);
  ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  play(0.5f);
  EXPECT_TRUE(peer_.quietFor(0.1)) << "one turn end per turn";
}

TEST_F(SceneGameTest, OnlyTheOpponentsSpellLeavesNoSlateOnTheBoard) {
  struct Case {
    SlateType kind;
    bool stays;
  };
  for (const Case& c :
       {Case{SLATE_BUILDING, true}, Case{SLATE_CREATURE, true}, Case{SLATE_SPELL, false}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    SceneGame* scene = openBattle(false, CAMP_OPPO);
    ASSERT_NE(scene, nullptr);
    DataSlate& card = global()->allSlates.at(11);
    card.setSlateType(c.kind);
    card.setRow(1);
    card.setColumn(1);
    card.setSlateAttribute(ATTR_FIRE);
    card.setAttributeID(ATTR_FIRE);
    deliverOppoMove(card.getSlateID(), 4, 4);
    step();
    EXPECT_NE(held(4, 4).state, S::kFree) << "the slate's work is on the board";
    EXPECT_EQ(oppoSprites(scene).size(), c.stays ? 1u : 0u);
    EXPECT_EQ(global()->oppoPlacedSlates.size(), c.stays ? 1u : 0u);
    eng::Node* picture = eng::query::byName(scene->gameLayer, "oppoSpell");
    EXPECT_EQ(picture != nullptr, !c.stays);
    if (picture) {
      const eng::Vec2 at = global()->getPositionByIndexInBattle(4, 4);
      EXPECT_EQ(picture->getPosition(), at);
    }
    play(2.2f);
    EXPECT_EQ(eng::query::byName(scene->gameLayer, "oppoSpell"), nullptr) << "it fades away";
    EXPECT_EQ(oppoSprites(scene).size(), c.stays ? 1u : 0u);
    leaveBattle();
  }
}

TEST_F(SceneGameTest, AnOpponentsCreatureKeepsItsBlocks) {
  GameGlobal* g = global();
  // The local slate claims left and right of itself for certain.
  DataSlate& mine = g->allSlates.at(static_cast<std::size_t>(deck()[0].getSlateID() - 1));
  mine.setHoldType(1);
  mine.setAttributeID(ATTR_WATER);
  g->setBattleGroup(deck());
  SceneGame* scene = openBattle(false, CAMP_OPPO);
  ASSERT_NE(scene, nullptr);
  // A 1 x 2 creature of fire at (5, 4) and (6, 4).
  DataSlate& beast = g->allSlates.at(11);
  beast.setSlateType(SLATE_CREATURE);
  beast.setColumn(1);
  beast.setRow(2);
  beast.setSlateAttribute(ATTR_FIRE);
  beast.setAttributeID(ATTR_FIRE);
  deliverOppoMove(beast.getSlateID(), 5, 4);
  deliverTurn();
  play(0.2f);
  ASSERT_TRUE(scene->turnEndButton->isEnabled());
  for (int row : {5, 6}) {
    EXPECT_EQ(held(row, 4).state, S::kOppoLife);
    EXPECT_NE(g->board[row][4]->getCampShadow(), nullptr) << "shown as the opponent's";
  }

  // Beside it, the claim takes the free block and not the creature's.
  layHandSlate(0, 5, 5);
  request(6007);
  EXPECT_EQ(held(5, 5).state, S::kSelfHold);
  EXPECT_EQ(held(5, 6).state, S::kSelfHold) << "the claim to the right";
  EXPECT_EQ(held(5, 4), (rules::Block{S::kOppoLife, ATTR_FIRE}));
  // Nor can a slate be laid on it.
  const std::size_t inHand = g->handSlates.size();
  layHandSlate(0, 6, 4);
  EXPECT_EQ(g->handSlates.size(), inHand);
  EXPECT_EQ(held(6, 4), (rules::Block{S::kOppoLife, ATTR_FIRE}));
  step();
  EXPECT_EQ(scene->oppoCountLabel->getString(), "2");
  EXPECT_NE(g->board[5][4]->getCampShadow(), nullptr);
}

TEST_F(SceneGameTest, TheLeaveDialogsSurrenderSendsTheLossOnce) {
  SceneGame* scene = openBattle(false, CAMP_SELF);
  ASSERT_NE(scene, nullptr);
  eng::Node* exit = eng::query::byName(scene, "exitButton");
  ASSERT_NE(exit, nullptr);

  // Staying closes the dialog and sends nothing; while it is open nothing under it reacts.
  ASSERT_TRUE(eng::input::tapNode(exit));
  step();
  ASSERT_NE(ofType(scene, "Layerexit"), nullptr);
  eng::input::tap(eng::input::centreOf(scene->turnEndButton));
  step();
  EXPECT_TRUE(scene->turnEndButton->isEnabled()) << "the dialog swallows the touch";
  ASSERT_TRUE(eng::input::tapNode(eng::query::byName(scene, "stayButton")));
  step();
  EXPECT_EQ(ofType(scene, "Layerexit"), nullptr);
  EXPECT_TRUE(peer_.quietFor(0.1));

  ASSERT_TRUE(eng::input::tapNode(exit));
  step();
  eng::Node* surrender = eng::query::byName(scene, "surrenderButton");
  ASSERT_NE(surrender, nullptr);
  const eng::Vec2 at = eng::input::centreOf(surrender);
  eng::input::tap(at);
  step();
  EXPECT_EQ(outcomeOf(request(6013)), 2) << "giving up loses";
  EXPECT_EQ(ofType(scene, "Layerexit"), nullptr);
  // Again, on the same spot and through a new dialog: the loss is said only once.
  eng::input::tap(at);
  step();
  if (eng::input::tapNode(exit)) {
    step();
    if (eng::Node* again = eng::query::byName(scene, "surrenderButton")) {
      eng::input::tapNode(again);
      step();
    }
  }
  play(0.3f);
  EXPECT_TRUE(peer_.quietFor(0.1)) << "a second surrender went out";
}

TEST_F(SceneGameTest, FiftyOwnBlocksEndTheBattleOnce) {
  GameGlobal* g = global();
  // Each slate takes its block and twelve free ones scattered around.
  for (const DataSlate& d : deck()) {
    g->allSlates.at(static_cast<std::size_t>(d.getSlateID() - 1)).setHoldType(77);
  }
  g->setBattleGroup(deck());
  SceneGame* scene = openBattle(false, CAMP_SELF);
  ASSERT_NE(scene, nullptr);
  srand48(11);
  const auto layOnAFreeBlock = [this, g] {
    const std::vector<rules::Cell> free = g->battle()->view().board.freeCells();
    ASSERT_FALSE(free.empty());
    layHandSlate(0, free.front().row, free.front().column);
    request(6007);
  };
  for (int slate = 0; slate < 3; ++slate) layOnAFreeBlock();
  step();
  EXPECT_EQ(g->selfBlocks, 39);
  EXPECT_TRUE(peer_.quietFor(0.05));
  layOnAFreeBlock();
  step();
  ASSERT_EQ(g->selfBlocks, 52);
  EXPECT_EQ(scene->selfCountLabel->getString(), "52");
  EXPECT_EQ(outcomeOf(request(6013)), 1) << "the side with more blocks wins";

  // Counts change again before the results arrive: the end went out already.
  ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  request(6009);
  deliverOppoMove(deck()[1].getSlateID(), 10, 0);
  play(0.3f);
  EXPECT_TRUE(peer_.quietFor(0.1)) << "the end of the battle was reported again";

  answer(6014, results(1));
  ASSERT_TRUE(playUntil([scene] { return ofType(scene, "LayerOver") != nullptr; }, 2));
}

// The last move of a battle and its results are taken in the same frame: the counts the
// result screen stands over include that move.
TEST_F(SceneGameTest, TheCountsShowTheLastMoveThatCameWithTheResults) {
  SceneGame* scene = openBattle(false, CAMP_OPPO);
  ASSERT_NE(scene, nullptr);
  play(0.2f);
  deliverOppoMove(deck()[1].getSlateID(), 10, 0);
  const std::vector<uint8_t> over = Peer::packet(6014, results(2));
  CEncodeDecode(reinterpret_cast<const char*>(over.data() + 4), over.size() - 4);
  ASSERT_TRUE(playUntil([scene] { return ofType(scene, "LayerOver") != nullptr; }, 2));
  EXPECT_EQ(global()->oppoBlocks, 1);
  EXPECT_EQ(scene->oppoCountLabel->getString(), "1");
}

TEST_F(SceneGameTest, AScenePushedOverTheBattleKeepsIt) {
  GameGlobal* g = global();
  SceneGame* scene = openWithASlateLaid();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
  request(6009);
  deliverTurn();
  play(0.2f);
  ASSERT_EQ(g->roundNumber, 2);
  const int held = g->selfBlocks;

  // The reconnect pop-up comes and goes.
  director()->pushScene(eng::Scene::create());
  step();
  director()->popScene();
  step();
  ASSERT_EQ(running(), scene);
  ASSERT_NE(g->battle(), nullptr);
  EXPECT_EQ(g->roundNumber, 2);
  EXPECT_EQ(g->selfBlocks, held);
  EXPECT_EQ(g->selfPlacedSlates.size(), 1u);
  EXPECT_EQ(g->handSlates.size(), 3u);
  EXPECT_NE(g->board[0][0], nullptr);
}

TEST_F(SceneGameTest, LeavingTheSceneResetsTheBattle) {
  GameGlobal* g = global();
  SceneGame* scene = openWithASlateLaid();
  ASSERT_NE(scene, nullptr);
  step();
  ASSERT_EQ(g->selfPlacedSlates.size(), 1u);
  ASSERT_EQ(g->handSlates.size(), 3u);
  ASSERT_GT(g->selfBlocks, 0);
  eng::AudioEngine::getInstance()->clearHistory();

  leaveBattle();
  EXPECT_EQ(g->battle(), nullptr);
  EXPECT_TRUE(g->handSlates.empty()) << "the hand went with the scene";
  EXPECT_TRUE(g->selfPlacedSlates.empty());
  EXPECT_EQ(g->selfBlocks, 0);
  EXPECT_EQ(g->board[0][0], nullptr);
  const auto& calls = eng::AudioEngine::getInstance()->history();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const eng::AudioEngine::Call& c) {
    return c.kind == eng::AudioEngine::Call::Kind::STOP;
  })) << "the battle music stops";
  // The scene's listeners went with it: the counts announced later reach nothing of it.
  for (const char* name : {"PowerChange", "OppoAdd", "SelfAdd"}) {
    director()->getEventDispatcher()->dispatchCustomEvent(name, "9");
  }
  steps(3);
}

}  // namespace
