// A progress bar: shows the part of its sprite's frame that the percentage uncovers. The bar
// grows from the midpoint (0..1 in each axis: (0, y) grows rightwards from the left edge,
// (1, y) leftwards from the right edge, 0.5 from the middle both ways) along the axes whose
// change rate is 1; an axis with rate 0 is always shown whole.
#pragma once

#include <string>

#include "eng/Node.h"
#include "eng/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
 public:
  // Only bars are drawn (a sector of an image cannot be cut out as a rectangle).
  enum class Type { BAR };

  // Null (logged) without a sprite.
  static ProgressTimer* create(Sprite* sprite);
  bool initWithSprite(Sprite* sprite);

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  // Each coordinate is kept within 0..1.
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return changeRate_; }
  // Kept within 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }

  // The timer takes the sprite's size; the sprite is drawn by the timer, not as a child.
  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  // The uncovered part in the timer's space, and the frame's pixels it shows (y down from the
  // image's top-left, as stored, turned when the frame is). Empty when nothing shows.
  Rect getVisibleRect() const;
  Rect getVisibleSourceRect() const;

  std::string getTypeName() const override { return "ProgressTimer"; }
  // The sprite's frame name.
  std::string getFrameName() const override;
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 private:
  // The uncovered part of the stored pixels, in the timer's space, and its source rectangle.
  bool visiblePart(Rect* local, Rect* source) const;

  RefPtr<Sprite> sprite_;
  Type type_ = Type::BAR;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 changeRate_{1, 1};
  float percentage_ = 0;
};

}  // namespace eng
