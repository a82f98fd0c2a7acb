/*
 * Builds the touch walls, buttons, lists and short animations that modal screens are put together
 * from. Touch blocking goes through one listener helper whose predicate decides which touches are
 * taken: swallowTouches takes them all, addSwallowStrip takes those inside a rectangle. The
 * listeners follow scene graph order, so a child drawn above a wall is offered a touch before the
 * wall is. No state is kept between calls; nodes returned without a parent, such as those from
 * listView, text and button, show only once the caller adds them.
 */
#include "social/SocialKit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/GameConstants.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Scene.h"

namespace {

constexpr float kCloseStepSeconds = 0.1f;
constexpr float kCloseGrow = 1.1f;
constexpr float kCloseShrink = 0.7f;
constexpr float kRise = 300;
constexpr float kRiseSeconds = 1.0f;
constexpr int kCupsPerBadge = 500;
constexpr int kBadges = 5;
const eng::Color3B kUsedGrey{128, 128, 128};

// The answer of `takes` decides the touch: true claims it and, with swallowing on, keeps it from
// listeners further down; false lets it pass on.
eng::EventListenerTouchOneByOne* addSwallowingListener(eng::Node* node,
                                                       std::function<bool(eng::Touch*)> takes) {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [takes = std::move(takes)](eng::Touch* touch, eng::Event*) {
    return takes(touch);
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
  return listener;
}

}  // namespace

bool SocialKit::addShade(eng::Node* screen, std::uint8_t alpha, int z) {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  eng::LayerColor* shade =
      eng::LayerColor::create(eng::Color4B{0, 0, 0, alpha}, visible.width, visible.height);
  if (!shade) return false;
  screen->addChild(shade, z);
  return true;
}

eng::Sprite* SocialKit::addModalGround(eng::Node* screen, const std::string& frame,
                                       std::uint8_t alpha, int shadeZ, int groundZ) {
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName(frame);
  // The missing frame is checked first, so in that case no shade is left behind on the screen.
  // With both z-orders at their default of 0, adding the shade before the ground is what keeps the
  // picture on top.
  if (!ground || !addShade(screen, alpha, shadeZ)) return nullptr;
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  ground->setPosition(0.5f * visible.width, 0.5f * visible.height);
  screen->addChild(ground, groundZ);
  swallowTouches(screen);
  return ground;
}

bool SocialKit::addCloseButton(eng::Node* screen, const eng::Vec2& at, const std::string& name,
                               int z) {
  eng::ui::Button* close = button("fclose1.png", "fclose2.png", [screen] { closeScreen(screen); });
  if (!close) return false;
  close->setPosition(at);
  close->setName(name);
  screen->addChild(close, z);
  return true;
}

void SocialKit::swallowTouches(eng::Node* node) {
  addSwallowingListener(node, [](eng::Touch*) { return true; });
}

void SocialKit::addSwallowStrip(eng::Node* screen, const eng::Rect& strip, int z) {
  eng::Node* wall = eng::Node::create();
  if (!wall) return;
  screen->addChild(wall, z);
  addSwallowingListener(wall, [wall, strip](eng::Touch* touch) {
    // The wall keeps its default position, so its node space matches the screen's own coordinates
    // and the strip moves and scales with the screen.
    return strip.containsPoint(wall->convertToNodeSpace(touch->getLocation()));
  });
}

void SocialKit::closeScreen(eng::Node* screen) {
  MySound::getInstance()->playEffect("audio/treasure.mp3");
  // ScaleTo targets are absolute, so the second step ends at a scale of 0.7, not 0.7 of 1.1.
  // RemoveSelf has to stay last, since it takes the screen out of the tree.
  screen->runAction(eng::Sequence::create(eng::ScaleTo::create(kCloseStepSeconds, kCloseGrow),
                                          eng::ScaleTo::create(kCloseStepSeconds, kCloseShrink),
                                          eng::RemoveSelf::create(), nullptr));
}

void SocialKit::riseText(eng::Node* parent, const std::string& words, const eng::Vec2& at, int z) {
  eng::Label* label = text(words);
  if (!parent || !label) return;
  label->setPosition(at);
  parent->addChild(label, z);
  // MoveBy is relative, so `at` is the starting point: a text placed at y 800 is removed at y
  // 1100.
  label->runAction(eng::Sequence::create(eng::MoveBy::create(kRiseSeconds, eng::Vec2(0, kRise)),
                                         eng::RemoveSelf::create(), nullptr));
}

std::string SocialKit::cupBadgeFrame(int cups) {
  // Integer division drops the remainder and the clamp covers both ends: 499 cups give 0, raised
  // to 1; 1000 give 2; 2499 give 4; 9000 give 18, lowered to 5.
  const int badge = std::clamp(cups / kCupsPerBadge, 1, kBadges);
  return "xiao" + std::to_string(badge) + ".png";
}

eng::ui::ScrollView* SocialKit::listView(const eng::Size& view, const eng::Vec2& at,
                                         float innerHeight) {
  eng::ui::ScrollView* list = eng::ui::ScrollView::create();
  if (!list) return nullptr;
  list->setContentSize(view);
  list->setPosition(at);
  list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
  list->setScrollBarEnabled(false);
  list->setSwallowTouches(true);
  list->setInnerContainerSize(eng::Size(view.width, innerHeight));
  return list;
}

// Copies the stretches between markers and puts one space for each marker. For "a#*#b" the marker
// is found at 1, "a" and a space are written, `from` becomes 4, and the final append adds "b". The
// search resumes after the whole marker, so overlapping ones are not counted twice: "#*#*#"
// becomes a space followed by "*#".
std::string SocialKit::checkSpace(const std::string& text) {
  const std::string_view marker = "#*#";
  std::string shown;
  shown.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from)) {
    shown.append(text, from, at - from).push_back(' ');
    from = at + marker.size();
  }
  return shown.append(text, from);
}

eng::Label* SocialKit::text(const std::string& words, const eng::Color3B& color, float size) {
  eng::Label* label = eng::Label::createWithTTF(words, game::kFontTTF, size);
  if (label) label->setColor(color);
  return label;
}

eng::Label* SocialKit::number(int value, const char* font) {
  return eng::Label::createWithBMFont(font, std::to_string(value));
}

void SocialKit::disable(eng::ui::Button* button) {
  button->setEnabled(false);
  button->setBright(false);
  button->setColor(kUsedGrey);
}

eng::ui::Button* SocialKit::button(const std::string& normal, const std::string& pressed,
                                   std::function<void()> released) {
  eng::ui::Button* button =
      eng::ui::Button::create(normal, pressed, "", eng::ui::Widget::TextureResType::PLIST);
  if (!button) return nullptr;
  button->addTouchEventListener(
      [released = std::move(released)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // Acting on ENDED alone means that a press which is cancelled does nothing. `released`
        // must hold a callable, because calling an empty std::function throws.
        if (type == eng::ui::Widget::TouchEventType::ENDED) released();
      });
  return button;
}
