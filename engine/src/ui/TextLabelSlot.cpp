/*
 * Keeps one Label between draws: show() replaces it when the font or size differs and otherwise
 * updates it in place, and draw() places and visits it if there is one.
 */
#include "ui/TextLabelSlot.h"

#include "eng/Log.h"

namespace eng::ui {

void TextLabelSlot::show(const std::string& text, const std::string& font, float size,
                         const Color4B& color, float maxLineWidth, TextHAlignment align) {
  if (font.empty()) {
    clear();
    return;
  }
  if (!label_ || font != font_ || size != size_) {
    label_.reset();
    font_ = font;
    size_ = size;
    Label* label = Label::createWithTTF(text, font, size, maxLineWidth, align);
    if (!label) {
      // After a failure label_ stays empty, so the next show() tries to load again; failedFont_
      // only keeps the same name from being logged again until a different font fails.
      if (failedFont_ != font) log("widget text: font '%s' cannot be used", font.c_str());
      failedFont_ = font;
      return;
    }
    label_ = label;
  }
  label_->setString(text);
  if (label_->getMaxLineWidth() != maxLineWidth) label_->setMaxLineWidth(maxLineWidth);
  label_->setAlignment(align);
  label_->setTextColor(color);
}

void TextLabelSlot::clear() {
  label_.reset();
  font_.clear();
  size_ = 0;
}

void TextLabelSlot::draw(RenderQueue& queue, const AffineTransform& widgetToWorld, uint8_t opacity,
                         const Vec2& position, const Vec2& anchor, float scale) {
  if (!label_) return;
  label_->setAnchorPoint(anchor);
  label_->setPosition(position);
  label_->setScale(scale);
  label_->visit(queue, widgetToWorld, opacity);
}

}  // namespace eng::ui
