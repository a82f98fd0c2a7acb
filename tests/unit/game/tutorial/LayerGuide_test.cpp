// The tutorial against a loopback server, on the real menu, deck book, draw screen, battle
// scene and result screen: the whole walk from a new player's menu back to the menu, with a
// touch outside the highlight reaching nothing, the deck book's per-frame checks, the scripted
// battle's refusals and its turn timer, and the skip button from a menu step and a battle step.
#include "tutorial/LayerGuide.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SceneGameFixture.h"
#include "battle/LayerOver.h"
#include "collection/LayerBook.h"
#include "collection/LayerDraw.h"
#include "collection/LayerShow.h"
#include "menus/LayerMenuUI.h"
#include "menus/SceneMenu.h"

namespace {

using S = rules::BlockState;

// The slates the tutorial hands over, in its order.
constexpr int kTutorialSlates[] = {5, 75, 66, 104, 107};

class LayerGuideTest : public SceneGameFixture {
 protected:
  void SetUp() override {
    SceneGameFixture::SetUp();
    auto& frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/layerbook1.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/layerdraw.plist"));
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/bookitem" + std::to_string(i) + ".plist"));
    }
    // A new player: he owns the tutorial's slates, and group 1 is empty.
    DataUser& u = *global()->selfUser;
    u.setCurIdx(1);
    u.groups[0].clear();
    for (int id : kTutorialSlates) u.ownedSlates.push_back(global()->allSlates.at(id - 1));
    global()->setBattleGroup({});
    global()->needGuide = true;
    ScreenFactories::menuBars() = [] { return LayerMenuUI::create(); };
    MenuScreens::bookLayer() = [] { return LayerBook::createLayerBook(); };
    MenuScreens::drawLayer() = [] { return LayerDraw::createLayerDraw(); };
    MenuScreens::battleScene() = [] { return SceneGame::createGame(); };
    MenuScreens::guideLayer() = [] { return LayerGuide::cretateLayerGuide(0); };
    SceneGame::guideLayer() = [] { return LayerGuide::cretateLayerGuide(20); };
  }
  void TearDown() override {
    SceneGame::guideLayer() = nullptr;
    SceneGameFixture::TearDown();
  }

  void openMenu() {
    if (running()) {
      director()->replaceScene(SceneMenu::createMenu());
      step();
    } else {
      director()->runWithScene(SceneMenu::createMenu());
    }
    step();
    ASSERT_NE(guide(), nullptr);
    ASSERT_EQ(guide()->getStep(), 0);
  }
  static LayerGuide* guide() { return dynamic_cast<LayerGuide*>(ofType(running(), "LayerGuide")); }
  static LayerBook* book() {
    return dynamic_cast<LayerBook*>(running()->getChildByName(LayerMenuUI::kBookLayerName));
  }
  static SceneGame* battle() { return dynamic_cast<SceneGame*>(running()); }

  static eng::Vec2 highlightCentre() { return eng::input::centreOf(guide()->getHighlight()); }
  static bool insideHighlight(eng::Vec2 p) {
    const eng::Sprite* h = guide()->getHighlight();
    return h->getBoundingBox().containsPoint(h->getParent()->convertToNodeSpace(p));
  }
  // A tap where the step's highlight is; the step it ends on.
  static int tapHighlight() {
    eng::input::tap(highlightCentre());
    step();
    return guide() ? guide()->getStep() : -1;
  }
  // A tap at p, which lies outside the highlight; the step it ends on.
  static int tapOutside(eng::Vec2 p) {
    EXPECT_FALSE(insideHighlight(p)) << p.x << ", " << p.y;
    eng::input::tap(p);
    step();
    return guide()->getStep();
  }
  // The highlight shows the frame (or image file) `picture` with the finger at the step's
  // watching steps as well.
  static void expectPointingAt(const std::string& picture) {
    const eng::Sprite* h = guide()->getHighlight();
    EXPECT_TRUE(h->isVisible()) << picture;
    EXPECT_EQ(h->getFrameName(), picture);
  }

  // The slate drawn in the card display the tutorial shows.
  static int shownSlate() {
    if (!ofType(running(), "LayerShow")) return 0;
    const std::vector<DataSlate>& shown = global()->newSlates;
    return shown.size() == 1 ? shown[0].getSlateID() : -1;
  }

