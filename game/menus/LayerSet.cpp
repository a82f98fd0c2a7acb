/*
 * Builds the settings screen and carries out its switches, gift-code redemption, logout and
 * closing. The sound switches are four menu items in two pairs; a tap changes MySound, and
 * showSwitches then redraws both pairs from it, so the layer holds no sound state of its own. The
 * gift code travels from the edit box to giftCode_, then through SocketClient, and its result is
 * read from isSuccess once the waiting layer reports an answer. Closing plays a short scale
 * animation that ends with the layer removing itself.
 */
#include "menus/LayerSet.h"

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "platform/CUCGameSDK.h"

namespace {

// Out of 255, so the black backing covers the menu at about half strength.
constexpr uint8_t kBackingAlpha = 125;
constexpr float kButtonScale = 0.8f;
// The effects switches sit this far under the music switches.
constexpr float kEffectsBelow = 150;
constexpr int kWaitingZ = 200;
// Text-table entries of a redeemed code, where its reward went, and a refused code.
constexpr size_t kRedeemedText = 59;
constexpr size_t kRefusedText = 60;
constexpr size_t kRewardMailedText = 61;
// The second text of a redeemed code follows when the first has floated away.
constexpr float kSecondTextDelay = 1.0f;
// Length of each of the two scale steps, so closing takes about 0.2 seconds in all.
constexpr float kCloseStepSeconds = 0.1f;

}  // namespace

LayerSet::~LayerSet() {
  // The box holds a pointer to this layer as its delegate, so it is cleared before the layer goes.
  // It is null when init stopped before the box was built.
  if (codeBox_) codeBox_->setDelegate(nullptr);
}

LayerSet* LayerSet::create() { return eng::createAutoreleased<LayerSet>(); }

bool LayerSet::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  // Closing shrinks the screen about its centre.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));

  backing_ = eng::LayerColor::create(eng::Color4B{0, 0, 0, kBackingAlpha}, visibleSize_.width,
                                     visibleSize_.height);
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("groundset.png");
  if (!backing_ || !ground) return false;
  addChild(backing_);
  ground->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  addChild(ground);
  // Runs after the backing and the ground are added, because children of equal z draw in the order
  // they were added and the controls must lie on top.
  if (!initButtons()) return false;

  // Nothing under the settings can be touched.
  auto* swallow = eng::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      swallow, this);
  return true;
}

bool LayerSet::initButtons() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  closeButton_ = addButton("fclose1.png", "fclose2.png", eng::Vec2(0.895f * w, 0.825f * h),
                           &LayerSet::closeReleased);
  logoutButton_ =
      addButton("dengchu.png", "", eng::Vec2(0.5f * w, 0.4f * h), &LayerSet::logoutReleased);
  redeemButton_ =
      addButton("lingqu.png", "", eng::Vec2(0.75f * w, 0.51f * h), &LayerSet::redeemReleased);
  if (!closeButton_ || !logoutButton_ || !redeemButton_) return false;
  // The close button is left out: it has its own pressed picture, while these two have none and
  // show a press by the pressed action instead.
  for (eng::ui::Button* b : {logoutButton_, redeemButton_}) {
    b->setScale(kButtonScale);
    b->setPressedActionEnabled(true);
  }
  if (!initSoundItems()) return false;

  codeBox_ = eng::ui::EditBox::create(eng::Size(410, 81), "zhjgt.png",
                                      eng::ui::Widget::TextureResType::PLIST);
  if (!codeBox_) return false;
  codeBox_->setPosition(450, 0.505f * h);
  codeBox_->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
  codeBox_->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
  codeBox_->setMaxLength(kMaxCodeCharacters);
  codeBox_->setScale(1.2f, 0.95f);
  // The screen's picture draws the field; the box shows only the text.
  codeBox_->setOpacity(0);
  codeBox_->setDelegate(this);
  addChild(codeBox_);
  return true;
}

// Wraps a member function as the release handler and adds the button to this layer. It returns
// null when the button could not be built, which initButtons checks for all three together after
// creating them.
eng::ui::Button* LayerSet::addButton(const std::string& normal, const std::string& pressed,
                                     const eng::Vec2& position, void (LayerSet::*released)()) {
  eng::ui::Button* button =
      MenuKit::button(normal, pressed, position, [this, released] { (this->*released)(); });
  if (button) addChild(button);
  return button;
}

