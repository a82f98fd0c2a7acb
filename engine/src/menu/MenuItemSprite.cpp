/*
 * Shows one of up to three child nodes depending on whether the item is enabled and selected.
 * Image changes go through replaceImage, which keeps the child list and the slot in step, and
 * state changes go through the overrides, which update the base flag first. Both end in
 * updateImagesVisibility, which picks the visible node.
 */
#include "eng/MenuItemSprite.h"

#include "eng/Log.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
  return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
  return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
  auto* item = new MenuItemSprite();
  if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
  if (!normal) {
    log("%s: no normal image", getTypeName().c_str());
    return false;
  }
  // The base init comes before the images because it sets the anchor, the opacity cascade and the
  // callback of the item that will hold them.
  if (!initWithCallback(callback)) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// The slot is taken by reference so that one routine serves all three images. A null image empties
// the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  if (slot == image) return;
  if (image) {
    // The refusal comes before anything is changed, so the old image stays in its slot and on
    // screen.
    if (image->getParent()) {
      log("%s: the image already has a parent", getTypeName().c_str());
      return;
    }
    addChild(image);
    // Bottom-left at the origin makes the image cover the item's own content rectangle, which
    // setNormalImage sizes to the normal image.
    image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    image->setPosition(Vec2::ZERO);
  }
  if (slot) removeChild(slot, true);
  slot = image;
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image);
  if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemSprite::updateImagesVisibility() {
  // A disabled item without a disabled image falls back to the normal one, even while it is
  // selected.
  Node* shown = normal_;
  if (!isEnabled()) {
    if (disabled_) shown = disabled_;
  } else if (isSelected() && selected_) {
    shown = selected_;
  }
  for (Node* n : {normal_, selected_, disabled_})
    if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

std::string MenuItemSprite::getFrameName() const {
  return normal_ ? normal_->getFrameName() : std::string();
}

}  // namespace eng
