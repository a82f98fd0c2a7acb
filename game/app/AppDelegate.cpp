/*
 * Starts the game and pauses or resumes it with the app. Launching configures the director and the
 * default font, then runs the preloading scene. Going to the background stops animation and music,
 * and returning restarts both.
 */
#include "app/AppDelegate.h"

#include "app/GameConstants.h"
#include "app/MySound.h"
#include "app/ScenePreLoading.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ui/Widget.h"

bool AppDelegate::applicationDidFinishLaunching() {
  // The host opens the window (titled "Korvel") before launching the app.
  eng::Director* director = eng::Director::getInstance();
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);
  director->setDesignResolutionSize(game::kDesignWidth, game::kDesignHeight,
                                    eng::ResolutionPolicy::SHOW_ALL);
  eng::ui::Widget::setDefaultFont(game::kFontTTF);

  // Created only after the resolution and the font are set, so that building the scene can rely on
  // them.
  ScenePreLoading* first = ScenePreLoading::createLoading();
  if (!first) {
    eng::log("the preloading scene could not be built");
    return false;
  }
  director->runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  MySound::getInstance()->PauseBGM();
}

void AppDelegate::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  MySound::getInstance()->ResumeBGM();
}
