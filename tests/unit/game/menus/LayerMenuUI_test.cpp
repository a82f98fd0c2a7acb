// The menu bars: the player on the top bar, counters that follow the money events, the mail
// dot, the bottom tabs with their screens and the top buttons.
#include "menus/LayerMenuUI.h"

#include <gtest/gtest.h>

#include <ostream>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "menus/LayerMain.h"
#include "menus/LayerSet.h"
#include "menus/SceneMenu.h"

namespace {

// Each test fills the scripted player in SetUp, changes globals or screen factories where it needs
// to, and then calls openMenu, which puts a SceneMenu on screen and leaves its bars in bars_. From
// there the tests tap nodes, read what the client sent with request(), and let serverAnswered
// release a screen that waits for its answer. Factories and flags that act while the menu is built
// must be set before openMenu. bars_ is null until openMenu has run and belongs to the scene, so a
// replaced scene needs a new openMenu.
class LayerMenuUITest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    // openMenu casts the bars to LayerMenuUI, so the scene has to build the real layer here and
    // not a stub.
    ScreenFactories::menuBars() = [] { return LayerMenuUI::create(); };
    DataUser& u = *global()->selfUser;
    u.setUserID(25);
    u.setUserName("Ivy");
    u.setGold(1234);
    u.setDiamond(56);
    u.setLevel(2);
    u.setCurrentExp(150);
    u.setHornor(800);
    u.groups[0].push_back(global()->allSlates.at(4));
    // Keeps the tutorial off the bars. The tutorial test turns the flag on again after SetUp and
    // before its openMenu.
    global()->needGuide = false;
    connect();
  }
  // The bars come back through bars_ because ASSERT_NE needs a function that returns void.
  void openMenu() {
    director()->runWithScene(SceneMenu::createMenu());
    step();
    bars_ = dynamic_cast<LayerMenuUI*>(running()->getChildByTag(SceneMenu::kMenuBarsTag));
    ASSERT_NE(bars_, nullptr);
  }
  // The answer a waiting screen is released by (its handler belongs to the screen's feature).
  void serverAnswered(bool ok) {
    // The flag must be set before the answer is raised, since it decides whether the waiting
    // screen opens: with false the mail layer is never made.
    client()->isSuccess = ok;
    received::answerLastRequest();
    step();
  }
  // An open tab shows its second picture (index 1) and is disabled, any other shows index 0 and
  // can be pressed. The tag is streamed into the message because callers loop over several tabs.
  static void expectTabShown(eng::MenuItemToggle* tab, bool current) {
    EXPECT_EQ(tab->getSelectedIndex(), current ? 1u : 0u) << tab->getTag();
    EXPECT_EQ(tab->isEnabled(), !current) << tab->getTag();
  }
  // A plain layer for a screen of another feature, counted when made.
  static MenuScreens::Factory screen(const std::string& name, eng::Node** made) {
    // The name is captured by copy because the factory runs long after this call returns. made
    // points at a local of the test, which must live as long as the factory can be called; it
    // stays null until then, so null also proves that no screen was built.
    return [name, made] {
      eng::Layer* layer = eng::Layer::create();
      layer->setName(name);
      *made = layer;
      return layer;
    };
  }

  LayerMenuUI* bars_ = nullptr;
};

TEST_F(LayerMenuUITest, TheTopBarShowsThePlayerAndTheHomeTabIsOpen) {
  openMenu();
  EXPECT_EQ(bars_->getGoldLabel()->getString(), "1234");
  EXPECT_EQ(bars_->getDiamondLabel()->getString(), "56");
  EXPECT_TRUE(bars_->getGoldLabel()->isBMFont());
  eng::Label* name = labelWith("Ivy");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getFontSize(), 50);
  EXPECT_EQ(name->getPosition(), eng::Vec2(540, 0.973f * 1920));
  // Level 2 spans 300 experience.
  EXPECT_NE(labelWith("150/300"), nullptr);
  // 150 of 300 experience points fill half the bar.
  EXPECT_FLOAT_EQ(bars_->getExpBar()->getPercentage(), 50);
  EXPECT_EQ(bars_->getExpBar()->getFrameName(), "jingyantiao2.png");
  EXPECT_NE(eng::query::byFrame(bars_, "icon_lv.png"), nullptr);

  // Tags 14 to 18 are the five bottom tabs, and 16 is home, so exactly one of them may look open.
  for (int tag = 14; tag <= 18; ++tag) expectTabShown(bars_->getTab(tag), tag == 16);
  EXPECT_EQ(bars_->getTab(16)->getPosition(), eng::Vec2(0.505f * 1080, 0.047f * 1920));
  // The first home page is a child of the bars. The one made by pressing the home tab later sits
  // on the scene instead, as the tab test checks.
  eng::Node* home = bars_->getChildByTag(1);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getTypeName(), "LayerMain");
  EXPECT_EQ(bars_->getScreen(LayerMenuUI::kHomeTab), home);

  auto played = eng::AudioEngine::getInstance()->history();
  // back() on an empty history is undefined, so the test has to stop here if nothing was played.
  ASSERT_FALSE(played.empty());
  EXPECT_TRUE(played.back().path.ends_with("audio/backmain.mp3"));
  EXPECT_TRUE(played.back().loop);
}

