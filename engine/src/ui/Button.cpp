/*
 * Draws a button from normal, pressed and disabled images with a title on top. The normal image
 * sets the content size, and currentImage chooses what to show from the bright and highlighted
 * state. The title is either a label supplied by the caller or one kept in titleSlot_; the title
 * setters store their value and call rebuildTitle, which brings the label in use up to date.
 * Drawing places and scales image and title together.
 */
#include "eng/ui/Button.h"

#include <algorithm>

#include "ui/TextLabelSlot.h"
#include "ui/WidgetImage.h"

namespace eng::ui {
namespace {

// Title text without a size of its own fills half the button's height.
constexpr float kTitleHeightShare = 0.5f;

}  // namespace

// Images and title slot are created up front, so later code uses them without null checks.
Button::Button()
    : normal_(std::make_unique<WidgetImage>()),
      pressed_(std::make_unique<WidgetImage>()),
      disabled_(std::make_unique<WidgetImage>()),
      titleSlot_(std::make_unique<TextLabelSlot>()) {}

Button::~Button() = default;

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
  return createAutoreleased<Button>(normalImage, selectedImage, disableImage, texType);
}

bool Button::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disableImage, TextureResType texType) {
  return init() && loadTextures(normalImage, selectedImage, disableImage, texType);
}

bool Button::loadTextures(const std::string& normal, const std::string& selected,
                          const std::string& disabled, TextureResType texType) {
  // Each load runs even if an earlier one failed, so one bad name does not cost the button its
  // other images.
  const bool a = loadTextureNormal(normal, texType);
  const bool b = loadTexturePressed(selected, texType);
  const bool c = loadTextureDisabled(disabled, texType);
  return a && b && c;
}

bool Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
  if (!normal_->load(normal, texType, "Button")) return false;
  setContentSize(normal_->size());
  // An automatic title size depends on the height that has just changed, so the title is rebuilt;
  // an explicit size is unaffected.
  if (titleSize_ <= 0) rebuildTitle();
  return true;
}

bool Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
  return pressed_->load(selected, texType, "Button");
}

bool Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
  return disabled_->load(disabled, texType, "Button");
}

// Missing pressed or disabled images fall back to the normal one, so the result is not null.
// Disabled is tested first and wins over highlighting.
WidgetImage* Button::currentImage() const {
  if (!isBright()) return disabled_->empty() ? normal_.get() : disabled_.get();
  if (isHighlighted() && !pressed_->empty()) return pressed_.get();
  return normal_.get();
}

Sprite* Button::getCurrentImage() const { return currentImage()->sprite(); }

std::string Button::getFrameName() const { return normal_->name(); }

float Button::getTitleFontSize() const {
  // A size of 0 or less means automatic: a button 80 high gets a title of 40. The floor of 1 keeps
  // a button without height from asking for a zero font size.
  if (titleSize_ > 0) return titleSize_;
  return std::max(1.0f, getContentSize().height * kTitleHeightShare);
}

void Button::setTitleText(const std::string& text) {
  title_ = text;
  rebuildTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
  titleFont_ = fontFile;
  rebuildTitle();
}

void Button::setTitleFontSize(float size) {
  titleSize_ = size;
  rebuildTitle();
}

void Button::setTitleColor(const Color3B& color) {
  titleColor_ = color;
  rebuildTitle();
}

// The button takes over the label's current text, so the rebuild writes the same string back.
// Passing null returns to the button's own slot, with the title emptied.
void Button::setTitleLabel(Label* label) {
  callerLabel_ = label;
  title_ = label ? label->getString() : std::string();
  rebuildTitle();
}

Label* Button::getTitleLabel() const {
  return callerLabel_ ? callerLabel_.get() : titleSlot_->label();
}

void Button::rebuildTitle() {
  // A caller's label receives the text alone. Font, size and colour set on the button are stored
  // but do not alter it, and they take effect once the button's own label is used again.
  if (callerLabel_) {
    callerLabel_->setString(title_);
    return;
  }
  if (title_.empty()) {
    titleSlot_->clear();
    return;
  }
  titleSlot_->show(title_, titleFont_.empty() ? getDefaultFont() : titleFont_, getTitleFontSize(),
                   Color4B(titleColor_, 255));
}

void Button::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  const Size& size = getContentSize();
  const Vec2 centre(size.width / 2, size.height / 2);
  // zoomScale_ is the extra share, not the full factor: 0.1 enlarges the highlighted button to 1.1
  // times its size, provided pressedAction_ is set.
  const float scale = isHighlighted() && pressedAction_ ? 1 + zoomScale_ : 1;
  currentImage()->draw(queue, toWorld, opacity, centre, scale, getColor());
  if (Label* title = getTitleLabel()) {
    // Anchor, position and scale are rewritten on each draw, so values set on the title label from
    // outside do not last. This keeps the title centred after a size change and in step with the
    // image's zoom.
    title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    title->setPosition(centre);
    title->setScale(scale);
    title->visit(queue, toWorld, opacity);
  }
}

}  // namespace eng::ui
