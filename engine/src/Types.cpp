/*
 * Defines the shared constants for points, sizes, rectangles, colours and the identity transform,
 * and computes the bounding box of a transformed rectangle.
 */
#include "eng/Types.h"

#include <algorithm>

namespace eng {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const AffineTransform AffineTransform::IDENTITY{};

// All four corners are needed, since a rotation can make another corner the extreme one. With a
// quarter turn mapping (x, y) to (-y, x), the rectangle {0, 0, 2, 1} spans x from -1 to 0 and y
// from 0 to 2, giving {-1, 0, 1, 2}.
Rect AffineTransform::applyToRect(const Rect& r) const {
  const Vec2 pts[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                           apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Vec2& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
