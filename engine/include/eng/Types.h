// Value types of the engine: points, sizes, rectangles, colours and 2D transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// Small copyable values with public fields, holding no resources and sharing no mutable state.
// Default construction gives zeros for the geometry, opaque white for the colours and the identity
// for the transform. A rectangle is built from a point and a size, and a transform maps points,
// chains with other transforms and can be inverted. The equality operators compare floats exactly,
// so values that went through arithmetic may need a tolerance instead.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  // The tolerance applies to each axis separately, not to the distance: with eps 1, points (0, 0)
  // and (1, 1) are equal although they lie about 1.41 apart.
  bool equals(const Vec2& o, float eps = 1e-4f) const {
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
  }
  // Only declared here, because Vec2 is still incomplete inside its own body; the definition
  // belongs in one source file.
  static const Vec2 ZERO;
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vec4& o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
  }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  static const Size ZERO;
};

// The origin is the corner with the smallest x and y as long as the size is not negative. Whether
// that corner is at the bottom or the top depends on the space: image rectangles count y
// downwards.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  // All four edges count as inside, so (10, 5) lies in both Rect(0, 0, 10, 10) and its right
  // neighbour Rect(10, 0, 10, 10).
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Rules out the four ways of lying apart. The comparisons are strict, so rectangles that merely
  // share an edge or corner intersect.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  static const Rect ZERO;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY, ORANGE;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  static const Color4B WHITE, BLACK;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ o: first o, then this.
  constexpr AffineTransform operator*(const AffineTransform& o) const {
    // Order matters, since the translation of o also passes through this transform. Scale by 2
    // times a move by (5, 0) gives tx = 10 and sends (1, 0) to (12, 0); the other way round gives
    // (7, 0).
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A zero determinant means the plane is flattened, for instance by a zero scale, and cannot be
    // undone. The identity comes back then, with no sign of failure to the caller.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The move has to be undone through the inverted axes: for scale 2 and tx = 10, ia is 0.5 and
    // the new tx is -5, so x = 12 returns to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Axis-aligned bounds of a rectangle after the transform.
  Rect applyToRect(const Rect& r) const;
  static const AffineTransform IDENTITY;
};

}  // namespace eng
