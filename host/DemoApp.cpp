#include "DemoApp.h"

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"

namespace host {

bool DemoApp::applicationDidFinishLaunching() {
  eng::Director* director = eng::Director::getInstance();
  director->setAnimationInterval(1.0 / 60);
  director->setDesignResolutionSize(1080, 1920, eng::ResolutionPolicy::SHOW_ALL);
  eng::Scene* scene = eng::Scene::create();
  scene->setName("demo");
  scene->addChild(eng::LayerColor::create(eng::Color4B{24, 40, 64, 255}));
  eng::LayerColor* card = eng::LayerColor::create(eng::Color4B{200, 160, 60, 255}, 360, 480);
  card->setPosition(360, 720);
  card->setName("card");
  scene->addChild(card);
  director->runWithScene(scene);
  return true;
}

void DemoApp::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  eng::log("entered the background");
}

void DemoApp::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  eng::log("back in the foreground");
}

}  // namespace host
