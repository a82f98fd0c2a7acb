/*
 * Builds a one-scene demo of the engine with labels, running actions, a button with sound, a
 * scrolling list and particles. Launching sets the resolution, default font and sprite frames
 * first, because the nodes created afterwards draw on them, and hands the scene to the director
 * once it is filled. Several nodes get names, by which the automation selectors can find them. The
 * background and foreground handlers stop and restart animation and audio as a pair.
 */
#include "DemoApp.h"

#include <string>

#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/ui/Button.h"
#include "eng/ui/ScrollView.h"

namespace host {
namespace {

constexpr const char* kFont = "fonts/TYCYJ.ttf";

// The view needs its content size beforehand, since the inner width is taken from it. Twelve rows
// of 120 make an inner height of 1440, more than the 700 the list is given, so there is something
// to scroll.
void addRows(eng::ui::ScrollView* view) {
  const float rowHeight = 120;
  const int rows = 12;
  view->setInnerContainerSize(eng::Size(view->getContentSize().width, rowHeight * rows));
  for (int i = 0; i < rows; ++i) {
    // Red runs from 40 to 172 over the twelve rows, within a uint8_t; many more rows would wrap
    // it. The row is 110 high in a slot of 120, which leaves a gap of 10.
    eng::LayerColor* row = eng::LayerColor::create(
        eng::Color4B{static_cast<uint8_t>(40 + i * 12), 70, 110, 255}, 600, rowHeight - 10);
    // The y axis points up, so the index is reversed: row 0 sits at 1320 and row 11 at 0, and the
    // list reads downwards.
    row->setPosition(0, rowHeight * (rows - 1 - i));
    view->addChild(row);
    eng::Label* text = eng::Label::createWithTTF("第 " + std::to_string(i + 1) + " 行", kFont, 40);
    if (text) {
      text->setPosition(300, (rowHeight - 10) / 2);
      row->addChild(text);
    }
  }
  view->jumpToTop();
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
  eng::Director* director = eng::Director::getInstance();
  director->setAnimationInterval(1.0 / 60);
  director->setDesignResolutionSize(1080, 1920, eng::ResolutionPolicy::SHOW_ALL);
  eng::ui::Widget::setDefaultFont(kFont);
  eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Item/layermain.plist");

  eng::Scene* scene = eng::Scene::create();
  scene->setName("demo");
  scene->addChild(eng::LayerColor::create(eng::Color4B{24, 40, 64, 255}));

  // Nodes built from asset files are tested for null, so one that cannot be created is left out
  // and the rest of the scene still appears.
  if (eng::Label* title = eng::Label::createWithTTF("Korvel 引擎演示", kFont, 72)) {
    title->setPosition(540, 1780);
    title->setName("title");
    scene->addChild(title);
  }
  // Declared outside the if because the button's listener captures it, null or not.
  eng::Label* count = eng::Label::createWithBMFont("numbers/num_yellow.fnt", "0");
  if (count) {
    count->setPosition(540, 1640);
    count->setName("count");
    scene->addChild(count);
  }

  if (eng::Sprite* spinner = eng::Sprite::createWithSpriteFrameName("HelloWorld.png")) {
    spinner->setPosition(200, 1450);
    spinner->setName("spinner");
    // A full turn every 6 seconds, 60 degrees a second, without end.
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(6, -360)));
    scene->addChild(spinner);
  }
  if (eng::Sprite* gold = eng::Sprite::createWithSpriteFrameName("icon_gold.png")) {
    gold->setPosition(880, 1450);
    // Up 60 and down 60 again, so the repeats do not drift. The nullptr ends the argument list of
    // Sequence::create.
    gold->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1, eng::Vec2(0, 60)),
                              eng::MoveBy::create(1, eng::Vec2(0, -60)), nullptr)));
    scene->addChild(gold);
  }

  eng::ui::Button* button = eng::ui::Button::create("anniu_zhuye1.png", "anniu_zhuye2.png", "",
                                                    eng::ui::Widget::TextureResType::PLIST);
  if (button) {
    button->setPosition(eng::Vec2(540, 1420));
    button->setName("tap-me");
    button->setTitleText("点我");
    button->setPressedActionEnabled(true);
    button->addClickEventListener([count](eng::Ref*) {
      // Static, so the count lasts as long as the process. It goes up only when the label exists:
      // the first tap shows 1.
      static int taps = 0;
      if (count) count->setString(std::to_string(++taps));
      eng::AudioEngine::getInstance()->play("audio/slate_down.mp3");
    });
    scene->addChild(button);
  }

  eng::ui::ScrollView* list = eng::ui::ScrollView::create();
  list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
  list->setContentSize(eng::Size(600, 700));
  list->setPosition(eng::Vec2(240, 420));
  list->setName("list");
  // Comes after setContentSize because addRows reads the width, here 600.
  addRows(list);
  scene->addChild(list);

  if (eng::ParticleSystem* fire = eng::ParticleSystem::create("effect/fire/effect_fire.plist")) {
    fire->setPosition(540, 250);
    scene->addChild(fire);
  }
  director->runWithScene(scene);
  return true;
}

// Stops both the frames and the sounds; applicationWillEnterForeground must undo each, so a change
// to one belongs in the other as well.
void DemoApp::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  eng::AudioEngine::getInstance()->pauseAll();
}

void DemoApp::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  eng::AudioEngine::getInstance()->resumeAll();
}

}  // namespace host
