/*
 * Holds the state of a menu entry, an enabled flag, a selected flag and a callback, and passes the
 * item itself to the callback when it is activated while enabled.
 */
#include "eng/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create() { return createAutoreleased<MenuItem>(); }

MenuItem* MenuItem::create(const Callback& callback) {
  auto* item = new MenuItem();
  if (item->initWithCallback(callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const Callback& callback) {
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setCascadeOpacityEnabled(true);
  callback_ = callback;
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  RefPtr<MenuItem> keep(this);  // the callback may remove the item
  // Calling a copy keeps the running function object alive even if the callback replaces callback_
  // on this item.
  auto callback = callback_;
  callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

}  // namespace eng
