/*
 * Builds the result screen of a finished battle and leads from it to a new menu. createOver hands
 * out an autoreleased layer after initOver has built the whole screen; a failure on the way gives
 * null. Banners, labels and button appear one after another through popIn. The confirm button ends
 * in callBackButton, which sends the last requests, puts a waiting layer on the running scene and
 * then takes this layer away, so the change of scene hangs on the waiting layer's callback.
 */
#include "battle/LayerOver.h"

#include <utility>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"
#include "eng/Sprite.h"
#include "menus/SceneMenu.h"
#include "net/SocketClient.h"
#include "ui/LayerLoad.h"

namespace {

constexpr int kLoadZ = 20;
constexpr float kLabelScale = 0.75f;

}  // namespace

LayerOver* LayerOver::createOver(DataOver data) {
  auto* layer = new LayerOver();
  // The layer is not in the autorelease pool yet, so a failed build is deleted directly.
  if (!layer->initOver(std::move(data))) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Scales to 1.1 in 0.1 seconds and settles at 1 in another 0.05. The end value is absolute, so a
// node meant to rest at another scale would lose it. With the delays used here (0, 0.2 and 0.4)
// the button stands still after about 0.55 seconds.
void LayerOver::popIn(eng::Node* node, float delay) {
  node->setScale(0);
  node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                        eng::ScaleTo::create(0.1f, 1.1f),
                                        eng::ScaleTo::create(0.05f, 1), nullptr));
}

bool LayerOver::initOver(DataOver data) {
  if (!Layer::init()) return false;
  MySound::getInstance()->stopBGM();
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  const float w = visible.width;
  const float h = visible.height;
  // The outcome is part of the file names: "win" loads frameup_win.png, framedown_win.png and
  // audio/game_win.mp3.
  const std::string result = data.getResult();

  eng::Sprite* upper = eng::Sprite::create("frameup_" + result + ".png");
  eng::Sprite* lower = eng::Sprite::create("framedown_" + result + ".png");
  eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, 120));
  if (!upper || !lower || !dim) {
    eng::log("LayerOver: no banners for the result \"%s\"", result.c_str());
    return false;
  }
  addChild(dim);
  upper->setPosition(0.5f * w, 0.58f * h);
  addChild(upper);
  popIn(upper, 0);
  if (result == "win") {
    // A child of the upper banner, so it grows with it, and at order -1 it is drawn behind it.
    // Without the picture the screen still opens.
    if (eng::Sprite* light = eng::Sprite::create("game_light.png")) {
      const eng::Size size = upper->getContentSize();
      light->setPosition(0.5f * size.width, 0.66f * size.height);
      light->setName("gameLight");
      upper->addChild(light, -1);
      light->runAction(eng::RepeatForever::create(eng::RotateBy::create(12, 360)));
    }
  }
  lower->setPosition(0.5f * w, 0.33f * h);
  addChild(lower);
  popIn(lower, 0.2f);
  MySound::getInstance()->playEffect("audio/game_" + result + ".mp3");

  const eng::Size lowerSize = lower->getContentSize();
  struct Line {
    eng::Label** label;
    int value;
    float y;
  };
  // Each row pairs a label member with its number and its height as a fraction of the lower
  // banner. The labels are the banner's children, so they pop in with it.
  for (const Line& line :
       {Line{&cupsLabel, data.getCups(), 0.8f}, Line{&goldLabel, data.getGolds(), 0.52f},
        Line{&expLabel, data.getExp(), 0.25f}}) {
    *line.label = eng::Label::createWithBMFont(game::kFontNumWhite, std::to_string(line.value));
    if (!*line.label) return false;
    (*line.label)->setScale(kLabelScale);
    (*line.label)->setPosition(0.7f * lowerSize.width, line.y * lowerSize.height);
    lower->addChild(*line.label);
  }

  if (result == "win") {
    // The mark follows the global record: 0 gave up, 2 ran out of time, others none.
    const int endType = GameGlobal::getInstance()->battleResult.getEndType();
    // For other end types the mark is an empty sprite: the node "resultMark" exists but draws
    // nothing.
    eng::Sprite* mark = endType == 0   ? eng::Sprite::create("renshu.png")
                        : endType == 2 ? eng::Sprite::create("chaoshi.png")
                                       : eng::Sprite::create();
    if (mark) {
      mark->setPosition(0.5f * w, 0.8f * h);
      mark->setName("resultMark");
      addChild(mark);
    }
  }

  eng::MenuItemImage* confirm = eng::MenuItemImage::createWithSpriteFrameNames(
      "yxqda.png", "yxqdl.png", "", [this](eng::Ref*) { callBackButton(); });
  eng::Menu* menu = confirm ? eng::Menu::create(confirm, nullptr) : nullptr;
  if (!menu) return false;
  confirm->setName("confirmButton");
  confirm->setPosition(0.5f * w, 0.15f * h);
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  popIn(confirm, 0.4f);

  auto* listener = eng::EventListenerTouchOneByOne::create();
  // Returning true claims each touch that reaches this listener, and swallowing keeps it from the
  // battle's listeners below.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
    touchBegan = true;
    return true;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
  return true;
}

void LayerOver::callBackButton() {
  MySound::getInstance()->stopBGM();
  SocketClient* client = SocketClient::getInstance();
  if (GameGlobal::getInstance()->isBotBattle) client->BotCardPacket();
  // Cleared before the request goes out, so a flag raised during the battle does not pass for its
  // answer.
  client->hasResponse = false;
  client->getTreasure();
  if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) {
    if (LayerLoad* load = LayerLoad::createLoad(LayerLoad::kWaiting)) {
      // Captures nothing of this layer, which is already off the scene when the answer comes.
      load->onResponse = [] {
        if (SceneMenu* menu = SceneMenu::createMenu()) {
          eng::Director::getInstance()->replaceScene(menu);
        }
      };
      scene->addChild(load, kLoadZ);
    }
  }
  // Last: the layer may be gone once it is off the scene.
  removeFromParent();
}
