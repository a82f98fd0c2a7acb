/*
 * Registers a touch listener that compares where each touch begins with the widget's hit test and
 * runs the callback for those outside.
 */
#include "ui/OutsideTapWatcher.h"

#include "eng/Director.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
namespace {

// Ahead of every scene-graph listener (negative fixed priorities come first).
constexpr int kWatchPriority = -1;

}  // namespace

void OutsideTapWatcher::start(Widget* widget, std::function<void()> onOutside) {
  // A second start replaces the earlier listener instead of leaving it registered with no way to
  // remove it.
  stop();
  listener_ = EventListenerTouchOneByOne::create();
  // The widget is held as a plain pointer, so watching must stop before the widget is destroyed.
  listener_->onTouchBegan = [widget, onOutside = std::move(onOutside)](Touch* touch, Event*) {
    if (!widget->hitTest(touch->getLocation())) onOutside();
    return false;
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_.get(),
                                                                                   kWatchPriority);
}

void OutsideTapWatcher::stop() {
  if (!listener_) return;
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
  listener_.reset();
}

}  // namespace eng::ui
