// The home page: the emblem and views by cups and matches, the deck-group selectors through
// the server, and the battle search with its bot hint and its cancel path.
#include "menus/LayerMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "eng/Armature.h"
#include "ui/LayerLoad.h"
#include "wire/messages/Battle.h"

namespace {

// Runs the home page against a loopback server. SetUp() gives the player two filled deck groups
// and an empty one and connects, but leaves the page unbuilt: a test first changes the player or
// the global state and then calls build(), since the page takes its looks and the battle deck from
// them. Group numbers count from 1 and the groups array from 0, so current group 1 is groups[0].
class LayerMainTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    DataUser& u = *global()->selfUser;
    u.setUserID(25);
    u.setCurIdx(1);
    u.groups[0] = {slate(5)};
    u.groups[2] = {slate(75), slate(66)};
    connect();
    scene_ = runPlainScene();
  }
  // Takes the row by position, which holds only while the table is ordered by id without gaps: id
  // 5 is at index 4. An id outside the table makes at() throw.
  static DataSlate slate(int id) { return global()->allSlates.at(static_cast<size_t>(id - 1)); }
  void build() {
    home_ = LayerMain::createLayerMain();
    ASSERT_NE(home_, nullptr);
    scene_->addChild(home_);
    step();
  }
  static std::vector<int> ids(const std::vector<DataSlate>& slates) {
    std::vector<int> out;
    for (const DataSlate& s : slates) out.push_back(s.getSlateID());
    return out;
  }
  // The current group's selector is switched on but cannot be pressed, whatever othersEnabled
  // says. With current 3 and true, selectors 1 and 2 are off and enabled, and 3 is on and
  // disabled.
  void expectGroupShown(int current, bool othersEnabled) {
    for (int g = 1; g <= 3; ++g) {
      eng::MenuItemToggle* toggle = home_->getGroupToggle(g);
      EXPECT_EQ(toggle->getTag(), 13 + g);
      EXPECT_EQ(toggle->getSelectedIndex(), g == current ? 1u : 0u) << g;
      EXPECT_EQ(toggle->isEnabled(), g != current && othersEnabled) << g;
    }
  }
  // Starts a search and reads its request.
  void search() {
    ASSERT_TRUE(eng::input::tapNode(home_->getBattleButton()));
    // The search request carries no values of its own, so it ends after the 12 bytes that come
    // before the values in other requests.
    std::vector<uint8_t> sent = request(6001);
    EXPECT_EQ(sent.size(), 12u);
    ASSERT_NE(home_->getSearchLayer(), nullptr);
  }
  // The search layer is a LayerLoad as well, so the mode must be compared too, or a running search
  // would pass for a wait on the server.
  static eng::Node* waiting() {
    return eng::query::findFirst(running(), [](const eng::Node* n) {
      auto* l = dynamic_cast<const LayerLoad*>(n);
      return l && l->getMode() == LayerLoad::kWaiting;
    });
  }

  eng::Scene* scene_ = nullptr;
  LayerMain* home_ = nullptr;
};

struct CupsCase {
  int cups;
  int emblem;
  float marker;  // the trophy view's marker height, × the screen's
  bool sparkle;
};
void PrintTo(const CupsCase& c, std::ostream* os) { *os << c.cups << " cups"; }

class EmblemTest : public LayerMainTest, public testing::WithParamInterface<CupsCase> {};

TEST_P(EmblemTest, TheCupsPickTheEmblemTheMarkerAndTheSparkle) {
  const CupsCase c = GetParam();
  global()->selfUser->setHornor(c.cups);
  // Eleven matches bring up the trophy button tapped below; at ten the page still has the shield
  // in its place.
  global()->selfUser->setMatchTime(11);
  build();
  eng::Node* emblem = eng::query::byFrame(home_, std::to_string(c.emblem) + ".png");
  ASSERT_NE(emblem, nullptr);
  EXPECT_EQ(emblem->getPosition(), eng::Vec2(0.488f * 1080, 0.541f * 1920));
  eng::Label* cups = labelWith(std::to_string(c.cups));
  ASSERT_NE(cups, nullptr);
  EXPECT_EQ(cups->getAnchorPoint(), eng::Vec2(0, 0.5f));
  EXPECT_EQ(eng::query::byName(home_, "shanshanshan") != nullptr, c.sparkle);
  eng::Node* ring = eng::query::byName(home_, "dengjizhuanquanguanga");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->getLocalZOrder(), 100);
  EXPECT_EQ(ring->getPosition(), eng::Vec2(540, 0.545f * 1920));

  ASSERT_TRUE(eng::input::tapNode(eng::query::byTag(home_, LayerMain::kTrophyTag)));
  eng::Node* marker = eng::query::byFrame(home_, "greenRight.png");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->getPosition(), eng::Vec2(0.801f * 1080, c.marker * 1920));
}