  // The finger takes the list cell under the highlight onto block (row, column) of the grid.
  void dragIntoGroup(int row, int column) {
    eng::input::drag(highlightCentre(), LayerBook::getPosByIndex(row, column));
  }
  ItemSlate* handSlate(int id) const {
    for (ItemSlate* s : global()->handSlates) {
      if (s->slate.getSlateID() == id) return s;
    }
    return nullptr;
  }
  // The finger takes the hand slate by its bottom-left block onto block (row, column).
  void dragHandSlate(int id, int row, int column) {
    ItemSlate* s = handSlate(id);
    ASSERT_NE(s, nullptr) << id;
    eng::input::drag(s->getPosition(), global()->getPositionByIndexInBattle(row, column));
    step();
  }
  // Whether a packet has come from the client in a few frames.
  std::optional<int> nextSent() {
    for (int frame = 0; frame < 5; ++frame) {
      if (std::optional<std::vector<uint8_t>> p = peer_.readPacket(0.01)) {
        return Peer::intAt(*p, 4);
      }
      step();
    }
    return std::nullopt;
  }

  // Steps 0 … 19 over the menu: the draw screen, the five slates, group 1 built in the deck
  // book and saved, the battle button. Touches outside the highlight on the way reach nothing.
  void walkTheMenu() {
    openMenu();
    const eng::Vec2 bookTab(0.225f * 1080, 0.064f * 1920);
    const eng::Vec2 homeTab(0.505f * 1080, 0.047f * 1920);
    const eng::Vec2 drawTab(0.76f * 1080, 0.0622f * 1920);

    // Step 0: only the draw tab under the highlight opens its screen.
    EXPECT_EQ(tapOutside(bookTab), 0);
    EXPECT_EQ(book(), nullptr) << "a touch outside the highlight opened the deck book";
    ASSERT_EQ(tapHighlight(), 1);
    EXPECT_NE(ofType(running(), "LayerDraw"), nullptr);
    EXPECT_FALSE(guide()->getHighlight()->isVisible());
    ASSERT_EQ(tapOutside({540, 1000}), 2);
    expectPointingAt("gon.png");

    // Steps 2 … 6: each press of the draw button shows the next slate; nothing is drawn.
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(tapHighlight(), 3 + i);
      EXPECT_EQ(shownSlate(), kTutorialSlates[i]);
    }
    EXPECT_EQ(nextSent(), std::nullopt) << "the tutorial's slates are no draw";
    expectPointingAt("anniu_kazu1.png");

    // Step 7: the deck tab only.
    EXPECT_EQ(tapOutside(homeTab), 7);
    EXPECT_EQ(shownSlate(), 107) << "the display stays until the deck tab is pressed";
    EXPECT_TRUE(guide()->getHighlight()->isVisible());
    ASSERT_EQ(tapHighlight(), 8);
    ASSERT_NE(book(), nullptr);
    EXPECT_EQ(shownSlate(), 0);
    ASSERT_EQ(tapOutside({540, 1000}), 9);
    expectPointingAt("5s.png");

    // Steps 9 … 16: each slate dragged in, the category changes between them.
    struct Laid {
      int watchStep;
      int row, column;
      const char* next;  // the picture pointed at once the group holds it
    };
    const Laid laid[] = {{9, 0, 0, "21_off.png"},
                         {11, 0, 1, "12_off.png"},
                         {13, 1, 0, "22_off.png"},
                         {15, 2, 1, "107s.png"},
                         {16, 2, 3, "anniu_zhuye1.png"}};
    struct Category {
      int tapStep;
      int category;
      const char* next;
    };
    const Category categories[] = {{10, 2, "75s.png"}, {12, 3, "66s.png"}, {14, 6, "104s.png"}};
    for (size_t i = 0; i < 5; ++i) {
      const Laid& l = laid[i];
      SCOPED_TRACE("slate " + std::to_string(kTutorialSlates[i]));
      ASSERT_EQ(guide()->getStep(), l.watchStep);
      dragIntoGroup(l.row, l.column);
      ASSERT_EQ(book()->workingGroup.size(), i + 1);
      EXPECT_EQ(guide()->getStep(), l.watchStep) << "the check runs on the next frame";
      step();
      ASSERT_EQ(guide()->getStep(), l.watchStep + 1);
      expectPointingAt(l.next);
      EXPECT_TRUE(guide()->getDimLayer()->isVisible());
      if (i >= 3) continue;
      const Category& c = categories[i];
      const int before = book()->currentCategory;
      // Category 1's button lies outside every highlight of these steps.
      const eng::Vec2 otherButton =
          eng::input::centreOf(book()->getCategoryButtons()->getRadioButtonByIndex(0));
      EXPECT_EQ(tapOutside(otherButton), c.tapStep);
      EXPECT_EQ(book()->currentCategory, before) << "a touch outside changed the category";
      ASSERT_EQ(tapHighlight(), c.tapStep + 1);
      EXPECT_EQ(book()->currentCategory, c.category);
      expectPointingAt(c.next);
    }

