// One look of a widget (normal, pressed, disabled, check mark ...): a sprite that is drawn by
// the widget itself and is not one of its children, so the game's own children of a button
// stay the only ones it sees.
#pragma once

#include <string>

#include "eng/Ref.h"
#include "eng/Sprite.h"
#include "eng/ui/Widget.h"

namespace eng {
class RenderQueue;
}

namespace eng::ui {

class WidgetImage {
 public:
  // Shows `name`, an image file (LOCAL) or a frame of a loaded atlas (PLIST); an empty name
  // clears the look. False (logged with `owner`) when it cannot be found; the look is then
  // left as it was.
  bool load(const std::string& name, Widget::TextureResType type, const char* owner);
  void clear();
  bool empty() const { return !sprite_; }
  Sprite* sprite() const { return sprite_.get(); }
  const std::string& name() const { return name_; }
  Size size() const { return sprite_ ? sprite_->getContentSize() : Size::ZERO; }
  // Draws the image centred on `centre` of the widget, scaled by `scale`, tinted `color`.
  void draw(RenderQueue& queue, const AffineTransform& widgetToWorld, uint8_t opacity,
            const Vec2& centre, float scale, const Color3B& color);

 private:
  RefPtr<Sprite> sprite_;
  std::string name_;
};

}  // namespace eng::ui
