#include "DevLoginBox.h"

#include <utility>

#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SpriteFrame.h"
#include "eng/ui/Button.h"
#include "eng/ui/EditBox.h"

namespace host {
namespace {

constexpr float kWidth = 760, kHeight = 480;
constexpr int kMaxAccountLength = 32;

// The frames the box uses, loading the atlas that holds them when they are not in yet.
bool haveFrames() {
  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
  auto present = [&] {
    return cache.getSpriteFrameByName(DevLoginBox::kFieldFrame) &&
           cache.getSpriteFrameByName(DevLoginBox::kButtonFrame);
  };
  if (present()) return true;
  if (!cache.isSpriteFramesWithFileLoaded(DevLoginBox::kAtlas)) {
    cache.addSpriteFramesWithFile(DevLoginBox::kAtlas);
  }
  return present();
}

}  // namespace

DevLoginBox* DevLoginBox::create(Submit onSubmit) {
  auto* box = new DevLoginBox();
  if (box->initBox(std::move(onSubmit))) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool DevLoginBox::initBox(Submit onSubmit) {
  if (!Node::init()) return false;
  if (!haveFrames()) {
    eng::log("dev login box: the frames %s and %s are not there", kFieldFrame, kButtonFrame);
    return false;
  }
  using eng::ui::Widget;
  eng::Label* title = eng::Label::createWithTTF("Dev login: account name", kFont, 40);
  message_ = eng::Label::createWithTTF("", kFont, 30, kWidth - 40, eng::TextHAlignment::CENTER);
  field_ = eng::ui::EditBox::create(eng::Size(600, 81), kFieldFrame, Widget::TextureResType::PLIST);
  eng::ui::Button* button =
      eng::ui::Button::create(kButtonFrame, "", "", Widget::TextureResType::PLIST);
  if (!title || !message_ || !field_ || !button) {
    eng::log("dev login box: its widgets cannot be made");
    return false;
  }
  submit_ = std::move(onSubmit);
  setName("DevLoginBox");
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  setContentSize(win);
  addChild(eng::LayerColor::create(eng::Color4B{0, 0, 0, 140}, win.width, win.height));
  // The panel's children are asked for a touch first; what they leave stops here, and the
  // keyboard, which a tap beside the field takes away, goes back to the field.
  auto* swallow = eng::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  swallow->onTouchEnded = [this](eng::Touch*, eng::Event*) { focusField(); };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      swallow, this);

  eng::Node* panel = eng::LayerColor::create(eng::Color4B{46, 54, 72, 255}, kWidth, kHeight);
  panel->setName("DevLoginPanel");
  panel->setPosition((win.width - kWidth) / 2, (win.height - kHeight) / 2);
  addChild(panel, 1);

  title->setPosition(kWidth / 2, 420);
  panel->addChild(title, 1);

  field_->setName("DevLoginAccount");
  field_->setPosition(kWidth / 2, 310);
  field_->setFont(kFont, 36);
  field_->setFontColor(eng::Color3B::WHITE);  // the field picture is dark
  field_->setPlaceHolder("letters, digits, _ or -");
  field_->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
  field_->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
  field_->setMaxLength(kMaxAccountLength);
  field_->setDelegate(this);
  panel->addChild(field_, 1);

  button->setName("DevLoginButton");
  button->setPosition(kWidth / 2, 170);
  button->setScale(0.6f);
  // The button picture says 登录 (log in) itself.
  button->setPressedActionEnabled(true);
  button->addClickEventListener([this](eng::Ref*) { submit(); });
  panel->addChild(button, 1);

  message_->setName("DevLoginMessage");
  message_->setTextColor(eng::Color4B{240, 90, 90, 255});
  message_->setPosition(kWidth / 2, 60);
  panel->addChild(message_, 1);
  return true;
}

void DevLoginBox::submit() {
  if (!submit_) return;
  std::string why;
  // The submit function may remove the box; keep it alive until this returns.
  eng::RefPtr<DevLoginBox> self(this);
  if (!submit_(field_->getText(), &why)) message_->setString(why);
}

void DevLoginBox::editBoxReturn(eng::ui::EditBox*) { submit(); }

void DevLoginBox::focusField() {
  if (isRunning() && !field_->isEditing()) field_->openKeyboard();
}

bool DevLoginBox::hasKeyboard() const { return field_->isEditing(); }

DevLoginBox::~DevLoginBox() {
  // The field goes after this part of the box; it must not call back into it.
  if (field_) field_->setDelegate(nullptr);
}

}  // namespace host
