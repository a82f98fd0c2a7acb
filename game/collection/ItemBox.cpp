/*
 * Draws one chest slot and takes it from a tap to the opened chest. A tap leads one of three ways
 * by the chest's state: it offers the unlock, fixes a diamond price while the countdown runs, or
 * opens a chest whose time is up. Both ways of opening send their request to the server first and
 * then meet in playOpening, whose finished animation goes through BoxCallFun to the card display.
 * The count runs in time_ and is written back to GameGlobal's chest list, so it outlives this
 * sprite. Changes to the surrounding area go through two static callbacks filled from outside.
 */
#include "collection/ItemBox.h"

#include <vector>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "collection/LayerShow.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/SpriteFrame.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

constexpr const char* kChestSound = "audio/treasure.mp3";
constexpr float kDiamondsPerMinute = 0.6f;
constexpr int kCostFontSize = 50;
constexpr const char* kCostLabelName = "cost";
constexpr float kTimerScale = 3;
constexpr float kTimerFontSize = 20;
// The opening: the animation over everything, a shield under it, the card display after.
constexpr int kEffectZ = 100;
// One below kEffectZ, so the shield lies over the rest of the scene but does not cover the
// animation.
constexpr int kOpeningShieldZ = 99;
constexpr int kOpeningShieldTag = 99;
constexpr const char* kEffectName = "effect";
const eng::Vec2 kEffectAt(540, 350);
constexpr int kWaitingZ = 30;
constexpr int kAreaShieldZ = 30;
constexpr int kShowZ = 10;
constexpr const char* kAlreadyUnlockingText = "有宝箱正在解锁中";
constexpr const char* kTooFewDiamondsText = "钻石不够";

// A transparent full-screen layer that takes and swallows every touch.
eng::Layer* touchShield() {
  eng::Layer* shield = eng::Layer::create();
  if (!shield) return nullptr;
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, shield);
  return shield;
}

// The anchor is the middle of the top edge, so a button hangs down from the position it is given.
// It starts hidden; a tap on the chest reveals it.
eng::MenuItemImage* slotButton(const std::string& frame, const std::string& name,
                               eng::MenuItem::Callback callback) {
  eng::MenuItemImage* button =
      eng::MenuItemImage::createWithSpriteFrameNames(frame, "", "", std::move(callback));
  if (!button) return nullptr;
  button->setName(name);
  button->setAnchorPoint(eng::Vec2(0.5f, 1));
  button->setVisible(false);
  return button;
}

void rebuildNow() {
  if (const std::function<void()>& rebuild = ItemBox::rebuildArea()) rebuild();
}

void rebuildAfterAnswer() {
  if (const std::function<void()>& rebuild = ItemBox::waitAndRebuildArea()) rebuild();
}

}  // namespace

// A static inside the function is built on the first call, so the callback can be filled at launch
// whatever the order in which other statics are set up. The caller gets a reference and assigns
// through it.
std::function<void()>& ItemBox::rebuildArea() {
  static std::function<void()> slot;
  return slot;
}

std::function<void()>& ItemBox::waitAndRebuildArea() {
  static std::function<void()> slot;
  return slot;
}

