/*
 * Turns drawing calls into DrawCommand records, one per call, and passes each to add in call
 * order. Images, fills and texts carry a quad already in world space plus their owner; clip
 * commands carry neither.
 */
#include "eng/RenderQueue.h"

namespace eng {
namespace {

// Corners are transformed one by one, so a rotated node keeps its shape. They go round the edge: a
// 10 by 5 rectangle at the origin gives (0,0), (10,0), (10,5), (0,5) before the transform.
void setQuad(DrawCommand& c, const AffineTransform& t, const Rect& r) {
  c.quad[0] = t.apply({r.getMinX(), r.getMinY()});
  c.quad[1] = t.apply({r.getMaxX(), r.getMinY()});
  c.quad[2] = t.apply({r.getMaxX(), r.getMaxY()});
  c.quad[3] = t.apply({r.getMinX(), r.getMaxY()});
}

}  // namespace

void RenderQueue::addImage(const AffineTransform& toWorld, const Size& size,
                           const std::string& image, const Rect& source, bool rotated,
                           const Color4B& color, const void* owner) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Image;
  // The quad starts at the local origin, so a caller puts any shift into toWorld, as Sprite::draw
  // does.
  setQuad(c, toWorld, Rect(Vec2::ZERO, size));
  c.image = image;
  c.source = source;
  c.rotated = rotated;
  c.color = color;
  c.owner = owner;
  add(std::move(c));
}

void RenderQueue::addFill(const AffineTransform& toWorld, const Rect& local, const Color4B& color,
                          const void* owner) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  setQuad(c, toWorld, local);
  c.color = color;
  c.owner = owner;
  add(std::move(c));
}

void RenderQueue::addText(const AffineTransform& toWorld, const Rect& local,
                          const std::string& text, const std::string& font, float fontSize,
                          const Color4B& color, const void* owner) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  setQuad(c, toWorld, local);
  c.text = text;
  c.font = font;
  c.fontSize = fontSize;
  c.color = color;
  c.owner = owner;
  add(std::move(c));
}

// The rectangle must already be in world coordinates, since no transform is applied here.
void RenderQueue::pushClip(const Rect& worldRect) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PushClip;
  c.clip = worldRect;
  add(std::move(c));
}

void RenderQueue::popClip() {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PopClip;
  add(std::move(c));
}

}  // namespace eng