// The rows sit on both sides of the limits, because emblem and marker change at different points.
// The emblem steps up on reaching 1000, 1500, 2000 and 2500, the marker only above a limit: 1000
// cups have emblem 2 with the marker still at 0.754, and 1001 move it to 0.63. The sparkle starts
// at 2001, and negative cups count as the lowest step.
INSTANTIATE_TEST_SUITE_P(
    Cups, EmblemTest,
    testing::Values(CupsCase{-20, 1, 0.754f, false}, CupsCase{999, 1, 0.754f, false},
                    CupsCase{1000, 2, 0.754f, false}, CupsCase{1001, 2, 0.63f, false},
                    CupsCase{1500, 3, 0.63f, false}, CupsCase{2000, 4, 0.513f, false},
                    CupsCase{2001, 4, 0.398f, true}, CupsCase{2499, 4, 0.398f, true},
                    CupsCase{2500, 5, 0.398f, true}, CupsCase{2501, 5, 0.27f, true}),
    [](const testing::TestParamInfo<CupsCase>& p) {
      // Test names may hold only letters, digits and underscores, so the minus sign is spelled
      // out: -20 becomes CupsMinus20.
      const int cups = p.param.cups;
      return cups < 0 ? "CupsMinus" + std::to_string(-cups) : "Cups" + std::to_string(cups);
    });

TEST_F(LayerMainTest, TheTrophyViewClosesWhole) {
  global()->selfUser->setMatchTime(11);
  build();
  EXPECT_EQ(eng::query::byTag(home_, LayerMain::kShieldTag), nullptr);
  eng::Node* trophy = eng::query::byTag(home_, LayerMain::kTrophyTag);
  ASSERT_NE(trophy, nullptr);
  EXPECT_EQ(trophy->getPosition(), eng::Vec2(405, 1021.44f));
  const size_t before = home_->getChildrenCount();
  ASSERT_TRUE(eng::input::tapNode(trophy));
  // The view adds four nodes straight to the page. The same count is compared after closing, so
  // one left behind would show.
  EXPECT_EQ(home_->getChildrenCount(), before + 4);
  ASSERT_NE(eng::query::byFrame(home_, "hornorDisplay.png"), nullptr);
  // The dark backing takes the touches meant for the page.
  EXPECT_TRUE(eng::input::tapNode(home_->getBattleButton()));
  // A tap that reached the battle button would send a search request, so silence shows that it was
  // stopped.
  EXPECT_TRUE(peer_.quietFor(0.1));
  eng::Node* close = eng::query::byFrame(home_, "fclose1.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->getPosition(), eng::Vec2(0.903f * 1080, 0.895f * 1920));
  ASSERT_TRUE(eng::input::tapNode(close));
  step();
  EXPECT_EQ(home_->getChildrenCount(), before);
}

TEST_F(LayerMainTest, TenMatchesShowTheShieldHelpWhichATouchRemoves) {
  // Ten is the last count with the shield; the trophy test uses eleven.
  global()->selfUser->setMatchTime(10);
  build();
  EXPECT_EQ(eng::query::byTag(home_, LayerMain::kTrophyTag), nullptr);
  eng::Node* shield = eng::query::byTag(home_, LayerMain::kShieldTag);
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->getPosition(), eng::Vec2(432, 1027.2f));
  ASSERT_TRUE(eng::input::tapNode(shield));
  eng::Node* help = eng::query::byFrame(home_, "hudunshuoming.png");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->getPosition(), eng::Vec2(540, 960));
  eng::Node* matches = eng::query::byText(help, "10");
  ASSERT_NE(matches, nullptr);
  EXPECT_FLOAT_EQ(matches->getScale(), 1.3f);
  // The touch is far from the help's centre at (540, 960), as it need not hit the middle of the
  // picture to remove it.
  eng::input::tap(eng::Vec2(20, 1500));
  step();
  EXPECT_EQ(eng::query::byFrame(home_, "hudunshuoming.png"), nullptr);
}

TEST_F(LayerMainTest, TheCurrentGroupIsTheBattleDeck) {
  global()->selfUser->setCurIdx(3);
  build();
  expectGroupShown(3, true);
  EXPECT_EQ(ids(global()->battleDeck), (std::vector<int>{75, 66}));
  EXPECT_EQ(home_->getGroupToggle(1)->getPosition().y, 656);
  EXPECT_EQ(home_->getGroupToggle(2)->getPosition().y, 500);
  EXPECT_EQ(home_->getGroupToggle(3)->getPosition().y, 338);
}

