// A scrolling list: a view rectangle (the content size) showing part of a larger inner
// container that holds the children. A finger dragging beyond a few points scrolls it, clamped
// so the container never leaves the view; a press on a child widget or menu is cancelled
// then, while a tap still reaches the child. Drawing is clipped to the view, and children
// outside it get no touches.
#pragma once

#include <string>

#include "eng/ui/Widget.h"

namespace eng::ui {

class ScrollView : public Widget {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

  static ScrollView* create();
  bool init() override;

  // VERTICAL by default.
  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }

  // The view's size. The inner container grows to cover it.
  void setContentSize(const Size& size) override;
  // At least the view's size. The top of the content stays where it was in the view.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  Node* getInnerContainer() const { return inner_; }
  // The inner container's bottom-left corner in the view, clamped to the scroll range.
  void setInnerContainerPosition(const Vec2& position);
  const Vec2& getInnerContainerPosition() const;

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // 0: top (left), 100: bottom (right).
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;

  // On by default: a thin bar along the right (bottom) edge when the content is larger.
  void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  // True while a finger drags the content.
  bool isDragging() const { return dragging_; }

  // Children go into the inner container.
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  bool acceptsTouchAt(const Vec2& world) const override;
  void interceptTouchEvent(TouchEventType event, Node* sender, Touch* touch) override;
  void cancelPress() override;
  void onExit() override;
  void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
             uint8_t parentOpacity) override;
  std::string getTypeName() const override { return "ScrollView"; }

 protected:
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 private:
  // The lowest corner positions the inner container may take (the highest is the origin).
  Vec2 minPosition() const;
  // Resizes the inner container keeping the content's top where it is in the view.
  void resizeInner(const Size& oldView, const Size& wantedInner);
  void startTracking(Touch* touch, Node* holder);
  void trackMove(Touch* touch);
  void stopTracking();
  void drawScrollBars(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity);

  Node* inner_ = nullptr;  // the only real child
  Direction direction_ = Direction::VERTICAL;
  bool scrollBar_ = true;
  int trackedTouch_ = -1;
  Vec2 trackStart_;  // in the view's space
  Vec2 innerStart_;
  bool dragging_ = false;
  RefPtr<Node> holder_;  // the descendant that took the touch, if any
};

}  // namespace eng::ui
