// The base of the UI widgets (buttons, check boxes, radio buttons, edit boxes, scroll views):
// the press a finger makes on them. A touch is taken when it begins on the widget (its world
// bounding box) while the widget is enabled, touch-enabled and shown, and no ancestor clips
// the point away; it is reported as BEGAN, MOVED, then ENDED when released on the widget or
// CANCELED when released elsewhere, cancelled, or taken over by a scrolling ancestor.
#pragma once

#include <functional>
#include <string>

#include "eng/Event.h"
#include "eng/Node.h"
#include "eng/ui/PressHolder.h"

namespace eng::ui {

class Widget : public Node, public PressHolder {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  // Where a widget's images come from: image files, or frames of loaded atlases.
  enum class TextureResType { LOCAL, PLIST };
  using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
  using ccWidgetClickCallback = std::function<void(Ref*)>;

  static Widget* create();
  bool init() override;
  ~Widget() override;

  // Off by default for a bare widget; the concrete widgets switch it on.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // On by default: a taken touch is hidden from the listeners below.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow_; }
  // A disabled widget takes no touches and shows its disabled look.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Bright: the normal look; not bright: the disabled look.
  void setBright(bool bright);
  bool isBright() const { return bright_; }
  // Highlighted: the pressed look.
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  void addTouchEventListener(ccWidgetTouchCallback callback) {
    touchCallback_ = std::move(callback);
  }
  // Called after ENDED, for a press released on the widget.
  void addClickEventListener(ccWidgetClickCallback callback) {
    clickCallback_ = std::move(callback);
  }

  // Whether a world point lies on the widget.
  virtual bool hitTest(const Vec2& world) const;
  // False when an ancestor clips the world point away (a scroll view's outside).
  bool isShownAt(const Vec2& world) const;
  const Vec2& getTouchBeganPosition() const { return touchBegan_; }
  const Vec2& getTouchMovePosition() const { return touchMoved_; }
  const Vec2& getTouchEndPosition() const { return touchEnded_; }

  void cancelPress() override;
  // A descendant (`sender`) reports a phase of a touch it holds; scroll views use this to
  // scroll when the finger drags across their rows. Nothing by default.
  virtual void interceptTouchEvent(TouchEventType /*event*/, Node* /*sender*/, Touch* /*touch*/) {}
  // Hands a touch phase held by `sender` to every widget above it, nearest first.
  static void propagateTouchEvent(Node* sender, TouchEventType event, Touch* touch);

  // The TrueType font file used for text when a widget is given none (button titles, edit
  // boxes, text fields). Empty at start: such text is kept but not drawn.
  static void setDefaultFont(const std::string& fontFile);
  static const std::string& getDefaultFont();

  // Leaving the scene drops a press without reporting it.
  void onExit() override;
  std::string getTypeName() const override { return "Widget"; }

 protected:
  // A press was released on the widget; runs after ENDED is reported (check boxes flip here).
  virtual void onReleasedInside() {}

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  // Reports a phase to the touch listener (and the click listener after ENDED).
  void report(TouchEventType type);
  bool isPressing() const { return pressing_; }

 private:
  void ensureListener();

  RefPtr<EventListenerTouchOneByOne> listener_;
  ccWidgetTouchCallback touchCallback_;
  ccWidgetClickCallback clickCallback_;
  Vec2 touchBegan_, touchMoved_, touchEnded_;
  int touchId_ = -1;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool pressing_ = false;
};

}  // namespace eng::ui
