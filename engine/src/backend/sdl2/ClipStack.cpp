/*
 * Stores running intersections, so the top entry alone is the effective clip and a pop needs no
 * recalculation.
 */
#include "backend/sdl2/ClipStack.h"

#include <algorithm>

namespace eng::backend {

void ClipStack::push(const Rect& worldRect) {
  stack_.push_back(stack_.empty() ? worldRect : intersect(stack_.back(), worldRect));
}

void ClipStack::pop() {
  if (!stack_.empty()) stack_.pop_back();
}

Rect ClipStack::intersect(const Rect& a, const Rect& b) {
  float minX = std::max(a.getMinX(), b.getMinX());
  float minY = std::max(a.getMinY(), b.getMinY());
  float maxX = std::min(a.getMaxX(), b.getMaxX());
  float maxY = std::min(a.getMaxY(), b.getMaxY());
  // Rectangles that only touch count as apart. The zero size keeps later nested clips empty too.
  if (maxX <= minX || maxY <= minY) return {a.origin, Size{}};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng::backend