    // Step 17: only the home tab; leaving the book saves group 1.
    EXPECT_EQ(tapOutside(drawTab), 17);
    EXPECT_NE(book(), nullptr);
    ASSERT_EQ(tapHighlight(), 18);
    EXPECT_EQ(book(), nullptr);
    request(3001);
    answer(3002, code(0));
    ASSERT_TRUE(stepUntil([] { return !ofType(running(), "LayerLoad"); }));
    EXPECT_EQ(global()->selfUser->groups[0].size(), 5u);
    ASSERT_EQ(tapOutside({540, 1000}), 19);
    expectPointingAt("fight_nor.png");

    // Step 19: a touch beside the battle button starts nothing; on it, the scripted battle.
    EXPECT_EQ(tapOutside({540, 1000}), 19);
    EXPECT_TRUE(guide()->getDimLayer()->isVisible());
    tapHighlight();
    step();
    ASSERT_NE(battle(), nullptr);
    EXPECT_FALSE(global()->autoEndTurn);
    EXPECT_FALSE(global()->isBotBattle);
    ASSERT_NE(guide(), nullptr);
    ASSERT_EQ(guide()->getStep(), 20);
    EXPECT_EQ(nextSent(), std::nullopt) << "the tutorial's battle is searched for nowhere";
  }

  // Steps 20 … 22: the opponent's first move and the player's turn.
  void startTheScriptedBattle() {
    EXPECT_EQ(global()->currentCamp, CAMP_OPPO);
    ASSERT_EQ(tapOutside({540, 1000}), 21);
    EXPECT_EQ(held(5, 5).state, S::kOppoHold);
    for (rules::Cell c : {rules::Cell{4, 5}, rules::Cell{6, 5}}) {
      EXPECT_EQ(held(c.row, c.column).state, S::kOppoHold) << c.row << "," << c.column;
    }
    EXPECT_EQ(held(7, 5).state, S::kRecycled);
    EXPECT_EQ(held(0, 0).state, S::kRecycled);
    EXPECT_NE(eng::query::byName(guide(), "guidePowerLabel"), nullptr);
    ASSERT_EQ(tapOutside({540, 1000}), 22);
    EXPECT_EQ(eng::query::byName(guide(), "guidePowerLabel"), nullptr);
    EXPECT_EQ(global()->currentCamp, CAMP_SELF);
    EXPECT_EQ(global()->groundPower, 4);
    EXPECT_EQ(held(7, 5).state, S::kFree);
    EXPECT_TRUE(guide()->getTargetFrame()->isVisible());
  }
};

