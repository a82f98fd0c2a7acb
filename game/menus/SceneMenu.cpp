/*
 * Opens the menu: constructing the scene already ends battle mode, then init adds factory-made
 * bars or fails.
 */
#include "menus/SceneMenu.h"

#include <cstdlib>

#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "ui/ScreenFactories.h"

namespace {

constexpr int kMenuBarsZ = 10;

}  // namespace

SceneMenu::SceneMenu() {
  srand48(static_cast<long>(eng::Clock::now()));
  GameGlobal::getInstance()->inBattle = 0;
}

SceneMenu* SceneMenu::createMenu() { return eng::createAutoreleased<SceneMenu>(); }

bool SceneMenu::init() {
  if (!Scene::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  eng::Node* bars = ScreenFactories::make(ScreenFactories::menuBars(), "LayerMenuUI");
  if (!bars) return false;
  // MailDotOnMenu looks the bars up by the literal 38, so the tag must keep that value.
  addChild(bars, kMenuBarsZ, kMenuBarsTag);
  return true;
}