TEST_F(LayerMenuUITest, TheCountersFollowTheMoneyPushButNotTheBattleRefresh) {
  openMenu();
  std::vector<uint8_t> money = code(0);
  // Of the six numbers after the result code, the first ends up as diamonds (99) and the second as
  // gold (2000).
  for (int v : {99, 2000, 0, 0, 0, 0}) Peer::putInt(money, v);
  answer(2007, money);
  // The push arrives through the connection, so frames are run until the label changes instead of
  // checking after a fixed step.
  ASSERT_TRUE(stepUntil([this] { return bars_->getGoldLabel()->getString() == "2000"; }));
  EXPECT_EQ(bars_->getDiamondLabel()->getString(), "99");

  // 2008 stores gold without an event: the label keeps what the last event said.
  std::vector<uint8_t> refresh = code(0);
  for (int v : {900, 3000, 700}) Peer::putInt(refresh, v);
  answer(2008, refresh);
  // Waiting for the stored 3000 proves that the message was handled. Without it the label check
  // below would also pass when nothing had arrived yet.
  ASSERT_TRUE(stepUntil([] { return global()->selfUser->getGold() == 3000; }));
  EXPECT_EQ(bars_->getGoldLabel()->getString(), "2000");
}

TEST_F(LayerMenuUITest, LeavingTheMenuStopsTheMusicAndTheCounters) {
  openMenu();
  // Replacing the scene drops the bars, so the label is held here to stay readable afterwards. The
  // music id is likewise read while the menu is still up.
  eng::RefPtr<eng::Label> gold = bars_->getGoldLabel();
  const int music = MySound::getInstance()->bgmId;
  director()->replaceScene(eng::Scene::create());
  step();
  EXPECT_EQ(eng::AudioEngine::getInstance()->getState(music), eng::AudioEngine::State::NONE);
  // The kept label would show a listener that outlived the menu; it must still read the 1234 from
  // SetUp.
  global()->changeMoney(2, 7);
  EXPECT_EQ(gold->getString(), "1234");
}

TEST_F(LayerMenuUITest, TheMailDotShowsMailFromBeforeAndDuringTheMenu) {
  // The flag is set before each menu is built, first true and then false, so the second round also
  // shows that no dot is carried over from the first menu.
  for (bool before : {true, false}) {
    global()->mailDot = before;
    openMenu();
    EXPECT_EQ(bars_->getMailDot()->isVisible(), before);
    EXPECT_EQ(bars_->getMailDot()->getName(), "mailDot");
    director()->replaceScene(eng::Scene::create());
    step();
  }
  // The last round left the flag false, so only the 2011 push can make this dot visible.
  openMenu();
  answer(2011, {});
  ASSERT_TRUE(stepUntil([this] { return bars_->getMailDot()->isVisible(); }));
}