TEST_F(LayerGuideTest, TheWholeTutorialLeadsANewPlayerBackToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(walkTheMenu());
  ASSERT_NO_FATAL_FAILURE(startTheScriptedBattle());

  // Step 22: slate 5 goes on block (7,5) and nowhere else; the turn waits past its time.
  for (rules::Cell elsewhere : {rules::Cell{7, 4}, rules::Cell{8, 5}, rules::Cell{6, 5}}) {
    dragHandSlate(5, elsewhere.row, elsewhere.column);
    EXPECT_NE(handSlate(5), nullptr) << "dropped on " << elsewhere.row << "," << elsewhere.column;
  }
  EXPECT_EQ(nextSent(), std::nullopt);
  play(31);
  EXPECT_TRUE(battle()->turnEndButton->isEnabled()) << "the timer ended the tutorial's turn";
  EXPECT_EQ(nextSent(), std::nullopt);
  dragHandSlate(5, 7, 5);
  request(6007);
  ASSERT_EQ(guide()->getStep(), 23);
  EXPECT_EQ(held(7, 5).state, S::kSelfHold);
  EXPECT_EQ(held(6, 5).state, S::kSelfHold) << "the scripted claim";
  EXPECT_FALSE(guide()->getTargetFrame()->isVisible());

  // Step 23: the end-turn button ends the turn once.
  ASSERT_EQ(tapHighlight(), 24);
  request(6009);
  EXPECT_EQ(nextSent(), std::nullopt);
  EXPECT_EQ(global()->currentCamp, CAMP_OPPO);

  // Steps 24, 25: the opponent's spell, then the player's turn on the whole board.
  ASSERT_EQ(tapOutside({540, 1000}), 25);
  for (rules::Cell c : {rules::Cell{5, 3}, rules::Cell{4, 2}, rules::Cell{4, 4}}) {
    EXPECT_EQ(held(c.row, c.column).state, S::kOppoHold) << c.row << "," << c.column;
  }
  ASSERT_EQ(tapOutside({540, 1000}), 26);
  EXPECT_EQ(global()->currentCamp, CAMP_SELF);
  EXPECT_EQ(global()->groundPower, 8);
  EXPECT_EQ(held(0, 0).state, S::kFree);

  // Step 26: slate 66 on (3,3) takes the opponent's grass.
  eng::input::tap(highlightCentre());
  step();
  dragHandSlate(66, 3, 3);
  request(6007);
  ASSERT_EQ(guide()->getStep(), 27);
  for (rules::Cell c : {rules::Cell{5, 3}, rules::Cell{4, 2}, rules::Cell{4, 4}}) {
    EXPECT_EQ(held(c.row, c.column).state, S::kSelfHold) << c.row << "," << c.column;
  }
  EXPECT_EQ(held(0, 0).state, S::kRecycled);
  EXPECT_EQ(held(2, 6).state, S::kFree);

  // Step 27: slate 107 on (2,6); its claims are scripted; the timer works again.
  dragHandSlate(107, 2, 6);
  request(6007);
  ASSERT_EQ(guide()->getStep(), 28);
  for (rules::Cell c : {rules::Cell{2, 5}, rules::Cell{3, 5}, rules::Cell{2, 8}, rules::Cell{3, 8},
                        rules::Cell{4, 6}, rules::Cell{4, 7}}) {
    EXPECT_EQ(held(c.row, c.column).state, S::kSelfHold) << c.row << "," << c.column;
  }
  EXPECT_TRUE(global()->autoEndTurn);
  play(31);
  request(6009);

  // Steps 28 … 31: the faked win, its confirm, and the menu without the tutorial.
  ASSERT_EQ(tapOutside({540, 1000}), 29);
  ASSERT_TRUE(playUntil([] { return ofType(running(), "LayerOver") != nullptr; }, 2));
  EXPECT_EQ(global()->battleResult.getResult(), "win");
  EXPECT_NE(eng::query::byFrame(running(), "frameup_win.png"), nullptr);
  // The mark follows the record's end type, which the faked result leaves at 0.
  EXPECT_EQ(global()->battleResult.getEndType(), 0);
  EXPECT_NE(eng::query::byFrame(running(), "renshu.png"), nullptr);
  ASSERT_EQ(tapOutside({540, 1000}), 30);
  ASSERT_EQ(tapOutside({540, 1000}), 31);
  EXPECT_EQ(highlightCentre(), eng::Vec2(540, 0.15f * 1920));
  tapHighlight();
  request(2009);
  EXPECT_FALSE(global()->needGuide);
  EXPECT_EQ(global()->selfUser->getMatchTime(), 0);
  request(10001);
  sendChests();
  ASSERT_TRUE(
      stepUntil([] { return runningType() == "SceneMenu" && !ofType(running(), "LayerLoad"); }));
  step();
  EXPECT_EQ(guide(), nullptr);
  EXPECT_NE(ofType(running(), "LayerMain"), nullptr);
}

TEST_F(LayerGuideTest, TheSkipButtonLeavesFromAMenuStepAndFromABattleStep) {
  for (bool inBattle : {false, true}) {
    SCOPED_TRACE(inBattle ? "from step 22" : "from step 9");
    global()->needGuide = true;
    global()->selfUser->groups[0].clear();
    if (inBattle) {
      ASSERT_NO_FATAL_FAILURE(walkTheMenu());
      ASSERT_NO_FATAL_FAILURE(startTheScriptedBattle());
    } else {
      openMenu();
      for (int s = 0; s < 9; ++s) tapHighlight();
      ASSERT_EQ(guide()->getStep(), 9);
    }
    ASSERT_TRUE(eng::input::tapNode(guide()->getSkipButton()));
    step();
    request(2009);
    EXPECT_FALSE(global()->needGuide);
    EXPECT_TRUE(global()->autoEndTurn);
    ASSERT_TRUE(stepUntil([] { return runningType() == "SceneMenu"; }));
    step();
    EXPECT_EQ(guide(), nullptr);
    // The next menu and the next battle open no tutorial.
    director()->replaceScene(SceneMenu::createMenu());
    step();
    EXPECT_EQ(guide(), nullptr);
    storeMatch(true);
    director()->replaceScene(SceneGame::createGame());
    step();
    EXPECT_EQ(guide(), nullptr);
    leaveBattle();
  }
}

}  // namespace
