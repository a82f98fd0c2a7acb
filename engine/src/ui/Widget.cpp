/*
 * Turns touches from a dispatcher listener into highlights, callbacks and events for ancestor
 * widgets. touchId_ holds the finger being followed, from onTouchBegan() until it ends or is
 * cancelled, and pressing_ tells whether that finger still counts as a press. The two are separate
 * because cancelPress() may end the press while the finger is still down; its moves then still
 * reach the ancestors, but no longer this widget's own callbacks.
 */
#include "eng/ui/Widget.h"

#include <vector>

#include "eng/Director.h"

namespace eng::ui {
namespace {

std::string& defaultFont() {
  // A local static is built on first use, so the font can be set even while other static objects
  // are being initialised.
  static std::string font;
  return font;
}

}  // namespace

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setCascadeOpacityEnabled(true);
  return true;
}

Widget::~Widget() {
  // The listener's lambdas hold a raw this, so it must leave the dispatcher before the widget is
  // gone.
  if (listener_)
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

void Widget::setDefaultFont(const std::string& fontFile) { defaultFont() = fontFile; }
const std::string& Widget::getDefaultFont() { return defaultFont(); }

void Widget::ensureListener() {
  if (listener_) return;
  listener_ = EventListenerTouchOneByOne::create();
  // Applies a choice made by setSwallowTouches() before the listener existed.
  listener_->setSwallowTouches(swallow_);
  listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener_.get(), this);
}

void Widget::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  // Disabling leaves the listener registered; onTouchBegan() turns touches away by checking
  // touchEnabled_.
  if (enabled) ensureListener();
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  setBright(enabled);
}

void Widget::setBright(bool bright) { bright_ = bright; }

void Widget::setHighlighted(bool highlighted) { highlighted_ = highlighted; }

bool Widget::hitTest(const Vec2& world) const { return getWorldBoundingBox().containsPoint(world); }

bool Widget::isShownAt(const Vec2& world) const {
  // Starts at the parent, since hitTest() covers the widget itself; one ancestor that refuses the
  // point is enough to hide it.
  for (const Node* p = getParent(); p; p = p->getParent())
    if (!p->acceptsTouchAt(world)) return false;
  return true;
}

void Widget::propagateTouchEvent(Node* sender, TouchEventType event, Touch* touch) {
  if (!sender) return;
  // Kept alive: an ancestor's handling may remove the sender's branch.
  std::vector<RefPtr<Widget>> ancestors;
  // Collected from the nearest ancestor outwards, and told in that order; nodes that are not
  // widgets are skipped.
  for (Node* p = sender->getParent(); p; p = p->getParent())
    if (auto* w = dynamic_cast<Widget*>(p)) ancestors.emplace_back(w);
  RefPtr<Node> keep(sender);
  for (auto& w : ancestors) w->interceptTouchEvent(event, sender, touch);
}

void Widget::report(TouchEventType type) {
  RefPtr<Widget> keep(this);
  if (touchCallback_) {
    auto callback = touchCallback_;  // the callback may replace itself
    callback(this, type);
  }
  // A click follows the ENDED touch callback, so a press that ends as CANCELED gives no click.
  if (type == TouchEventType::ENDED && clickCallback_) {
    auto callback = clickCallback_;
    callback(this);
  }
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
  if (touchId_ >= 0) return false;  // one finger at a time
  const Vec2 p = touch->getLocation();
  if (!enabled_ || !touchEnabled_ || !isRunning() || !isVisibleInTree() || !hitTest(p) ||
      !isShownAt(p))
    return false;
  RefPtr<Widget> keep(this);
  // The press state is complete before any callback runs, so a handler can already call
  // cancelPress().
  touchId_ = touch->getID();
  touchBegan_ = touchMoved_ = p;
  pressing_ = true;
  setHighlighted(true);
  report(TouchEventType::BEGAN);
  propagateTouchEvent(this, TouchEventType::BEGAN, touch);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
  if (touch->getID() != touchId_) return;
  RefPtr<Widget> keep(this);
  const Vec2 p = touch->getLocation();
  touchMoved_ = p;
  // Ancestors first: a scroll view that starts scrolling cancels the press here.
  propagateTouchEvent(this, TouchEventType::MOVED, touch);
  if (!pressing_) return;
  setHighlighted(hitTest(p) && isShownAt(p));
  report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
  if (touch->getID() != touchId_) return;
  RefPtr<Widget> keep(this);
  // The finger is let go before any callback, so a new touch can be accepted from then on.
  touchId_ = -1;
  const Vec2 p = touch->getLocation();
  touchEnded_ = p;
  propagateTouchEvent(this, TouchEventType::ENDED, touch);
  if (!pressing_) return;
  pressing_ = false;
  // Worked out after the ancestors have handled the event, so a widget they moved or disabled
  // reports CANCELED instead of ENDED.
  const bool inside = enabled_ && touchEnabled_ && hitTest(p) && isShownAt(p);
  setHighlighted(false);
  if (inside) {
    report(TouchEventType::ENDED);
    onReleasedInside();
  } else {
    report(TouchEventType::CANCELED);
  }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
  if (touch->getID() != touchId_) return;
  RefPtr<Widget> keep(this);
  touchId_ = -1;
  touchEnded_ = touch->getLocation();
  propagateTouchEvent(this, TouchEventType::CANCELED, touch);
  cancelPress();
}

void Widget::onExit() {
  // The press is dropped without a CANCELED report, and later events of the old finger no longer
  // match touchId_.
  pressing_ = false;
  touchId_ = -1;
  setHighlighted(false);
  Node::onExit();
}

void Widget::cancelPress() {
  // This guard gives one CANCELED at most for each press.
  if (!pressing_) return;
  RefPtr<Widget> keep(this);
  pressing_ = false;
  setHighlighted(false);
  report(TouchEventType::CANCELED);
}

}  // namespace eng::ui
