// A line of TrueType text a widget draws itself (edit box text and placeholder, text field,
// button title): a label kept between frames and rebuilt only when its font or size changes.
#pragma once

#include <string>

#include "eng/Label.h"
#include "eng/Ref.h"

namespace eng::ui {

class TextLabelSlot {
 public:
  // Shows `text` in `font` at `size`, wrapped at `maxLineWidth` (0: no wrapping). An empty
  // font leaves the slot without a label; a font that cannot be loaded is logged once.
  void show(const std::string& text, const std::string& font, float size, const Color4B& color,
            float maxLineWidth = 0, TextHAlignment align = TextHAlignment::LEFT);
  void clear();
  Label* label() const { return label_.get(); }
  // The label's size, or zero without a label.
  Size size() const { return label_ ? label_->getContentSize() : Size::ZERO; }
  // Draws the label with its anchor at `position` of the widget.
  void draw(RenderQueue& queue, const AffineTransform& widgetToWorld, uint8_t opacity,
            const Vec2& position, const Vec2& anchor, float scale = 1);

 private:
  RefPtr<Label> label_;
  std::string font_, failedFont_;
  float size_ = 0;
};

}  // namespace eng::ui
