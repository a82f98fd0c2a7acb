/*
 * Implements a clipped view over a larger inner container that holds the children and is moved to
 * scroll. The container's position is kept between minPosition() and zero on each axis, and jumps,
 * drags and resizes all go through setInnerContainerPosition() to stay there. Touches arrive
 * either directly or, when a child holds them, through interceptTouchEvent(); both paths share one
 * tracked touch. Once the finger has moved far enough, the touch becomes a drag and the child's
 * press is cancelled.
 */
#include "eng/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "eng/RenderQueue.h"

namespace eng::ui {
namespace {

// How far (in the view's points) a finger moves along the scrolling axis before the touch
// counts as a drag rather than a tap.
constexpr float kDragThreshold = 10;
constexpr float kBarWidth = 6, kBarMargin = 4, kBarMinLength = 20;
constexpr Color4B kBarColor(52, 65, 87, 180);

bool scrollsX(ScrollView::Direction d) {
  return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
bool scrollsY(ScrollView::Direction d) {
  return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}

}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  inner_ = Node::create();
  inner_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  // Calls the Node version directly because this class's addChild() would forward the container to
  // itself.
  Node::addChild(inner_, 0, INVALID_TAG);
  setTouchEnabled(true);
  return true;
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// The lowest allowed container position, reached at the content's top and right ends. A view 100
// high over content 300 high gives y = -200; content that fits gives 0, which leaves no room to
// scroll.
Vec2 ScrollView::minPosition() const {
  const Size& view = getContentSize();
  const Size& in = inner_->getContentSize();
  return Vec2(std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
  const Vec2 lo = minPosition();
  inner_->setPosition(Vec2(std::clamp(position.x, lo.x, 0.0f), std::clamp(position.y, lo.y, 0.0f)));
}

// Resizes the container while keeping the content's top edge where it was relative to the view's
// top, as far as the limits allow. With a view 100 high and content 300 high at y = -200, the
// offset is 0; growing the content to 400 moves it to y = -300, still showing the top.
void ScrollView::resizeInner(const Size& oldView, const Size& wantedInner) {
  const Size& view = getContentSize();
  const Size old = inner_->getContentSize();
  // How far the content's top sits above the view's top.
  const float topOffset = inner_->getPositionY() + old.height - oldView.height;
  // The container is never smaller than the view.
  const Size now(std::max(wantedInner.width, view.width),
                 std::max(wantedInner.height, view.height));
  inner_->setContentSize(now);
  setInnerContainerPosition(Vec2(inner_->getPositionX(), view.height + topOffset - now.height));
}

void ScrollView::setContentSize(const Size& size) {
  // The old size must be read before the base call overwrites it, because resizeInner() needs it
  // to find the top offset.
  const Size oldView = getContentSize();
  Widget::setContentSize(size);
  // The container does not exist until init() has created it, so a size set earlier has nothing to
  // adjust.
  if (inner_) resizeInner(oldView, inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) { resizeInner(getContentSize(), size); }

void ScrollView::jumpToTop() {
  setInnerContainerPosition(Vec2(inner_->getPositionX(), minPosition().y));
}
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, inner_->getPositionY())); }
void ScrollView::jumpToRight() {
  setInnerContainerPosition(Vec2(minPosition().x, inner_->getPositionY()));
}

// 0 is the top and 100 the bottom. Since y points up, the top is the most negative position: with
// a limit of -200, 25 percent gives y = -150.
void ScrollView::jumpToPercentVertical(float percent) {
  const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
  setInnerContainerPosition(Vec2(inner_->getPositionX(), minPosition().y * (1 - p)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
  // Horizontally 0 percent is the left end at x = 0, so the fraction is not inverted.
  setInnerContainerPosition(Vec2(minPosition().x * p, inner_->getPositionY()));
}

float ScrollView::getScrolledPercentVertical() const {
  const float lo = minPosition().y;
  // The inverse of the jump: y = -150 with a limit of -200 gives 25. Content that fits has a limit
  // of 0 and reports 0, which also avoids dividing by zero.
  return lo < 0 ? 100 * (1 - inner_->getPositionY() / lo) : 0;
}

float ScrollView::getScrolledPercentHorizontal() const {
  const float lo = minPosition().x;
  return lo < 0 ? 100 * inner_->getPositionX() / lo : 0;
}

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  // The container itself cannot be removed, as nearly every method here relies on it.
  if (!child || child == inner_) return;
  if (child->getParent() == inner_)
    inner_->removeChild(child, cleanup);
  else
    Widget::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  // Empties the container but leaves it attached to the view.
  inner_->removeAllChildrenWithCleanup(cleanup);
}

bool ScrollView::acceptsTouchAt(const Vec2& world) const { return hitTest(world); }

// Records where the finger and the container were, so later moves are measured from the start
// rather than added up. The holder is the node that owns the touch, or null when the view took it
// itself.
void ScrollView::startTracking(Touch* touch, Node* holder) {
  trackedTouch_ = touch->getID();
  trackStart_ = convertToNodeSpace(touch->getLocation());
  innerStart_ = inner_->getPosition();
  dragging_ = false;
  holder_ = holder;
}

void ScrollView::trackMove(Touch* touch) {
  const Vec2 moved = convertToNodeSpace(touch->getLocation()) - trackStart_;
  // Movement across a direction that does not scroll is dropped, so it neither starts a drag nor
  // shifts the content.
  const Vec2 along(scrollsX(direction_) ? moved.x : 0, scrollsY(direction_) ? moved.y : 0);
  if (!dragging_) {
    // A movement of exactly the threshold still counts as a tap. Once it is passed, the full
    // distance applies: a first move of 12 points scrolls by 12, not 2.
    if (along.length() <= kDragThreshold) return;
    dragging_ = true;
    // The finger is scrolling now: whatever it pressed lets go.
    RefPtr<Node> holder = holder_;
    // A null holder, or one that is not a PressHolder, fails the cast and has no press to cancel.
    if (auto* h = dynamic_cast<PressHolder*>(holder.get())) h->cancelPress();
  }
  setInnerContainerPosition(innerStart_ + along);
}

void ScrollView::stopTracking() {
  // A negative ID means no touch is being followed; both entry points test for that before
  // tracking a new one.
  trackedTouch_ = -1;
  dragging_ = false;
  holder_.reset();
}

void ScrollView::interceptTouchEvent(TouchEventType event, Node* sender, Touch* touch) {
  switch (event) {
    case TouchEventType::BEGAN:
      // The first finger wins: further touches are ignored until the tracked one ends or is
      // cancelled.
      if (trackedTouch_ < 0 && isEnabled() && isTouchEnabled()) startTracking(touch, sender);
      return;
    case TouchEventType::MOVED:
      if (touch->getID() == trackedTouch_) trackMove(touch);
      return;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      if (touch->getID() == trackedTouch_) stopTracking();
      return;
  }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
  const Vec2 p = touch->getLocation();
  // A touch a child holds is already being followed through interceptTouchEvent.
  if (trackedTouch_ >= 0 || !isEnabled() || !isTouchEnabled() || !isRunning() ||
      !isVisibleInTree() || !hitTest(p) || !isShownAt(p))
    return false;
  // With no holder, crossing the drag threshold has no child press to cancel.
  startTracking(touch, nullptr);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
  if (touch->getID() == trackedTouch_) trackMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/) {
  if (touch->getID() == trackedTouch_) stopTracking();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* /*event*/) {
  if (touch->getID() == trackedTouch_) stopTracking();
}

void ScrollView::cancelPress() { stopTracking(); }

void ScrollView::onExit() {
  // Forgets the touch and drops the holder reference, so a view that returns to the screen can
  // accept a new touch.
  stopTracking();
  Widget::onExit();
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity) {
  // Must return before pushClip(), so that each push is matched by the pop at the end.
  if (!isVisible()) return;
  const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  queue.pushClip(toWorld.applyToRect(Rect(Vec2::ZERO, getContentSize())));
  // The base visit receives the parent's transform, not toWorld, which already includes this
  // node's own.
  Widget::visit(queue, parentToWorld, parentOpacity);
  if (scrollBar_)
    drawScrollBars(queue, toWorld,
                   static_cast<uint8_t>(std::lround(getOpacity() * parentOpacity / 255.0f)));
  queue.popClip();
}

// Draws a bar for each scrollable axis whose content exceeds the view; that condition also keeps
// the divisors below above zero.
void ScrollView::drawScrollBars(RenderQueue& queue, const AffineTransform& toWorld,
                                uint8_t opacity) {
  const Size& view = getContentSize();
  const Size& in = inner_->getContentSize();
  const Vec2& pos = inner_->getPosition();
  const Color4B color(kBarColor.r, kBarColor.g, kBarColor.b,
                      static_cast<uint8_t>(kBarColor.a * opacity / 255));
  if (scrollsY(direction_) && in.height > view.height) {
    // The bar covers the same share of the view as the view does of the content: 100 over 400
    // gives 25. Over 1000 it would be 10, so the minimum of 20 applies.
    const float len = std::max(kBarMinLength, view.height * view.height / in.height);
    const float fromTop = (pos.y - (view.height - in.height)) / (in.height - view.height);
    // Runs from the view's top at fraction 0 to one bar length above the bottom at 1. With a view
    // of 100, content of 400 and a bar of 25, y = -300 puts the bar's top at 100, and y = 0 puts
    // it at 25.
    const float top = view.height - fromTop * (view.height - len);
    queue.addFill(toWorld, Rect(view.width - kBarMargin - kBarWidth, top - len, kBarWidth, len),
                  color, this);
  }
  if (scrollsX(direction_) && in.width > view.width) {
    const float len = std::max(kBarMinLength, view.width * view.width / in.width);
    // The container's x runs from 0 down to a negative limit, so the sign is flipped to get a
    // fraction from 0 to 1.
    const float fromLeft = -pos.x / (in.width - view.width);
    const float left = fromLeft * (view.width - len);
    queue.addFill(toWorld, Rect(left, kBarMargin, len, kBarWidth), color, this);
  }
}

}  // namespace eng::ui
