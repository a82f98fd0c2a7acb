#include <algorithm>

#include "AutoreleasedInit.h"
#include "SpriteImageFrame.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"
#include "eng/Sprite.h"

namespace eng {
namespace {

// Splits `length` of the source into kept ends and a middle, and the same for `target`:
// the ends keep their size unless they do not fit, then they shrink in proportion.
struct Spans {
  float source[4];  // boundaries: 0, first end, second end, length
  float target[4];
};

Spans split(float length, float from, float to, float target) {
  const float lo = std::clamp(from, 0.0f, length);
  const float hi = std::clamp(to, lo, length);
  float first = lo, last = length - hi;
  if (first + last > target && first + last > 0) {
    const float k = target / (first + last);
    first *= k;
    last *= k;
  }
  return {{0, lo, hi, length}, {0, first, target - last, target}};
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  return createWithInit<Scale9Sprite>([&](Scale9Sprite* s) {
    SpriteFrame* frame = spriteFrameForImage(file, nullptr);
    return frame && s->initWithSpriteFrame(frame, capInsets, file);
  });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    log("Scale9Sprite: no sprite frame named '%s'", frameName.c_str());
    return nullptr;
  }
  return createWithInit<Scale9Sprite>(
      [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets, frameName); });
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets,
                                       const std::string& name) {
  if (!frame) return false;
  frame_ = frame;
  insets_ = capInsets;
  name_ = name;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setContentSize(frame->getOriginalSize());
  return true;
}

void Scale9Sprite::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  if (!frame_) return;
  // The stored pixels turned upright; the insets are measured in them, y down from the top.
  const Size source = frame_->getTrimmedSize();
  Rect middle = insets_;
  if (!(middle.size.width > 0) || !(middle.size.height > 0))
    middle = Rect(source.width / 3, source.height / 3, source.width / 3, source.height / 3);
  const Spans across = split(source.width, middle.getMinX(), middle.getMaxX(), contentSize_.width);
  const Spans down = split(source.height, middle.getMinY(), middle.getMaxY(), contentSize_.height);

  const Rect& stored = frame_->getRect();
  const bool rotated = frame_->isRotated();
  const Color4B tint(color_, opacity);
  for (int row = 0; row < 3; ++row) {
    const float sy = down.source[row], sh = down.source[row + 1] - sy;
    // Rows run down in the image and up in the node: the top row ends at the content's top.
    const float dh = down.target[row + 1] - down.target[row];
    const float dy = contentSize_.height - down.target[row + 1];
    for (int col = 0; col < 3; ++col) {
      const float sx = across.source[col], sw = across.source[col + 1] - sx;
      const float dx = across.target[col], dw = across.target[col + 1] - dx;
      if (!(sw > 0) || !(sh > 0) || !(dw > 0) || !(dh > 0)) continue;
      // A turned frame stores the upright column x at row x and the upright row y at column
      // (height - y), counted from the stored rectangle's right side.
      const Rect piece =
          rotated ? Rect(stored.origin.x + source.height - sy - sh, stored.origin.y + sx, sh, sw)
                  : Rect(stored.origin.x + sx, stored.origin.y + sy, sw, sh);
      const AffineTransform at = toWorld * AffineTransform{1, 0, 0, 1, dx, dy};
      queue.addImage(at, Size(dw, dh), frame_->getImagePath(), piece, rotated, tint, this);
    }
  }
}

}  // namespace eng