TEST_F(LayerMainTest, ASelectorSwitchesTheGroupOnceTheServerAgrees) {
  build();
  ASSERT_TRUE(eng::input::tapNode(home_->getGroupToggle(3)));
  EXPECT_EQ(playedPaths().back(), "audio/3.mp3");
  for (int g = 1; g <= 3; ++g) EXPECT_FALSE(home_->getGroupToggle(g)->isEnabled());
  // Twelve leading bytes and one short, the number of the wanted group.
  std::vector<uint8_t> sent = request(3003);
  ASSERT_EQ(sent.size(), 14u);
  EXPECT_EQ(Peer::shortAt(sent, 12), 3);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(waiting()->getLocalZOrder(), 30);

  answer(3004, code(0));
  ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  EXPECT_EQ(global()->selfUser->getCurIdx(), 3);
  EXPECT_EQ(ids(global()->battleDeck), (std::vector<int>{75, 66}));
  expectGroupShown(3, true);
}

TEST_F(LayerMainTest, ARefusedSwitchKeepsTheGroupAndTheSelectorsOff) {
  build();
  ASSERT_TRUE(eng::input::tapNode(home_->getGroupToggle(2)));
  request(3003);
  answer(3004, code(1));
  ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  EXPECT_EQ(global()->selfUser->getCurIdx(), 1);
  EXPECT_EQ(ids(global()->battleDeck), (std::vector<int>{5}));
  // After a refusal all three selectors stay disabled: the current one as usual, and the others
  // because the switch that turned them off did not go through.
  expectGroupShown(1, false);
}

TEST_F(LayerMainTest, AnEmptyDeckCannotGoToBattle) {
  // The first group is the current one, so emptying it before build() leaves the page without a
  // battle deck.
  global()->selfUser->groups[0].clear();
  build();
  ASSERT_TRUE(eng::input::tapNode(home_->getBattleButton()));
  eng::Label* text = labelWith(global()->texts[43]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getColor(), eng::Color3B::RED);
  EXPECT_EQ(text->getPosition(), eng::Vec2(540, 960));
  EXPECT_EQ(home_->getSearchLayer(), nullptr);
  EXPECT_TRUE(peer_.quietFor(0.1));
}

TEST_F(LayerMainTest, ASearchShowsTheBotHintOnceAfterSeventeenSeconds) {
  build();
  search();
  EXPECT_EQ(playedPaths().front(), "audio/4.mp3");
  LayerLoad* layer = home_->getSearchLayer();
  EXPECT_EQ(layer->getMode(), LayerLoad::kSearching);
  EXPECT_EQ(layer->getParent(), running());
  EXPECT_EQ(layer->getLocalZOrder(), 10);
  ASSERT_NE(home_->getCancelButton(), nullptr);
  EXPECT_EQ(home_->getCancelButton()->getPosition(), eng::Vec2(540, 0.275f * 1920));
  EXPECT_EQ(home_->getCancelButton()->getParent()->getLocalZOrder(), 20);

  // Sixty steps make a second. After 16 s there is no hint yet; the 62 steps that follow pass the
  // 17th second with two frames to spare.
  steps(16 * 60);
  EXPECT_EQ(home_->getBotHint(), nullptr);
  steps(62);
  EXPECT_EQ(home_->searchSeconds, 17);
  eng::Sprite* hint = home_->getBotHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->getParent(), running());
  EXPECT_EQ(hint->getLocalZOrder(), 101);
  EXPECT_EQ(hint->getPosition(), eng::Vec2(540, 1200));
  // Hides the hint by hand: if the search showed it again in a later second, the check after five
  // more seconds would find it visible.
  hint->setVisible(false);
  steps(5 * 60);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_TRUE(home_->isSearching());
}

TEST_F(LayerMainTest, AFoundMatchOpensTheBattleScene) {
  eng::Scene* battle = nullptr;
  MenuScreens::battleScene() = [&battle] { return battle = eng::Scene::create(); };
  build();
  search();
  // The match answer (its handler comes with the battle messages).
  global()->searchCancelled = 0;
  // The flag is set by hand in place of a match message. The search looks for it about once a
  // second, so 62 steps are enough for one look, which also clears the flag.
  client()->hasResponse = true;
  steps(62);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(running(), battle);
  EXPECT_FALSE(client()->hasResponse);
  EXPECT_EQ(playedPaths().back(), "audio/10.mp3");
}

