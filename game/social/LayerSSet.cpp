/*
 * Edits copies of the guild's notice and name and sends each on its own button, while the
 * auto-accept box sends its state as soon as it is switched. initSSet takes the copies from
 * selfSociety, and typing changes only notice_ and name_. A save sends its request, waits, then
 * reads SocketClient's isSuccess: a refusal is shown, and for the two texts a success raises an
 * event on which the guild page redraws. The notice field gets its taps from a listener that lives
 * from onEnter to onExit.
 */
#include "social/LayerSSet.h"

#include <cmath>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/SocietyKit.h"

namespace {

constexpr float kFontSize = 50;
constexpr int kNameFontSize = 40;

// Needs a selfSociety, as the pointer is not checked. It is looked up on each call, so a callback
// that runs after a wait works on the guild held at that moment.
DataSociety& society() { return *GameGlobal::getInstance()->selfSociety; }

// Turns the point into the node's own space, where its box runs from 0,0 to its content size; the
// edges count as inside.
bool contains(const eng::Node* node, const eng::Vec2& world) {
  const eng::Vec2 local = node->convertToNodeSpace(world);
  const eng::Size size = node->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

LayerSSet::~LayerSSet() {
  // The box holds a plain pointer to this layer as its delegate; clearing it keeps the box from
  // calling a layer that is gone.
  if (nameBox_) nameBox_->setDelegate(nullptr);
}

bool LayerSSet::initSSet() {
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  // Starting from the current texts means that a save button pressed without typing sends the
  // present notice or name, not an empty one.
  notice_ = society().getSBoard();
  name_ = society().getSName();
  eng::Sprite* ground = SocietyKit::addGround(this, "groundghset.png");
  if (!ground) return false;
  const float closeY = ground->getPositionY() + 0.462f * ground->getContentSize().height;
  if (!SocietyKit::addClose(this, eng::Vec2(0.8915f * w, closeY))) return false;

  autoBox_ = eng::ui::CheckBox::create("auto_nor.png", "auto_act.png",
                                       eng::ui::Widget::TextureResType::PLIST);
  if (!autoBox_) return false;
  autoBox_->setPosition(eng::Vec2(0.35f * w, 0.69f * h));
  autoBox_->setSelected(society().getSAuto());
  autoBox_->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType type) {
    const bool autoJoin = type == eng::ui::CheckBox::EventType::SELECTED;
    society().setSAuto(autoJoin);
    saveAuto(autoJoin);
  });
  addChild(autoBox_);
  if (!initNotice()) return false;

  nameBox_ = eng::ui::EditBox::create(eng::Size(460, 70), "ghjgt.png",
                                      eng::ui::Widget::TextureResType::PLIST);
  if (!nameBox_) return false;
  nameBox_->setPosition(eng::Vec2(0.433f * w, 0.332f * h));
  nameBox_->setFont(game::kFontTTF, kNameFontSize);
  // The present name is only a placeholder: name_ keeps it until editBoxTextChanged brings typed
  // text.
  nameBox_->setPlaceHolder(name_.c_str());
  nameBox_->setPlaceholderFontColor(eng::Color3B::GREEN);
  nameBox_->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
  nameBox_->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
  nameBox_->setMaxLength(kMaxNameCharacters);
  nameBox_->setDelegate(this);
  addChild(nameBox_);

  return SocietyKit::addButton(this, "ghggs.png", "", eng::Vec2(0.844f * w, 0.505f * h),
                               [this] { saveNotice(); }) &&
         SocietyKit::addButton(this, "ghggh.png", "", eng::Vec2(0.77f * w, 0.325f * h),
                               [this] { saveName(); });
}

