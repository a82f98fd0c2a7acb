/*
 * Describes a rectangle of an image, with the turn, offset and original size needed to draw it as
 * if it had never been trimmed or rotated.
 */
#include "eng/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& image, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
  return createAutoreleased<SpriteFrame>(image, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(const std::string& image, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
  if (image.empty() || rect.origin.x < 0 || rect.origin.y < 0 || !(rect.size.width > 0) ||
      !(rect.size.height > 0))
    return false;
  image_ = image;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  // An original size without area falls back to the trimmed size, which reads rect_ and rotated_,
  // so those are set first.
  originalSize_ =
      originalSize.width > 0 && originalSize.height > 0 ? originalSize : getTrimmedSize();
  return true;
}

Size SpriteFrame::getTrimmedSize() const {
  // A turned frame stored as 20 by 50 is 50 by 20 when upright.
  return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
}

}  // namespace eng
