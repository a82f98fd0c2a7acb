/*
 * Shows the reconnect scene and remembers which one is open. createPop registers a finished pop-up
 * in gCurrent, and either the button press or the destructor clears it, so current() never returns
 * a destroyed one.
 */
#include "ui/LayerPop.h"

#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Sprite.h"
#include "net/SocketClient.h"

namespace {

// Does not own the pop-up; it only points at the one created last.
LayerPop* gCurrent = nullptr;

}  // namespace

LayerPop* LayerPop::createPop() {
  auto* pop = new LayerPop();
  if (!pop->initUI()) {
    delete pop;
    return nullptr;
  }
  pop->autorelease();
  gCurrent = pop;
  return pop;
}

LayerPop::~LayerPop() {
  // Compared first, because a newer pop-up, or one that outlives a failed creation, may be
  // registered instead.
  if (gCurrent == this) gCurrent = nullptr;
}

LayerPop* LayerPop::current() { return gCurrent; }

bool LayerPop::initUI() {
  if (!Scene::init()) return false;
  eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("dsads22222.png");
  if (!background) return false;
  background->setPosition(540, 960);
  addChild(background, 99);

  auto* swallow = eng::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      swallow, this);

  button_ =
      eng::ui::Button::create("yxqda.png", "yxqdl.png", "", eng::ui::Widget::TextureResType::PLIST);
  if (!button_) return false;
  // Centred, a fifth of the way up the 1920-high design (384), and one level above the
  // background's 99.
  button_->setPosition(eng::Vec2(540, 384));
  button_->addClickEventListener([this](eng::Ref*) { onConfirm(); });
  addChild(button_, 100);
  return true;
}

void LayerPop::onConfirm() {
  // Disabled first, so a second tap cannot pop another scene.
  button_->setEnabled(false);
  // From here current() is null although the scene is still up, so code that resendUnsent sets off
  // sees no open pop-up.
  if (gCurrent == this) gCurrent = nullptr;
  SocketClient::getInstance()->resendUnsent();
  eng::Director::getInstance()->popScene();
}