TEST_F(LayerMainTest, ACancelledSearchTakesTheSearchLayerAway) {
  build();
  search();
  // Waits past 17 s so that the hint exists and its fate on cancelling can be checked.
  steps(18 * 60);
  ASSERT_NE(home_->getBotHint(), nullptr);
  ASSERT_TRUE(eng::input::tapNode(home_->getCancelButton()));
  request(6005);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(waiting()->getLocalZOrder(), 30);

  // The server confirms.
  received::dispatch(wire::msg::in::CancelSearching{{0}});
  step();
  EXPECT_EQ(waiting(), nullptr);
  EXPECT_EQ(home_->getSearchLayer(), nullptr);
  // This looks for the type in either mode, so both the search layer and the wait for the cancel
  // must be gone.
  EXPECT_EQ(ofType(running(), "LayerLoad"), nullptr);
  EXPECT_FALSE(home_->isSearching());
  // The hint is hidden, not removed, so the pointer is still there after the search has ended.
  EXPECT_FALSE(home_->getBotHint()->isVisible());
}

TEST_F(LayerMainTest, AMatchThatBeatsTheCancelStillStartsTheBattle) {
  eng::Scene* battle = nullptr;
  MenuScreens::battleScene() = [&battle] { return battle = eng::Scene::create(); };
  build();
  search();
  ASSERT_TRUE(eng::input::tapNode(home_->getCancelButton()));
  // The cancel has gone out, but the message dispatched next is a found match and not the
  // confirmation.
  request(6005);
  // The match arrived first.
  received::dispatch(wire::msg::in::Searching{.code = wire::msg::in::Searching::kPlayer,
                                              .opponentId = 31,
                                              .first = 1,
                                              .groundPower = 6,
                                              .name = "ann"});
  step();
  EXPECT_EQ(waiting(), nullptr);
  // The page only ends the wait here and leaves the flag set; the next look of the search consumes
  // it and opens the battle, hence the further 62 steps.
  EXPECT_TRUE(client()->hasResponse);  // handed on to the search poll
  steps(62);
  EXPECT_EQ(running(), battle);
}

struct HomeButtonCase {
  const char* frame;
  int request;  // 0: opens at once
  // Points to the function that gives access to a factory, not to the factory itself, so the test
  // can put its own in place through the returned reference.
  MenuScreens::Factory& (*slot)();
};
void PrintTo(const HomeButtonCase& c, std::ostream* os) { *os << c.frame; }

class HomeButtonsTest : public LayerMainTest, public testing::WithParamInterface<HomeButtonCase> {};

TEST_P(HomeButtonsTest, AButtonOpensItsScreenOverThePage) {
  const HomeButtonCase c = GetParam();
  eng::Node* made = nullptr;
  c.slot() = [&made] { return made = eng::Layer::create(); };
  build();
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(home_, c.frame)));
  if (c.request != 0) {
    request(c.request);
    EXPECT_EQ(made, nullptr);
    // Plays the server's consent without a message: success is marked first, then the last request
    // counts as answered, and the page opens the screen on the next step.
    client()->isSuccess = true;
    received::answerLastRequest();
    step();
  }
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getParent(), home_->getParent());
  EXPECT_EQ(made->getLocalZOrder(), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HomeButtonsTest,
    testing::Values(HomeButtonCase{"anniu_huifang.png", 8001, &MenuScreens::replayLayer},
                    HomeButtonCase{"anniu_haoyou.png", 5005, &MenuScreens::friendLayer},
                    HomeButtonCase{"paihangbang1.png", 11001, &MenuScreens::rankingLayer},
                    HomeButtonCase{"huodong.png", 0, &MenuScreens::activityLayer}),
    [](const testing::TestParamInfo<HomeButtonCase>& p) {
      // Cuts the name at the dot, which a test name may not hold: huodong.png becomes huodong.
      const std::string frame = p.param.frame;
      return frame.substr(0, frame.find('.'));
    });

TEST_F(LayerMainTest, TheRefreshNoticeFloatsOnce) {
  global()->refreshNotice = 1;
  build();
  eng::Label* notice = labelWith(global()->texts[53]);
  ASSERT_NE(notice, nullptr);
  // Building the page uses up the notice, so the second build further down finds 0 and shows
  // nothing.
  EXPECT_EQ(global()->refreshNotice, 0);
  // Seventy steps are about 1.2 s, by which time the floating text has removed itself.
  steps(70);
  EXPECT_EQ(labelWith(global()->texts[53]), nullptr);
  home_->removeFromParent();
  build();
  EXPECT_EQ(labelWith(global()->texts[53]), nullptr);
}

}  // namespace