TEST_F(LayerMenuUITest, TheMailButtonOpensTheMailOnTheBarsAndClearsTheDot) {
  eng::Node* mail = nullptr;
  MenuScreens::mailLayer() = screen("mail", &mail);
  global()->mailDot = true;
  openMenu();
  eng::Node* button = eng::query::byTag(bars_, LayerMenuUI::kMailButtonTag);
  ASSERT_NE(button, nullptr);
  // The dot is placed from the button's own position, 40 to the right and 40 up, so moving one
  // means moving the other.
  EXPECT_EQ(bars_->getMailDot()->getPosition(), button->getPosition() + eng::Vec2(40, 40));

  // A refused list opens nothing.
  ASSERT_TRUE(eng::input::tapNode(button));
  request(4001);
  serverAnswered(false);
  EXPECT_EQ(mail, nullptr);
  EXPECT_TRUE(bars_->getMailDot()->isVisible());

  // The refusal must leave the button usable: the second tap sends a fresh 4001, and only its
  // success builds the layer.
  ASSERT_TRUE(eng::input::tapNode(button));
  request(4001);
  serverAnswered(true);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->getParent(), bars_);
  EXPECT_FALSE(bars_->getMailDot()->isVisible());
  // Clearing the dot alone is not enough. The next menu takes its dot from this flag and would
  // show it again.
  EXPECT_FALSE(global()->mailDot);
}

