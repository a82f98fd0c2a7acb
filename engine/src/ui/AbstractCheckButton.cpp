/*
 * Draws a two-state widget from five images: a background, its highlighted variant, a cross, and
 * disabled variants of background and cross. Loading fills the image objects and lets the normal
 * background, or failing that the cross, set the widget's size. Drawing picks a background and a
 * cross from the bright and highlighted state, then adds the cross when selected_ is set. Changing
 * the selection just stores the flag, which the next draw reads.
 */
#include "eng/ui/AbstractCheckButton.h"

#include "ui/WidgetImage.h"

namespace eng::ui {

// All five image objects exist from the start, so the other methods test empty() and need no null
// checks.
AbstractCheckButton::AbstractCheckButton()
    : background_(std::make_unique<WidgetImage>()),
      backgroundSelected_(std::make_unique<WidgetImage>()),
      cross_(std::make_unique<WidgetImage>()),
      backgroundDisabled_(std::make_unique<WidgetImage>()),
      crossDisabled_(std::make_unique<WidgetImage>()) {}

// Defined here, where WidgetImage is a complete type, as unique_ptr needs that to delete it.
AbstractCheckButton::~AbstractCheckButton() = default;

bool AbstractCheckButton::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

bool AbstractCheckButton::init(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType) {
  // The base setup has to succeed before textures are loaded, since loading sets the content size.
  return init() && loadTextures(backGround, backGroundSelected, cross, backGroundDisabled,
                                frontCrossDisabled, texType);
}

bool AbstractCheckButton::loadTextures(const std::string& backGround,
                                       const std::string& backGroundSelected,
                                       const std::string& cross,
                                       const std::string& backGroundDisabled,
                                       const std::string& frontCrossDisabled,
                                       TextureResType texType) {
  // Results are kept in separate variables so that a failed load does not stop the ones after it;
  // chaining the calls with && would skip them. The background goes first because the cross loader
  // checks whether it is empty.
  const bool a = loadTextureBackGround(backGround, texType);
  const bool b = loadTextureBackGroundSelected(backGroundSelected, texType);
  const bool c = loadTextureFrontCross(cross, texType);
  const bool d = loadTextureBackGroundDisabled(backGroundDisabled, texType);
  const bool e = loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
  return a && b && c && d && e;
}

bool AbstractCheckButton::loadTextureBackGround(const std::string& name, TextureResType texType) {
  if (!background_->load(name, texType, getTypeName().c_str())) return false;
  // Reached after a successful load, so a failed one leaves the widget's size alone.
  setContentSize(background_->size());
  return true;
}

bool AbstractCheckButton::loadTextureBackGroundSelected(const std::string& name,
                                                        TextureResType texType) {
  return backgroundSelected_->load(name, texType, getTypeName().c_str());
}

bool AbstractCheckButton::loadTextureFrontCross(const std::string& name, TextureResType texType) {
  if (!cross_->load(name, texType, getTypeName().c_str())) return false;
  // The cross decides the size only when there is no background to do so; otherwise a small cross
  // would shrink the widget.
  if (background_->empty()) setContentSize(cross_->size());
  return true;
}

bool AbstractCheckButton::loadTextureBackGroundDisabled(const std::string& name,
                                                        TextureResType texType) {
  return backgroundDisabled_->load(name, texType, getTypeName().c_str());
}

bool AbstractCheckButton::loadTextureFrontCrossDisabled(const std::string& name,
                                                        TextureResType texType) {
  return crossDisabled_->load(name, texType, getTypeName().c_str());
}

void AbstractCheckButton::setSelected(bool selected) { selected_ = selected; }

std::string AbstractCheckButton::getFrameName() const { return background_->name(); }

void AbstractCheckButton::draw(RenderQueue& queue, const AffineTransform& toWorld,
                               uint8_t opacity) {
  const Size& size = getContentSize();
  const Vec2 centre(size.width / 2, size.height / 2);
  WidgetImage* back = background_.get();
  WidgetImage* front = cross_.get();
  // Background and cross fall back separately: a dimmed widget with no disabled cross still shows
  // its normal cross over the disabled background. The disabled look takes precedence over
  // highlighting. Note that backgroundSelected_ follows the highlight, not selected_, which
  // controls the cross alone.
  if (!isBright()) {
    if (!backgroundDisabled_->empty()) back = backgroundDisabled_.get();
    if (!crossDisabled_->empty()) front = crossDisabled_.get();
  } else if (isHighlighted() && !backgroundSelected_->empty()) {
    back = backgroundSelected_.get();
  }
  // The background is queued before the cross so that the cross lies on top. Both are centred and
  // unscaled.
  back->draw(queue, toWorld, opacity, centre, 1, getColor());
  if (selected_) front->draw(queue, toWorld, opacity, centre, 1, getColor());
}

}  // namespace eng::ui
