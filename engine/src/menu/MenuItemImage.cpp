/*
 * Builds a sprite-backed menu item from names instead of ready-made nodes. The create functions
 * end in initWithNames, which turns up to three names into sprites, read either as image files or
 * as sprite frame names, and hands them to initWithNormalSprite. A normal name is mandatory; the
 * other two may be empty. The frame setters swap single images later through the image setters.
 */
#include "eng/MenuItemImage.h"

#include "eng/Log.h"
#include "eng/Sprite.h"

namespace eng {
namespace {

// The sprite for a named file or frame; `ok` turns false when a name is given but cannot be
// found.
Sprite* spriteFor(const std::string& name, bool frame, bool& ok) {
  // An empty name means the image is not wanted, so the result is null while ok stays as it was.
  // The caller can thus tell an omitted image from a missing one.
  if (name.empty()) return nullptr;
  Sprite* s = frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
  if (!s) {
    log("MenuItemImage: %s '%s' not found", frame ? "sprite frame" : "image", name.c_str());
    ok = false;
  }
  return s;
}

}  // namespace

MenuItemImage* MenuItemImage::create() { return createAutoreleased<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, const Callback& callback) {
  // The empty disabled name makes the item go without a disabled sprite.
  return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
  auto* item = new MenuItemImage();
  if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame,
                                                         const std::string& disabledFrame,
                                                         const Callback& callback) {
  auto* item = new MenuItemImage();
  if (item->initWithSpriteFrameNames(normalFrame, selectedFrame, disabledFrame, callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

// Skips the name checks of initWithNames, so an item made by create() without arguments starts
// with no images and can be given them later through the setters.
bool MenuItemImage::init() { return initWithCallback(nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage,
                                        const Callback& callback) {
  return initWithNames(normalImage, selectedImage, disabledImage, false, callback);
}

bool MenuItemImage::initWithSpriteFrameNames(const std::string& normalFrame,
                                             const std::string& selectedFrame,
                                             const std::string& disabledFrame,
                                             const Callback& callback) {
  return initWithNames(normalFrame, selectedFrame, disabledFrame, true, callback);
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, bool frames,
                                  const Callback& callback) {
  // Checked here because spriteFor treats an empty name as acceptable and would leave ok true.
  if (normal.empty()) {
    log("MenuItemImage: no normal image");
    return false;
  }
  // ok is shared by the three lookups and is only ever turned false. All three run before it is
  // tested, so every name that cannot be found is logged in one pass, and one bad optional name is
  // enough to fail the whole init.
  bool ok = true;
  Sprite* n = spriteFor(normal, frames, ok);
  Sprite* s = spriteFor(selected, frames, ok);
  Sprite* d = spriteFor(disabled, frames, ok);
  return ok && initWithNormalSprite(n, s, d, callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
  // A null frame is ignored and the current image stays; to clear an image, pass null to the image
  // setter itself.
  if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
  if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
  if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace eng