// Until autorelease the new object belongs to this function alone, which is why a failed initBox
// ends in a plain delete.
ItemBox* ItemBox::createBox(DataBox* box) {
  auto* item = new ItemBox();
  if (!item->initBox(box)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

int ItemBox::costFor(float secondsLeft) {
  return static_cast<int>(secondsLeft / 60 * kDiamondsPerMinute);
}

std::string ItemBox::animationName(int type) {
  switch (type) {
    case 1:
      return "tongbaoxiang";
    case 2:
      return "yinsebaoxiang";
    case 3:
      return "jinbaoxiang";
    default:
      return "";
  }
}

bool ItemBox::initBox(DataBox* box) {
  if (!box || box->getType() == 0) {
    eng::log("ItemBox: no chest in this slot");
    return false;
  }
  // The chest works on its own copy from here on, so the caller's pointer is not needed after this
  // call. The count in the shared list is kept in step by update.
  box_ = *box;
  time_ = box_.getTime();
  const std::string frame = "treasure_large_" + std::to_string(box_.getType()) + ".png";
  eng::SpriteFrame* picture = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
  if (!picture || !initWithSpriteFrame(picture)) {
    eng::log("ItemBox: no picture %s", frame.c_str());
    return false;
  }
  setName("chestSlot" + std::to_string(box_.getIndex()));
  const eng::Size size = getContentSize();

  const std::string slot = std::to_string(box_.getIndex());
  openButton_ =
      slotButton("box_open1.png", "chestUnlock" + slot, [this](eng::Ref*) { startUnlock(); });
  diamondButton_ = slotButton("unlockDiamond1.png", "chestDiamond" + slot,
                              [this](eng::Ref*) { openForDiamonds(); });
  if (!openButton_ || !diamondButton_) return false;
  // The two buttons nearly share one place, as onTouchEnded reveals one or the other by the
  // chest's state: the first before the unlock has started, the second during it.
  openButton_->setPosition(size.width / 2, 10);
  diamondButton_->setPosition(size.width / 2, -10);
  eng::Menu* menu = eng::Menu::create(openButton_, diamondButton_, nullptr);
  if (!menu) return false;
  menu->setPosition(eng::Vec2::ZERO);
  // Over the countdown, which sits where the diamond button appears.
  addChild(menu, 2);

  // A chest whose unlock has not started gets no timer, so timer_ stays null and update leaves its
  // time alone.
  if (box_.getActive() == 1) addTime();

  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return onTouchBegan(touch); };
  listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { onTouchEnded(); };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
  scheduleUpdate();
  return true;
}

void ItemBox::addTime() {
  const eng::Size size = getContentSize();
  // The timer gets the address of time_, not its value, so what update subtracts is what it
  // counts. time_ must therefore live as long as the timer, which is a child of this sprite.
  timer_ = GameTimer::createTimer(&time_);
  if (!timer_) return;
  timer_->setName("chestTime" + std::to_string(box_.getIndex()));
  timer_->getLabel()->initTTF("", game::kFontTTF, kTimerFontSize, 0, eng::TextHAlignment::LEFT);
  timer_->getLabel()->setAnchorPoint(eng::Vec2(0.5f, 1));
  timer_->setPosition(size.width / 2, -10);
  timer_->setScale(kTimerScale);
  addChild(timer_, 1);
  // Setting finished by hand stops update from counting further and makes the next tap open the
  // chest instead of offering a price. The early return leaves onFinish unset, so a chest that is
  // already unlocked does not ask for another rebuild.
  if (time_ < 0) {
    // Unlocked while the chest area was not shown: it waits to be opened.
    timer_->finished = true;
    const std::string glow = "treasure_" + std::to_string(box_.getType()) + "_light.png";
    if (eng::Sprite* light = eng::Sprite::createWithSpriteFrameName(glow)) {
      light->setPosition(size.width / 2, size.height / 2);
      addChild(light, -1);
    }
    if (eng::Sprite* unlocked = eng::Sprite::createWithSpriteFrameName("yijiesuo.png")) {
      unlocked->setPosition(size.width / 2, size.height + 10);
      addChild(unlocked, 1);
    }
    return;
  }
  // Once the unlock ends the area shows the chest unlocked.
  timer_->onFinish = [] { rebuildNow(); };
}

void ItemBox::update(float dt) {
  if (!timer_ || timer_->finished) return;
  time_ -= dt;
  // The count belongs to the chest state, so a rebuilt area goes on from here.
  std::vector<DataBox>& boxes = GameGlobal::getInstance()->boxList;
  // Slot numbers start at 1 and list positions at 0, so slot 1 is at position 0. A slot number of
  // 0 would turn into a huge unsigned value and fail the size check. Comparing index, type and
  // active state as well keeps an old sprite from writing its time over a chest that has since
  // taken the slot.
  const size_t at = static_cast<size_t>(box_.getIndex() - 1);
  if (at < boxes.size() && boxes[at].getIndex() == box_.getIndex() &&
      boxes[at].getType() == box_.getType() && boxes[at].getActive() == 1) {
    boxes[at].setTime(time_);
  }
}

bool ItemBox::onTouchBegan(eng::Touch* touch) {
  MySound::getInstance()->playEffect(kChestSound);
  eng::Node* parent = getParent();
  const eng::Vec2 at = parent ? parent->convertToNodeSpace(touch->getLocation()) : eng::Vec2();
  if (parent && getBoundingBox().containsPoint(at)) {
    pressed_ = true;
    return true;
  }
  // A touch outside the chest puts its buttons away, and returning false leaves that touch to
  // other listeners.
  openButton_->setVisible(false);
  diamondButton_->setVisible(false);
  return false;
}

void ItemBox::onTouchEnded() {
  if (!pressed_) return;
  pressed_ = false;
  if (box_.getActive() != 1) {
    openButton_->setVisible(true);
    return;
  }
  if (timer_ && timer_->finished) {
    openUnlocked();
    return;
  }
  // The price is fixed at the moment of the tap. openForDiamonds checks and sends this same cost_,
  // so the player pays the number on the button even if the countdown has gone on meanwhile.
  cost_ = costFor(time_);
  // The label from an earlier tap goes first, or the old and new prices would be drawn over each
  // other.
  diamondButton_->removeChildByName(kCostLabelName);
  if (eng::Label* label =
          eng::Label::createWithTTF(std::to_string(cost_), game::kFontTTF, kCostFontSize)) {
    const eng::Size size = diamondButton_->getContentSize();
    label->setName(kCostLabelName);
    label->setPosition(size.width / 2 + 30, size.height / 2 + 15);
    diamondButton_->addChild(label, 1);
  }
  diamondButton_->setVisible(true);
}

void ItemBox::startUnlock() {
  MySound::getInstance()->playEffect(kChestSound);
  openButton_->setVisible(false);
  // False means another chest is being unlocked; the player is told so and no request is sent.
  if (!GameGlobal::getInstance()->checkBoxActive()) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    GameGlobal::getInstance()->PopUpText(kCostFontSize,
                                         eng::Vec2(visible.width / 2, 0.75f * visible.height),
                                         eng::Color3B::WHITE, kAlreadyUnlockingText);
    return;
  }
  SocketClient::getInstance()->openBox(box_.getIndex());
  rebuildAfterAnswer();
}

