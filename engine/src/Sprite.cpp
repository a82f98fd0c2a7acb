/*
 * Shows one sprite frame, taken from an image file, part of one, or the frame cache. The creation
 * paths that start with an image end in setSpriteFrame, which stores the frame and sizes the node
 * to the frame's original, untrimmed size. Drawing then maps the trimmed pixels into the current
 * content rectangle and queues a single image command. A sprite without a frame draws nothing.
 */
#include "eng/Sprite.h"

#include "AutoreleasedInit.h"
#include "SpriteImageFrame.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"

namespace eng {
namespace {

AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  return createWithInit<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  return createWithInit<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    log("Sprite: no sprite frame named '%s'", frameName.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return createWithInit<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() {
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  SpriteFrame* frame = spriteFrameForImage(file, nullptr);
  if (!frame || !initWithSpriteFrame(frame)) return false;
  // Must follow initWithSpriteFrame, which clears the file name through setSpriteFrame.
  fileName_ = file;
  return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  SpriteFrame* frame = spriteFrameForImage(file, &rect);
  if (!frame || !initWithSpriteFrame(frame)) return false;
  fileName_ = file;
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  setSpriteFrame(frame);
  return true;
}

// A null frame leaves the current one in place. The file name is cleared because it would
// otherwise hide the new frame's name in getFrameName.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame_ = frame;
  fileName_.clear();
  setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  // A failed lookup returns before anything changes, so the sprite keeps showing its old frame.
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    log("Sprite: no sprite frame named '%s'", frameName.c_str());
    return false;
  }
  setSpriteFrame(frame);
  return true;
}

void Sprite::setTexture(const std::string& file) {
  SpriteFrame* frame = spriteFrameForImage(file, nullptr);
  if (!frame) return;
  setSpriteFrame(frame);
  // Set last, since setSpriteFrame has just cleared it.
  fileName_ = file;
}

// A sprite made from a file reports the path it was given; otherwise the frame's own name is used,
// or an empty string without a frame.
std::string Sprite::getFrameName() const {
  if (!fileName_.empty()) return fileName_;
  return frame_ ? frame_->getName() : std::string();
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  if (!frame_) return;
  const Size& original = frame_->getOriginalSize();
  const Size trimmed = frame_->getTrimmedSize();
  // The original size is a divisor below. The negated test also turns away NaN.
  if (!(original.width > 0) || !(original.height > 0)) return;

  // The untrimmed frame fills the content rectangle; the stored pixels sit inside it, moved
  // from its centre by the frame's offset. Flips mirror the content rectangle.
  AffineTransform t = toWorld;
  // Maps x to width - x: in a content width of 100, x = 10 lands at 90, so the picture stays
  // inside the rectangle.
  if (flipX_) t = t * AffineTransform{-1, 0, 0, 1, contentSize_.width, 0};
  if (flipY_) t = t * AffineTransform{1, 0, 0, -1, 0, contentSize_.height};
  // The scale comes before the shift because trim and offset are measured in the frame's units,
  // not the node's.
  t = t * scaling(contentSize_.width / original.width, contentSize_.height / original.height);
  const Vec2& offset = frame_->getOffset();
  // An original of 100 by 80 trimmed to 60 by 40 with offset (5,-3) puts the pixels' corner at (20
  // + 5, 20 - 3) = (25,17).
  t = t * translation((original.width - trimmed.width) / 2 + offset.x,
                      (original.height - trimmed.height) / 2 + offset.y);
  queue.addImage(t, trimmed, frame_->getImagePath(), frame_->getRect(), frame_->isRotated(),
                 Color4B(color_, opacity), this);
}

}  // namespace eng