// Creates both items of each pair at once and leaves the choice between them to showSwitches. The
// items must all exist before that call, since it uses the four pointers without testing them.
bool LayerSet::initSoundItems() {
  auto item = [](void (LayerSet::*tapped)(), LayerSet* self, const char* frame) {
    return eng::MenuItemImage::createWithSpriteFrameNames(
        frame, "", "", [self, tapped](eng::Ref*) { (self->*tapped)(); });
  };
  musicOn_ = item(&LayerSet::musicOnTapped, this, "sfxopen.png");
  musicOff_ = item(&LayerSet::musicOffTapped, this, "sfxclose.png");
  effectsOn_ = item(&LayerSet::effectsOnTapped, this, "sfxopen.png");
  effectsOff_ = item(&LayerSet::effectsOffTapped, this, "sfxclose.png");
  if (!musicOn_ || !musicOff_ || !effectsOn_ || !effectsOff_) return false;

  const eng::Vec2 on(0.56f * visibleSize_.width, 0.685f * visibleSize_.height);
  // The off item sits 1.05 item widths to the right of the on item: for a picture 100 wide, 105
  // further right at the same height.
  const eng::Vec2 off(on.x + 1.05f * musicOn_->getContentSize().width, on.y);
  musicOn_->setPosition(on);
  musicOff_->setPosition(off);
  effectsOn_->setPosition(on.x, on.y - kEffectsBelow);
  effectsOff_->setPosition(off.x, on.y - kEffectsBelow);
  eng::Menu* menu = eng::Menu::create(musicOn_, musicOff_, effectsOn_, effectsOff_, nullptr);
  if (!menu) return false;
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  showSwitches();
  return true;
}

// Exactly one item of each pair is visible afterwards. It runs once while the screen is built and
// again after each switch tap, so a new way of changing the sound settings here must call it too.
void LayerSet::showSwitches() {
  const MySound* sound = MySound::getInstance();
  musicOn_->setVisible(sound->enableBGM);
  musicOff_->setVisible(!sound->enableBGM);
  effectsOn_->setVisible(sound->enableEffect);
  effectsOff_->setVisible(!sound->enableEffect);
}

// Handles a tap on the item shown while music is on, so it turns music off. The other three
// handlers are named the same way, after the state being left.
void LayerSet::musicOnTapped() {
  MySound* sound = MySound::getInstance();
  // Stopped while still allowed: a stop with music off does nothing.
  sound->stopBGM();
  sound->setEnableBGM(false);
  showSwitches();
}

// The reverse order of musicOnTapped: music is enabled first and the menu track requested
// afterwards.
void LayerSet::musicOffTapped() {
  MySound* sound = MySound::getInstance();
  sound->setEnableBGM(true);
  sound->playBGM("audio/backmain.mp3");
  showSwitches();
}

void LayerSet::effectsOnTapped() {
  MySound::getInstance()->setEnableEffect(false);
  showSwitches();
}

void LayerSet::effectsOffTapped() {
  MySound::getInstance()->setEnableEffect(true);
  showSwitches();
}

// The sender is ignored because this layer is the delegate of a single box.
void LayerSet::editBoxTextChanged(eng::ui::EditBox* /*editBox*/, const std::string& text) {
  giftCode_ = text;
}

void LayerSet::logoutReleased() { UCGameSDK::CUCGameSDK::logout(); }

// An empty code sends nothing and shows no message. Otherwise the request goes out first and the
// waiting layer follows, with codeAnswered as its continuation.
void LayerSet::redeemReleased() {
  if (giftCode_.empty()) return;
  SocketClient::getInstance()->CDKEY(giftCode_);
  MenuKit::waitThen(this, kWaitingZ, [this] { codeAnswered(); });
}

// May run after the settings have been closed: waitThen holds a reference to this layer until
// then, so its members can still be used. A refused code shows one text, a redeemed code two in
// turn.
void LayerSet::codeAnswered() {
  if (!SocketClient::getInstance()->isSuccess) {
    MenuKit::popUp(MenuKit::text(kRefusedText));
    return;
  }
  MenuKit::popUp(MenuKit::text(kRedeemedText));
  // On the scene, which stays when the settings close meanwhile.
  eng::Scene* scene = MenuKit::sceneOf(this);
  // sceneOf falls back to the running scene when this layer has already left its own, so null here
  // means there is no scene at all.
  if (!scene) return;
  // The delayed callback captures nothing, so it does not depend on this layer still existing a
  // second later.
  scene->runAction(eng::Sequence::create(
      eng::DelayTime::create(kSecondTextDelay),
      eng::CallFunc::create([] { MenuKit::popUp(MenuKit::text(kRewardMailedText)); }), nullptr));
}

void LayerSet::closeReleased() {
  MySound::getInstance()->playEffect("audio/treasure.mp3");
  // The layer stays up during the closing animation, and a second press would start that animation
  // again.
  closeButton_->setEnabled(false);
  // The backing goes before the scaling starts; as a child it would otherwise grow and shrink with
  // the layer and bare the screen's edges. The pointer is cleared because the parent's reference
  // is gone.
  if (backing_) backing_->removeFromParent();
  backing_ = nullptr;
  runAction(eng::Sequence::create(eng::ScaleTo::create(kCloseStepSeconds, 1.1f),
                                  eng::ScaleTo::create(kCloseStepSeconds, 0.7f),
                                  eng::RemoveSelf::create(), nullptr));
}