void ItemBox::openForDiamonds() {
  diamondButton_->setVisible(false);
  // Having exactly the price is enough. The balance is only compared here, not reduced; the cost
  // goes to the server with the request.
  if (GameGlobal::getInstance()->selfUser->getDiamond() < cost_) {
    MenuKit::popUp(kTooFewDiamondsText);
    return;
  }
  SocketClient::getInstance()->finishBox(box_.getIndex(), cost_);
  playOpening();
}

void ItemBox::openUnlocked() {
  if (eng::Node* area = getParent()) {
    // This shield covers the chest area itself, so no second chest can be tapped while this one
    // opens. Nothing here removes it: it goes when the area is rebuilt.
    if (eng::Layer* shield = touchShield()) area->addChild(shield, kAreaShieldZ);
  }
  SocketClient::getInstance()->timeUp(box_.getIndex());
  playOpening();
}

void ItemBox::playOpening() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return;
  const std::string name = animationName(box_.getType());
  const std::string files = "effect/" + name;
  // For type 1 this loads effect/tongbaoxiang0.png, effect/tongbaoxiang0.plist and
  // effect/tongbaoxiang.ExportJson. The data must be registered before Armature::create asks for
  // it by name.
  eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(files + "0.png", files + "0.plist",
                                                               files + ".ExportJson");
  MySound::getInstance()->playEffect(kChestSound);
  if (eng::Layer* shield = touchShield()) {
    shield->setTag(kOpeningShieldTag);
    scene->addChild(shield, kOpeningShieldZ);
  }
  eng::Armature* armature = eng::Armature::create(name);
  if (!armature) {
    // Without its animation the chest opens at once.
    BoxCallFun(nullptr, eng::MovementEventType::COMPLETE, "");
    return;
  }
  armature->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  armature->setPosition(kEffectAt);
  armature->setName(kEffectName);
  // The callback holds a counted reference, so the chest stays alive until the animation ends even
  // if the area is rebuilt and drops it. A bare this could dangle by then.
  eng::RefPtr<ItemBox> keep(this);
  armature->getAnimation()->setMovementEventCallFunc(
      [keep](eng::Armature* a, eng::MovementEventType type, const std::string& id) {
        keep->BoxCallFun(a, type, id);
      });
  scene->addChild(armature, kEffectZ);
  armature->getAnimation()->playWithIndex(0, -1, 0);
}

void ItemBox::BoxCallFun(eng::Armature* armature, eng::MovementEventType movementType,
                         const std::string& /*movementID*/) {
  // Start and loop events arrive here too; reacting to them would open the card display too early
  // or more than once.
  if (movementType != eng::MovementEventType::COMPLETE) return;
  if (armature) armature->setVisible(false);
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return;
  // The answer, and the slate that follows it, may be in already; the waiting layer goes on
  // as soon as it sees the answer.
  MenuKit::waitThen(
      this, kWaitingZ,
      [] {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        LayerShow* show = running ? LayerShow::create() : nullptr;
        if (!show) return;
        // Neither this action nor the lambda around it captures the chest, so both still work once
        // the chest is gone. getTreasure is sent before the wait begins, so that the area is
        // rebuilt from its answer.
        show->closeAction = [] {
          SocketClient::getInstance()->getTreasure();
          rebuildAfterAnswer();
        };
        running->addChild(show, kShowZ);
      },
      // No answer: the chest area comes back without its shield.
      [] { rebuildNow(); });
  // Removal comes last because the armature's callback holds a reference to this chest; nothing of
  // the chest is used afterwards. Without an armature the name finds nothing and only the shield
  // goes.
  scene->removeChildByName(kEffectName);
  scene->removeChildByTag(kOpeningShieldTag);
}
