/*
 * Loads a sprite by image or frame name, keeps it together with that name, and draws it with the
 * position, scale and tint passed for that draw.
 */
#include "ui/WidgetImage.h"

#include "eng/Log.h"

namespace eng::ui {

bool WidgetImage::load(const std::string& name, Widget::TextureResType type, const char* owner) {
  if (name.empty()) {
    // An empty name counts as success, so callers can use it to remove a look.
    clear();
    return true;
  }
  Sprite* s = type == Widget::TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                                    : Sprite::create(name);
  if (!s) {
    log("%s: %s '%s' not found", owner,
        type == Widget::TextureResType::PLIST ? "sprite frame" : "image", name.c_str());
    return false;
  }
  // draw() relies on this anchor: setPosition(centre) then puts the sprite's middle there.
  s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  sprite_ = s;
  name_ = name;
  return true;
}

void WidgetImage::clear() {
  sprite_.reset();
  name_.clear();
}

void WidgetImage::draw(RenderQueue& queue, const AffineTransform& widgetToWorld, uint8_t opacity,
                       const Vec2& centre, float scale, const Color3B& color) {
  if (!sprite_) return;
  sprite_->setPosition(centre);
  sprite_->setScale(scale);
  sprite_->setColor(color);
  sprite_->visit(queue, widgetToWorld, opacity);
}

}  // namespace eng::ui
