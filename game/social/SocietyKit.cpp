/*
 * Puts guild screens together and moves the player between them. openPageOrRefuse and playerScreen
 * choose by the player's guild id, take the screen from one of two factory slots, and replace
 * swaps a new screen in for the old one. Refusals go the other way: the code kept in GameGlobal is
 * turned into a text and popped up. The guild id, the refusal code and the slots must therefore be
 * set before these calls are made.
 */
#include "social/SocietyKit.h"

#include <algorithm>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "menus/MenuKit.h"
#include "wire/messages/Social.h"

namespace {

constexpr uint8_t kBackingAlpha = 125;

// Claims every touch that gets as far as `node`. Children of the node are drawn above it and are
// offered the touch first, so buttons on a guild screen keep working.
void swallowAll(eng::Node* node) {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

}  // namespace

eng::Sprite* SocietyKit::addGround(eng::Layer* layer, const std::string& ground) {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  eng::LayerColor* backing =
      eng::LayerColor::create(eng::Color4B{0, 0, 0, kBackingAlpha}, visible.width, visible.height);
  eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(ground);
  // Both nodes are checked before either is added, so a failure leaves the layer as it was. They
  // share one z-order, and the order of the addChild calls below puts the picture over the
  // backing.
  if (!backing || !picture) return nullptr;
  layer->addChild(backing);
  picture->setPosition(0.5f * visible.width, 0.5f * visible.height);
  layer->addChild(picture);
  swallowAll(layer);
  return picture;
}

eng::ui::Button* SocietyKit::addButton(eng::Node* parent, const std::string& normal,
                                       const std::string& pressed, const eng::Vec2& at,
                                       std::function<void()> released, bool pressedAction) {
  eng::ui::Button* button =
      eng::ui::Button::create(normal, pressed, "", eng::ui::Widget::TextureResType::PLIST);
  if (!button) return nullptr;
  button->setPosition(at);
  button->setPressedActionEnabled(pressedAction);
  button->addTouchEventListener(
      [released = std::move(released)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // An empty `released` is allowed here: the button is still shown and simply does nothing
        // on release.
        if (type == eng::ui::Widget::TouchEventType::ENDED && released) released();
      });
  parent->addChild(button);
  return button;
}

eng::ui::Button* SocietyKit::addClose(eng::Node* screen, const eng::Vec2& at) {
  return addButton(
      screen, "fclose1.png", "fclose2.png", at, [screen] { screen->removeFromParent(); }, false);
}

bool SocietyKit::addSwallowStrip(eng::Node* parent, float y, float height) {
  const float width = eng::Director::getInstance()->getVisibleSize().width;
  eng::Layer* strip = eng::Layer::create();
  if (!strip) return false;
  strip->setContentSize(eng::Size(width, height));
  strip->setPosition(0, y);
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The touch is compared in the strip's own space, edges included. With `y` 300 and `height` 200
  // on a parent at the origin, a touch at 350 is local 50 and is taken, while one at 550 is local
  // 250 and passes through.
  listener->onTouchBegan = [strip](eng::Touch* touch, eng::Event*) {
    const eng::Vec2 local = strip->convertToNodeSpace(touch->getLocation());
    const eng::Size size = strip->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, strip);
  parent->addChild(strip);
  return true;
}

// The inner container is not sized here. The caller has to do that before placing rows, since rowY
// counts down from the inner container's height.
eng::ui::ScrollView* SocietyKit::addList(eng::Node* parent, const eng::Size& size,
                                         const eng::Vec2& at) {
  eng::ui::ScrollView* list = eng::ui::ScrollView::create();
  if (!list) return nullptr;
  list->setContentSize(size);
  list->setPosition(at);
  list->setScrollBarEnabled(false);
  list->setSwallowTouches(true);
  parent->addChild(list);
  return list;
}

bool SocietyKit::replace(eng::Node* old, eng::Node* screen) {
  eng::Node* parent = old->getParent();
  if (!screen || !parent) {
    eng::log("the guild screen could not be opened; staying on the current one");
    return false;
  }
  // The parent was read beforehand because `old` may be destroyed by its removal, after which
  // neither it nor its getParent can be used. The z-order never drops below the old one: an old
  // screen at 3 is replaced at 10, one at 15 is replaced at 15.
  parent->addChild(screen, std::max(kScreenZ, old->getLocalZOrder()));
  old->removeFromParent();
  return true;
}

// The guild id, not the refusal code, decides whether the command worked. If the page cannot be
// made, replace logs it and `screen` stays open.
void SocietyKit::openPageOrRefuse(eng::Node* screen) {
  if (GameGlobal::getInstance()->selfUser->getSocietyID() == 0) {
    showRefusal();
    return;
  }
  replace(screen, ScreenFactories::make(guildPage(), "LayerSociety"));
}

void SocietyKit::showRefusal() {
  const int code = GameGlobal::getInstance()->societyCode;
  // A command carried out that still left the player where they were has no reason of its
  // own: it reads as a failure.
  MenuKit::popUp(refusalText(code != 0 ? code : -1));
}

eng::Node* SocietyKit::playerScreen() {
  if (GameGlobal::getInstance()->selfUser->getSocietyID() != 0) {
    return ScreenFactories::make(guildPage(), "LayerSociety");
  }
  return ScreenFactories::make(guildList(), "LayerSNone");
}

// The slot is a function-local static, built on first use, so it can be filled at launch whatever
// the order in which other statics are set up. The caller assigns through the returned reference.
SocietyKit::Screen& SocietyKit::guildPage() {
  static Screen slot;
  return slot;
}

SocietyKit::Screen& SocietyKit::guildList() {
  static Screen slot;
  return slot;
}

// Codes without a case of their own, including the -1 passed by showRefusal, fall to the general
// failure text, so an unknown code never gives an empty pop-up.
std::string SocietyKit::refusalText(int code) {
  using State = wire::msg::in::ClanState;
  switch (code) {
    case State::kDone:
      return "";
    case State::kNotAllowed:
      return "你的职位不能这样做";
    case State::kNameTaken:
      return "公会名称已被使用";
    case State::kBadName:
      return "公会名称不可用（1到12个字，不含敏感词）";
    case State::kBadNotice:
      return "公告不可用（最多100个字）";
    case State::kInAGuild:
      return "你已经在一个公会里了";
    case State::kNoSuchGuild:
      return "公会或成员不存在";
    case State::kFull:
      return "公会人数已满";
    case State::kClosed:
      return "该公会已关闭自动加入，暂不接纳新成员";
    default:
      return "操作失败，请稍后再试";
  }
}
