#include "eng/ProgressTimer.h"

#include <algorithm>

#include "eng/Log.h"
#include "eng/RenderQueue.h"

namespace eng {
namespace {

// The shown span of one axis, as fractions 0..1: a share `f` of the axis around midpoint `m`.
void span(float m, float f, float* lo, float* hi) {
  *lo = m - m * f;
  *hi = m + (1 - m) * f;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  if (timer->initWithSprite(sprite)) {
    timer->autorelease();
    return timer;
  }
  delete timer;
  return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!sprite) {
    log("ProgressTimer: no sprite");
    return false;
  }
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (!sprite) return;
  sprite_ = sprite;
  setContentSize(sprite->getContentSize());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  changeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) {
  // NaN stays out: it compares false both ways and would pass a plain clamp.
  percentage_ = percentage > 0 ? std::min(percentage, 100.0f) : 0;
}

std::string ProgressTimer::getFrameName() const {
  return sprite_ ? sprite_->getFrameName() : std::string();
}

bool ProgressTimer::visiblePart(Rect* local, Rect* source) const {
  SpriteFrame* frame = sprite_ ? sprite_->getSpriteFrame() : nullptr;
  if (!frame) return false;
  const Size& size = sprite_->getContentSize();
  const Size& original = frame->getOriginalSize();
  const Size trimmed = frame->getTrimmedSize();
  if (!(original.width > 0) || !(original.height > 0)) return false;

  // Where the stored pixels sit in the content rectangle, as the sprite draws them.
  const float sx = size.width / original.width, sy = size.height / original.height;
  const Vec2& offset = frame->getOffset();
  const Rect pixels(sx * ((original.width - trimmed.width) / 2 + offset.x),
                    sy * ((original.height - trimmed.height) / 2 + offset.y), sx * trimmed.width,
                    sy * trimmed.height);
  if (!(pixels.size.width > 0) || !(pixels.size.height > 0)) return false;

  // The uncovered part of the content rectangle.
  const float p = percentage_ / 100;
  float x0, x1, y0, y1;
  span(midpoint_.x, 1 - changeRate_.x * (1 - p), &x0, &x1);
  span(midpoint_.y, 1 - changeRate_.y * (1 - p), &y0, &y1);
  const float left = std::max(x0 * size.width, pixels.getMinX());
  const float right = std::min(x1 * size.width, pixels.getMaxX());
  const float bottom = std::max(y0 * size.height, pixels.getMinY());
  const float top = std::min(y1 * size.height, pixels.getMaxY());
  if (!(right > left) || !(top > bottom)) return false;
  *local = Rect(left, bottom, right - left, top - bottom);

  // The same part as fractions of the stored pixels (y up), then in the file.
  const float u0 = (left - pixels.getMinX()) / pixels.size.width;
  const float u1 = (right - pixels.getMinX()) / pixels.size.width;
  const float v0 = (bottom - pixels.getMinY()) / pixels.size.height;
  const float v1 = (top - pixels.getMinY()) / pixels.size.height;
  const Rect& r = frame->getRect();
  if (frame->isRotated()) {
    // Stored turned clockwise: the frame's left edge is the rectangle's top, its bottom edge
    // the rectangle's left.
    *source = Rect(r.origin.x + v0 * r.size.width, r.origin.y + u0 * r.size.height,
                   (v1 - v0) * r.size.width, (u1 - u0) * r.size.height);
  } else {
    *source = Rect(r.origin.x + u0 * r.size.width, r.origin.y + (1 - v1) * r.size.height,
                   (u1 - u0) * r.size.width, (v1 - v0) * r.size.height);
  }
  return true;
}

Rect ProgressTimer::getVisibleRect() const {
  Rect local, source;
  return visiblePart(&local, &source) ? local : Rect::ZERO;
}

Rect ProgressTimer::getVisibleSourceRect() const {
  Rect local, source;
  return visiblePart(&local, &source) ? source : Rect::ZERO;
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  Rect local, source;
  if (!visiblePart(&local, &source)) return;
  SpriteFrame* frame = sprite_->getSpriteFrame();
  const AffineTransform at = toWorld * AffineTransform{1, 0, 0, 1, local.origin.x, local.origin.y};
  const auto alpha = static_cast<uint8_t>(opacity * sprite_->getOpacity() / 255);
  queue.addImage(at, local.size, frame->getImagePath(), source, frame->isRotated(),
                 Color4B(sprite_->getColor(), alpha), this);
}

}  // namespace eng
