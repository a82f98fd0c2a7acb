/*
 * Puts a payment panel over the game and reports one yes-or-no choice through a callback. create
 * runs initBox, which makes the title, price and two buttons first and gives up if one is missing,
 * then stacks a dimming layer, a touch listener and the panel. Both buttons end in answer, which
 * takes the callback out, removes the box and only then calls it.
 */
#include "DevPayBox.h"

#include <utility>

#include "DevLoginBox.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SpriteFrame.h"
#include "eng/ui/Button.h"

namespace host {
namespace {

constexpr float kWidth = 760, kHeight = 520;

}  // namespace

DevPayBox* DevPayBox::create(const std::string& amount, Answer answer) {
  auto* box = new DevPayBox();
  if (box->initBox(amount, std::move(answer))) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool DevPayBox::initBox(const std::string& amount, Answer answer) {
  if (!Node::init()) return false;
  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
  if (!cache.isSpriteFramesWithFileLoaded(DevLoginBox::kAtlas)) {
    cache.addSpriteFramesWithFile(DevLoginBox::kAtlas);
  }
  using eng::ui::Widget;
  eng::Label* title = eng::Label::createWithTTF("开发支付平台", DevLoginBox::kFont, 44);
  eng::Label* price = eng::Label::createWithTTF("支付 ¥" + amount, DevLoginBox::kFont, 60);
  eng::ui::Button* pay = eng::ui::Button::create(kPayFrame, "", "", Widget::TextureResType::PLIST);
  eng::ui::Button* cancel =
      eng::ui::Button::create(kCancelFrame, "", "", Widget::TextureResType::PLIST);
  // Checked before the callback is stored or a child is added, so a failed box has nothing to undo
  // and create can simply delete it.
  if (!title || !price || !pay || !cancel) {
    eng::log("dev pay screen: its pictures or font cannot be found");
    return false;
  }
  answer_ = std::move(answer);
  setName("DevPayBox");
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  setContentSize(win);
  addChild(eng::LayerColor::create(eng::Color4B{0, 0, 0, 160}, win.width, win.height));
  auto* swallow = eng::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Returning true claims the touch, and swallowing then keeps it from listeners asked later. The
  // buttons lie above this node, so they are asked first.
  swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      swallow, this);

  eng::Node* panel = eng::LayerColor::create(eng::Color4B{238, 238, 232, 255}, kWidth, kHeight);
  panel->setName("DevPayPanel");
  // Centres the panel: a window 1280 wide leaves (1280 - 760) / 2 = 260 on either side.
  panel->setPosition((win.width - kWidth) / 2, (win.height - kHeight) / 2);
  addChild(panel, 1);
  title->setTextColor(eng::Color4B{90, 90, 90, 255});
  title->setPosition(kWidth / 2, 450);
  panel->addChild(title, 1);
  price->setName("DevPayAmount");
  price->setTextColor(eng::Color4B{200, 60, 40, 255});
  price->setPosition(kWidth / 2, 320);
  panel->addChild(price, 1);

  pay->setName("DevPayConfirm");
  pay->setPosition(kWidth / 2 - 180, 130);
  // The parameter named answer hides the method of the same name here, so this-> is needed.
  pay->addClickEventListener([this](eng::Ref*) { this->answer(true); });
  panel->addChild(pay, 1);
  cancel->setName("DevPayCancel");
  cancel->setPosition(kWidth / 2 + 180, 130);
  cancel->addClickEventListener([this](eng::Ref*) { this->answer(false); });
  panel->addChild(cancel, 1);
  return true;
}

void DevPayBox::answer(bool pay) {
  if (!answer_) return;
  // Emptying the member before anything else makes a second click stop at the check above. The
  // local copy also outlives the removal below.
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  // Leaving the parent may drop the last other reference; this one keeps the box alive until the
  // callback has returned.
  eng::RefPtr<DevPayBox> self(this);
  removeFromParent();
  answer(pay);
}

}  // namespace host
