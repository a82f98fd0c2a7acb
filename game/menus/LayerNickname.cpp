/*
 * Lets a new player enter a name, checks it locally and sends it to the server. The edit box
 * reports its text through the delegate call, which stores it in nickname; confirm reads that
 * copy, not the box. After the wait, nameAnswered either replaces the scene with the menu or shows
 * a short notice and leaves this layer ready for another try.
 */
#include "menus/LayerNickname.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"
#include "menus/MenuKit.h"
#include "menus/SceneMenu.h"
#include "net/SocketClient.h"

namespace {

constexpr int kWaitingZ = 10;
constexpr int kTakenZ = 90;
constexpr float kTakenSeconds = 2;
constexpr float kTakenFontSize = 30;
// Text-table entry of a name with a filtered word in it.
constexpr size_t kFilteredText = 58;

}  // namespace

LayerNickname::~LayerNickname() {
  // The box holds this layer as its delegate and, being a child, is released only after this body,
  // so the link is cut first. The pointer is null when init failed before the box was made.
  if (nameBox_) nameBox_->setDelegate(nullptr);
}

LayerNickname* LayerNickname::create() { return eng::createAutoreleased<LayerNickname>(); }

bool LayerNickname::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();

  nameBox_ = eng::ui::EditBox::create(eng::Size(410, 81), "zhjgt.png",
                                      eng::ui::Widget::TextureResType::PLIST);
  if (!nameBox_) return false;
  nameBox_->setPosition(545, 0.495f * visibleSize_.height);
  nameBox_->setPlaceHolder("名字");
  nameBox_->setPlaceholderFontColor(eng::Color3B::GREEN);
  nameBox_->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
  nameBox_->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
  // This limit counts characters, while confirm checks bytes, so a name can fit the box and still
  // be refused.
  nameBox_->setMaxLength(kMaxNameCharacters);
  nameBox_->setTag(kNameBoxTag);
  nameBox_->setName(kNameBoxName);
  nameBox_->setDelegate(this);
  addChild(nameBox_);

  eng::Sprite* warning = eng::Sprite::createWithSpriteFrameName("namewarning.png");
  if (!warning) return false;
  warning->setScale(2.0f);
  warning->setPosition(0.5f * visibleSize_.width, 0.45f * visibleSize_.height);
  addChild(warning);

  confirmButton_ = eng::MenuItemImage::createWithSpriteFrameNames("zca.png", "zcl.png", "",
                                                                  [this](eng::Ref*) { confirm(); });
  if (!confirmButton_) return false;
  confirmButton_->setPosition(0.5f * visibleSize_.width, 0.244f * visibleSize_.height);
  eng::Menu* menu = eng::Menu::create(confirmButton_, nullptr);
  if (!menu) return false;
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  return true;
}

void LayerNickname::editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) {
  if (editBox && editBox->getTag() == kNameBoxTag) nickname = text;
}

// An empty name is ignored without a message. A refused name stays in nickname, so the player can
// edit it and press again.
void LayerNickname::confirm() {
  if (nickname.empty()) return;
  if (GameGlobal::getInstance()->Filter(nickname) == 0) {
    MenuKit::popUp(MenuKit::text(kFilteredText));
    return;
  }
  // size() counts UTF-8 bytes: twelve Latin letters take 12 and pass, seven Chinese characters
  // take 21 and are refused.
  if (nickname.size() > kMaxNameBytes) {
    MenuKit::popUp("名字太长");
    return;
  }
  SocketClient::getInstance()->CommitNickName(nickname);
  // On the scene, so the wait outlives this layer if it has to.
  MenuKit::waitThen(this, kWaitingZ, [this] { nameAnswered(); });
}

void LayerNickname::nameAnswered() {
  eng::Director* director = eng::Director::getInstance();
  if (SocketClient::getInstance()->isSuccess) {
    if (SceneMenu* menu = SceneMenu::createMenu()) {
      director->replaceScene(menu);
    } else {
      eng::log("the menu scene could not be built; staying on the nickname layer");
    }
    // Also reached when the menu could not be built: the name was accepted, so the duplicate
    // notice must not appear.
    return;
  }
  eng::Scene* scene = director->getRunningScene();
  eng::Label* taken = eng::Label::createWithTTF("昵称重复", game::kFontTTF, kTakenFontSize);
  if (!scene || !taken) return;
  taken->setColor(eng::Color3B::RED);
  taken->setPosition(0.5f * visibleSize_.width, 0.53f * visibleSize_.height);
  // The notice hangs on the scene, not on this layer, and removes itself after two seconds, so no
  // pointer to it is kept.
  scene->addChild(taken, kTakenZ);
  taken->runAction(eng::Sequence::create(eng::DelayTime::create(kTakenSeconds),
                                         eng::RemoveSelf::create(), nullptr));
}
