// Linear steps between two values; at t = 1 each gives the end value exactly.
#pragma once

#include <cmath>
#include <cstdint>

#include "eng/Types.h"

namespace eng::tween {

inline float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
  return Vec2(lerp(a.x, b.x, t), lerp(a.y, b.y, t));
}

inline uint8_t lerp(uint8_t a, uint8_t b, float t) {
  if (t >= 1) return b;
  const long v = std::lround(lerp(static_cast<float>(a), static_cast<float>(b), t));
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline Color3B lerp(const Color3B& a, const Color3B& b, float t) {
  return Color3B(lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t));
}

}  // namespace eng::tween