bool LayerSSet::initNotice() {
  noticeView_ = eng::ui::ScrollView::create();
  noticeField_ = eng::ui::TextField::create(notice_, game::kFontTTF, kFontSize);
  if (!noticeView_ || !noticeField_) return false;
  noticeView_->setContentSize(eng::Size(640, 264));
  noticeView_->setPosition(eng::Vec2(195, 840));
  noticeView_->setScrollBarEnabled(false);
  noticeView_->setSwallowTouches(false);
  noticeField_->setTextColor(eng::Color4B(eng::Color3B::RED, 255));
  // The width is fixed at the view's 640 and the height left open, so a longer notice makes the
  // field taller; noticeTapped then reads that height.
  noticeField_->setTextAreaSize(eng::Size(640, 0));
  // Anchored at its top left corner and placed at the container's full height, the field hangs
  // from the top and grows downward.
  noticeField_->setAnchorPoint(eng::Vec2(0, 1));
  noticeField_->setName("society_notice_field");
  const eng::Size inner = noticeView_->getInnerContainerSize();
  noticeField_->setPosition(0, inner.height);
  noticeView_->addChild(noticeField_);
  addChild(noticeView_);

  return true;
}

void LayerSSet::onEnter() {
  Layer::onEnter();
  // Watches every touch without taking it: a tap is one that hardly moved.
  taps_ = eng::EventListenerTouchOneByOne::create();
  taps_->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    touchStart_ = touch->getLocation();
    // Claiming the touch is what brings onTouchEnded for it.
    return true;
  };
  taps_->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
    const eng::Vec2 end = touch->getLocation();
    // With a slop of 5, a touch from (300, 900) to (304, 897) moved 4 and 3 and is a tap; one
    // ending at (306, 900) moved 6 in x and is not, so dragging the notice does not open the
    // keyboard.
    if (std::fabs(end.x - touchStart_.x) <= kTapSlop &&
        std::fabs(end.y - touchStart_.y) <= kTapSlop) {
      noticeTapped(end);
    }
  };
  // A fixed-priority listener is not tied to a node, and its callbacks hold this layer, so onExit
  // has to remove it.
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(taps_, -1);
}

void LayerSSet::onExit() {
  if (taps_) eng::Director::getInstance()->getEventDispatcher()->removeEventListener(taps_);
  taps_ = nullptr;
  Layer::onExit();
}

void LayerSSet::noticeTapped(const eng::Vec2& at) {
  if (contains(noticeField_, at)) {
    noticeField_->attachWithIME();
  } else {
    noticeField_->detachWithIME();
  }
  const eng::Size view = noticeView_->getContentSize();
  // The container takes the field's height but covers at least the view, hence the height read
  // back for the position: a field 400 high is placed at 400, one 100 high at the view's 264.
  // Either way its top meets the container's top.
  noticeView_->setInnerContainerSize(eng::Size(view.width, noticeField_->getContentSize().height));
  noticeField_->setPosition(0, noticeView_->getInnerContainerSize().height);
  takeNotice();
}

void LayerSSet::takeNotice() {
  // An untouched field keeps the notice it shows as its placeholder.
  if (!noticeField_->getString().empty()) notice_ = noticeField_->getString();
}

void LayerSSet::editBoxTextChanged(eng::ui::EditBox* /*editBox*/, const std::string& text) {
  name_ = text;
}

void LayerSSet::saved(const char* event) {
  if (!SocketClient::getInstance()->isSuccess) {
    SocietyKit::showRefusal();
    return;
  }
  // The answer brought the guild as the server keeps it; the page shows it.
  eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

void LayerSSet::saveNotice() {
  // Text typed since the last tap is not in notice_ yet, so the field is read once more before
  // sending.
  takeNotice();
  SocketClient::getInstance()->changeSocietyBroad(society().getSocietyID(), notice_);
  // saved is static and the callback captures nothing, so the answer is handled without using this
  // layer's members.
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [] { saved("BoardChange"); });
}

void LayerSSet::saveAuto(bool autoJoin) {
  SocketClient::getInstance()->changeSocietyAuto(society().getSocietyID(), autoJoin);
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [this] {
    if (!SocketClient::getInstance()->isSuccess) SocietyKit::showRefusal();
    // The box shows what the server keeps.
    autoBox_->setSelected(society().getSAuto());
  });
}

void LayerSSet::saveName() {
  SocketClient::getInstance()->changeSocietyName(society().getSocietyID(), name_);
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [] { saved("NameChange"); });
}
