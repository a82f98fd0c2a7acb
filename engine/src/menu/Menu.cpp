/*
 * Turns one touch at a time into the selection and activation of menu items. The listener made in
 * initWithArray() feeds the touch handlers, which look items up through itemAt() and share
 * touchId_, pressing_ and selectedItem_. A press selects an item, moves shift the selection, and
 * release activates the item if the finger is still on it. Cancelling, or onExit(), drops the
 * press without activating.
 */
#include "eng/Menu.h"

#include <algorithm>

#include "eng/Director.h"
#include "eng/ui/Widget.h"

namespace eng {

using TouchEventType = ui::Widget::TouchEventType;

Menu::~Menu() {
  // The listener's callbacks hold a raw pointer to this menu, so it must be removed here. It is
  // null when Layer::init() failed and createWithArray() deletes the menu.
  if (listener_)
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu();
  if (menu->initWithArray(items)) {
    menu->autorelease();
    return menu;
  }
  delete menu;
  return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setPosition(Vec2(win.width / 2, win.height / 2));
  setCascadeOpacityEnabled(true);
  for (MenuItem* item : items)
    if (item) addChild(item);

  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
  listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener_.get(), this);
  return true;
}

void Menu::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }
bool Menu::isSwallowTouches() const { return listener_->isSwallowTouches(); }

// Every ancestor must accept the point first. Children are then tried from last to first, so the
// later of two overlapping items wins.
MenuItem* Menu::itemAt(const Vec2& world) const {
  for (const Node* p = this; p; p = p->getParent())
    if (p != this && !p->acceptsTouchAt(world)) return nullptr;
  auto kids = sortedChildren();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() &&
        item->getWorldBoundingBox().containsPoint(world))
      return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  // touchId_ is negative when free, so a second finger is refused until the first one ends or is
  // cancelled.
  if (touchId_ >= 0 || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  // Holds a reference so the members stay usable if a callback below releases the menu.
  RefPtr<Menu> keep(this);
  touchId_ = touch->getID();
  pressing_ = true;
  selectedItem_ = item;
  item->selected();
  ui::Widget::propagateTouchEvent(this, TouchEventType::BEGAN, touch);
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (touch->getID() != touchId_) return;
  RefPtr<Menu> keep(this);
  ui::Widget::propagateTouchEvent(this, TouchEventType::MOVED, touch);
  // After cancelPress() the touch may still be tracked by touchId_; its moves are passed on but
  // select nothing.
  if (!pressing_) return;
  MenuItem* item = itemAt(touch->getLocation());
  if (item == selectedItem_.get()) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = item;
  if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
  if (touch->getID() != touchId_) return;
  RefPtr<Menu> keep(this);
  touchId_ = -1;
  ui::Widget::propagateTouchEvent(this, TouchEventType::ENDED, touch);
  if (!pressing_) return;
  pressing_ = false;
  // The press state is cleared before the item's callbacks run, and the local reference keeps the
  // item alive through them.
  RefPtr<MenuItem> item = selectedItem_;
  selectedItem_.reset();
  if (!item) return;
  item->unselected();
  // Checked afresh, since the menu or item may have been disabled or hidden since the last move.
  if (enabled_ && itemAt(touch->getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
  if (touch->getID() != touchId_) return;
  RefPtr<Menu> keep(this);
  touchId_ = -1;
  ui::Widget::propagateTouchEvent(this, TouchEventType::CANCELED, touch);
  cancelPress();
}

void Menu::cancelPress() {
  pressing_ = false;
  RefPtr<MenuItem> item = selectedItem_;
  selectedItem_.reset();
  if (item) item->unselected();
}

void Menu::onExit() {
  cancelPress();
  // Frees the slot, so a menu entered again can take a new touch.
  touchId_ = -1;
  Layer::onExit();
}

}  // namespace eng