// One bottom tab and what pressing it must lead to: the request it waits for, the value of
// currentTab, and the tag, name and sound of its screen.
struct TabCase {
  int tag;
  int request;  // 0: the screen opens at once
  int tab;
  // A pointer to the accessor and not to a factory, so the test can put its own screen into the
  // slot that this tab uses.
  MenuScreens::Factory& (*slot)();
  int screenTag;
  const char* screenName;
  const char* sound;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of TabCase. Without
// it a failure prints the raw bytes of the struct.
void PrintTo(const TabCase& c, std::ostream* os) { *os << "tab " << c.tag; }

class MenuTabsTest : public LayerMenuUITest, public testing::WithParamInterface<TabCase> {};

TEST_P(MenuTabsTest, ATabReplacesTheOpenScreenWithItsOwn) {
  const TabCase c = GetParam();
  eng::Node* made = nullptr;
  c.slot() = screen("from the slot", &made);
  openMenu();
  // The home page is taken off the bars during the test, and the reference keeps it alive for the
  // parent checks that follow.
  eng::RefPtr<eng::Node> home = bars_->getChildByTag(1);
  // Drops the menu music from the history, so the comparison below sees only the sound of the tap.
  eng::AudioEngine::getInstance()->clearHistory();

  ASSERT_TRUE(eng::input::tapNode(bars_->getTab(c.tag)));
  // The tabs switch at the tap itself, before any answer, even when the screen has to wait for
  // one.
  for (int tag = 14; tag <= 18; ++tag) expectTabShown(bars_->getTab(tag), tag == c.tag);
  EXPECT_EQ(playedPaths(), std::vector<std::string>{c.sound});
  if (c.request != 0) {
    request(c.request);
    step();
    EXPECT_EQ(made, nullptr);  // waits for the answer
    // The old page stays until the answer is in, so the player never looks at bars without a
    // screen while waiting.
    EXPECT_EQ(home->getParent(), bars_);
    serverAnswered(true);
  }
  ASSERT_NE(made, nullptr);
  // Tab screens are added to the scene and not to the bars, unlike the first home page.
  EXPECT_EQ(made->getParent(), running());
  EXPECT_EQ(made->getTag(), c.screenTag);
  // screen() names the layer "from the slot", so finding "mBookLayer" here proves that the bars
  // renamed it.
  if (c.screenName[0] != '\0') {
    EXPECT_EQ(made->getName(), c.screenName);
  }
  EXPECT_EQ(bars_->currentTab, c.tab);
  EXPECT_EQ(bars_->getScreen(c.tab), made);
  EXPECT_EQ(home->getParent(), nullptr);

  // Back home: a new home page on the scene, and the tab's screen goes.
  ASSERT_TRUE(eng::input::tapNode(bars_->getTab(16)));
  // The fresh home page is looked for on the scene, since the first one under the bars was removed
  // when the other tab opened.
  eng::Node* newHome = running()->getChildByTag(1);
  ASSERT_NE(newHome, nullptr);
  EXPECT_EQ(newHome->getTypeName(), "LayerMain");
  EXPECT_EQ(made->getParent(), nullptr);
  EXPECT_EQ(bars_->currentTab, LayerMenuUI::kHomeTab);
  // Returning home sets both fields to home; the tab just left is not kept in previousTab.
  EXPECT_EQ(bars_->previousTab, LayerMenuUI::kHomeTab);
  for (int tag = 14; tag <= 18; ++tag) expectTabShown(bars_->getTab(tag), tag == 16);
}

// Tabs 14 and 18 wait for a request, while 15 and 17 open at once. In each row the tab index is
// the tag minus 13, for example 18 gives 5. Home (16) has no row because it is already open.
INSTANTIATE_TEST_SUITE_P(
    Tabs, MenuTabsTest,
    testing::Values(TabCase{14, 9003, 1, &MenuScreens::honorLayer, -1, "", "audio/1.mp3"},
                    TabCase{15, 0, 2, &MenuScreens::bookLayer, -1, "mBookLayer", "audio/1.mp3"},
                    TabCase{17, 0, 4, &MenuScreens::drawLayer, -1, "", "audio/1.mp3"},
                    TabCase{18, 15001, 5, &MenuScreens::rechargeLayer, 99, "", "audio/shop.mp3"}),
    [](const testing::TestParamInfo<TabCase>& p) { return "Tab" + std::to_string(p.param.tag); });

TEST_F(LayerMenuUITest, TheCurrentTabCannotBePressedAgain) {
  openMenu();
  eng::Node* home = bars_->getChildByTag(1);
  eng::AudioEngine::getInstance()->clearHistory();
  ASSERT_TRUE(eng::input::tapNode(bars_->getTab(16)));
  step();
  // The same node must still be there; a rebuilt home page would look alike but fail this
  // comparison.
  EXPECT_EQ(bars_->getChildByTag(1), home);
  EXPECT_TRUE(playedPaths().empty());
  EXPECT_TRUE(peer_.quietFor(0.1));
}

TEST_F(LayerMenuUITest, TheRechargeButtonOpensTheRechargeTabUnlessItIsOpen) {
  eng::Node* recharge = nullptr;
  MenuScreens::rechargeLayer() = screen("recharge", &recharge);
  openMenu();
  eng::Node* plus = eng::query::byTag(bars_, LayerMenuUI::kRechargeButtonTag);
  ASSERT_NE(plus, nullptr);
  eng::AudioEngine::getInstance()->clearHistory();
  ASSERT_TRUE(eng::input::tapNode(plus));
  // The plus button must act like a press on tab 18: the same sound, the same request and the same
  // highlighted tab.
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/shop.mp3"});
  request(15001);
  expectTabShown(bars_->getTab(18), true);
  expectTabShown(bars_->getTab(16), false);
  serverAnswered(true);
  ASSERT_NE(recharge, nullptr);
  EXPECT_EQ(recharge->getTag(), 99);
  EXPECT_EQ(bars_->currentTab, LayerMenuUI::kRechargeTab);

  // The recharge tab is already current, so this tap must not send a second 15001.
  ASSERT_TRUE(eng::input::tapNode(plus));
  EXPECT_TRUE(peer_.quietFor(0.1));
}

TEST_F(LayerMenuUITest, SettingsAndHelpOpenOverTheBars) {
  openMenu();
  eng::AudioEngine::getInstance()->clearHistory();
  ASSERT_TRUE(eng::input::tapNode(eng::query::byTag(bars_, LayerMenuUI::kSettingsButtonTag)));
  auto* settings = dynamic_cast<LayerSet*>(ofType(bars_, "LayerSet"));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->getParent(), bars_);
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/1.mp3"});
  // Settings is taken away before the help button is tapped, so it cannot lie over the buttons.
  settings->removeFromParent();

  // Unlike settings, which is built on the tap, the help picture exists from the start and is only
  // shown and hidden. It is a menu item itself, so tapping it closes it.
  eng::MenuItemImage* help = bars_->getHelpPicture();
  EXPECT_FALSE(help->isVisible());
  EXPECT_EQ(help->getPosition(), eng::Vec2(540, 960));
  ASSERT_TRUE(eng::input::tapNode(eng::query::byTag(bars_, LayerMenuUI::kHelpButtonTag)));
  EXPECT_TRUE(help->isVisible());
  ASSERT_TRUE(eng::input::tapNode(help));
  EXPECT_FALSE(help->isVisible());
}

TEST_F(LayerMenuUITest, TheTutorialStartsOverTheMenuWhileItIsDue) {
  eng::Node* guide = nullptr;
  MenuScreens::guideLayer() = screen("guide", &guide);
  // The guide is made while the menu is being built, so both its factory and this flag have to be
  // set before openMenu.
  global()->needGuide = true;
  openMenu();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getParent(), bars_);
  EXPECT_EQ(guide->getLocalZOrder(), 100);
}

}  // namespace
