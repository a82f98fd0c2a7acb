/*
 * Cycles through a list of menu items, its faces, with just the current one attached as a child.
 * Activation moves to the next face and then runs the toggle's own callback. showFace is where the
 * attached child changes, and shown_ remembers which face that is. Enabling reaches every face,
 * while selection is forwarded to the current face and copied to another when it is shown.
 */
#include "eng/MenuItemToggle.h"

#include "eng/Log.h"

namespace eng {

MenuItemToggle* MenuItemToggle::create() { return createAutoreleased<MenuItemToggle>(); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
  return createWithCallback(nullptr, std::vector<MenuItem*>{item});
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const std::vector<MenuItem*>& items) {
  auto* toggle = new MenuItemToggle();
  if (toggle->initWithCallback(callback, items)) {
    toggle->autorelease();
    return toggle;
  }
  delete toggle;
  return nullptr;
}

bool MenuItemToggle::init() { return initWithCallback(nullptr, {}); }

bool MenuItemToggle::initWithCallback(const Callback& callback,
                                      const std::vector<MenuItem*>& items) {
  if (!MenuItem::initWithCallback(callback)) return false;
  // Null entries are skipped, so create(nullptr) yields a toggle without faces rather than
  // failing.
  for (MenuItem* item : items)
    if (item) addSubItem(item);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  if (item->getParent()) {
    log("MenuItemToggle: the face already has a parent");
    return;
  }
  faces_.emplace_back(item);
  // Later changes arrive through setEnabled; this brings a newly added face to the present state.
  item->setEnabled(isEnabled());
  // The first face becomes visible at once; later ones wait until their index is selected.
  if (faces_.size() == 1) showFace();
}

std::vector<MenuItem*> MenuItemToggle::getSubItems() const {
  std::vector<MenuItem*> out;
  for (const auto& f : faces_) out.push_back(f.get());
  return out;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  return index_ < faces_.size() ? faces_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
  if (index >= faces_.size()) {
    log("MenuItemToggle: no face %u (it has %zu)", index, faces_.size());
    return;
  }
  index_ = index;
  showFace();
}

void MenuItemToggle::showFace() {
  MenuItem* face = getSelectedItem();
  if (face == shown_) return;
  // Removed without cleanup, since the face stays in faces_ and may be attached again.
  if (shown_) removeChild(shown_, false);
  shown_ = face;
  if (!face) return;
  addChild(face);
  const Size& s = face->getContentSize();
  setContentSize(s);
  // Centres the face, whose anchor initWithCallback puts in the middle, inside the toggle, which
  // has just taken the face's size.
  face->setPosition(Vec2(s.width / 2, s.height / 2));
  // While hidden, a face misses selected and unselected calls, so its flag may be stale and is set
  // afresh here.
  if (isSelected())
    face->selected();
  else
    face->unselected();
}

void MenuItemToggle::activate() {
  if (!isEnabled()) return;
  // The index moves before the callback runs, so the callback sees the new face. The remainder
  // wraps the end: with three faces, index 2 gives (2 + 1) % 3 = 0.
  if (!faces_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(faces_.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* face = getSelectedItem()) face->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* face = getSelectedItem()) face->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  for (auto& f : faces_) f->setEnabled(enabled);
}

std::string MenuItemToggle::getFrameName() const {
  const MenuItem* face = getSelectedItem();
  return face ? face->getFrameName() : std::string();
}

}  // namespace eng
