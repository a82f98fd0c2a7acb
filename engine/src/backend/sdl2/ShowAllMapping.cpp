/*
 * Fixes one scale and offset at construction, then converts points and rectangles with them,
 * flipping y on the way.
 */
#include "backend/sdl2/ShowAllMapping.h"

#include <algorithm>

namespace eng::backend {

ShowAllMapping::ShowAllMapping(const Size& design, int targetWidth, int targetHeight)
    : design_(design) {
  // scale_ stays 0, which makes draw() skip the frame and toDesign() return a default point.
  if (design.width <= 0 || design.height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  // A 1000 x 500 design on a 1000 x 1000 target gets min(1, 2) = 1 and the offset (0, 250).
  scale_ = std::min(static_cast<float>(targetWidth) / design.width,
                    static_cast<float>(targetHeight) / design.height);
  offset_ = {(static_cast<float>(targetWidth) - design.width * scale_) / 2,
             (static_cast<float>(targetHeight) - design.height * scale_) / 2};
}

Vec2 ShowAllMapping::toTarget(const Vec2& designPoint) const {
  return {offset_.x + designPoint.x * scale_,
          offset_.y + (design_.height - designPoint.y) * scale_};
}

Vec2 ShowAllMapping::toDesign(const Vec2& targetPoint) const {
  if (scale_ <= 0) return {};
  float x = (targetPoint.x - offset_.x) / scale_;
  float y = design_.height - (targetPoint.y - offset_.y) / scale_;
  return {std::clamp(x, 0.0f, design_.width), std::clamp(y, 0.0f, design_.height)};
}

Rect ShowAllMapping::toTargetRect(const Rect& designRect) const {
  // The upper edge is the largest design y, which maps to the smallest target y.
  Vec2 topLeft = toTarget({designRect.getMinX(), designRect.getMaxY()});
  return {topLeft, designRect.size * scale_};
}

}  // namespace eng::backend
