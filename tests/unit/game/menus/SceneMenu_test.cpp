// The menu scene: the menu bars where other screens look for them, the battle marked over,
// and the game's rolls seeded from the clock.
#include "menus/SceneMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AppScreenFixture.h"
#include "eng/Clock.h"

namespace {

// Each test installs its own menu bar factory in ScreenFactories, builds the scene through
// SceneMenu::createMenu, then checks the scene's child, the global battle flag, the random
// generator or the log. The clock is process-wide state that one test pins, so TearDown releases
// it before the base fixture takes the rest down.
class SceneMenuTest : public AppScreenFixture {
 protected:
  void TearDown() override {
    eng::Clock::reset();
    AppScreenFixture::TearDown();
  }
};

TEST_F(SceneMenuTest, CarriesTheMenuBarsAtTag38AndEndsTheBattle) {
  eng::Layer* bars = nullptr;
  ScreenFactories::menuBars() = [&bars] { return bars = eng::Layer::create(); };
  global()->inBattle = 1;
  SceneMenu* menu = SceneMenu::createMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(global()->inBattle, 0);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(menu->getChildByTag(SceneMenu::kMenuBarsTag), bars);
  EXPECT_EQ(bars->getTag(), 38);
  EXPECT_EQ(bars->getLocalZOrder(), 10);
}

TEST_F(SceneMenuTest, SeedsTheRollsWithTheClock) {
  ScreenFactories::menuBars() = [] { return eng::Layer::create(); };
  eng::Clock::set(1700000000);
  // Starts the generator from a different seed, so the two draws below agree only if createMenu
  // reseeds it from the clock.
  srand48(1);
  ASSERT_NE(SceneMenu::createMenu(), nullptr);
  const long first = lrand48();
  srand48(1700000000);
  EXPECT_EQ(first, lrand48());
}

TEST_F(SceneMenuTest, NoMenuWithoutItsBars) {
  EXPECT_EQ(SceneMenu::createMenu(), nullptr);
  EXPECT_TRUE(logHas("LayerMenuUI is not part of this build"));
  ScreenFactories::menuBars() = [] { return static_cast<eng::Node*>(nullptr); };
  EXPECT_EQ(SceneMenu::createMenu(), nullptr);
  EXPECT_TRUE(logHas("LayerMenuUI could not be built"));
}

}  // namespace
