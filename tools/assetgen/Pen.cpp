/*
 * Every shape is cut into pixel rows: firstRow and endRow give the rows, the shape works out its
 * left and right edge at the row's centre, and span fills between them. Clipping happens in those
 * three helpers alone, so a shape may reach outside the clip without harm. Lines and arcs are
 * built from polygons and circles. Intervals are half open throughout, so two shapes that share an
 * edge neither overlap nor leave a gap.
 */
#include "assetgen/Pen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// Rounds before clamping, so a mix with t outside 0..1 stops at 0 or 255 instead of wrapping
// round.
uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Colour mix(Colour a, Colour b, double t) {
  return Colour{channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
                channel(a.b + (b.b - a.b) * t)};
}
Colour lighter(Colour c, double amount) { return mix(c, Colour{255, 255, 255}, amount); }
Colour darker(Colour c, double amount) { return mix(c, Colour{0, 0, 0}, amount); }
// The weights add up to 1000, so the result stays within 0..255 and white gives exactly 255.
int lumaOf(Colour c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

int Pen::firstRow(double top) const {
  // The first row whose centre, row + 0.5, is at or below top: 2.5 gives row 2, 2.6 gives row 3.
  return std::max(clip_.y, static_cast<int>(std::ceil(top - 0.5)));
}

int Pen::endRow(double bottom) const {
  // One past the last row, by the same rounding: a bottom of 2.5 ends before row 2, which a shape
  // starting at 2.5 then owns.
  return std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(bottom - 0.5)));
}

void Pen::span(int y, double x0, double x1, Colour c) {
  // From 1.2 to 4.6 this gives from = 1 and to = 5, the pixels with centres 1.5 to 4.5. A span
  // that is empty or wholly clipped draws nothing.
  const int from = std::max(clip_.x, static_cast<int>(std::ceil(x0 - 0.5)));
  const int to = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(x1 - 0.5)));
  if (to > from) canvas_->fill(SDL_Rect{from, y, to - from, 1}, c);
}

void Pen::rect(double x, double y, double w, double h, Colour c) {
  for (int row = firstRow(y); row < endRow(y + h); ++row) span(row, x, x + w, c);
}

void Pen::roundRect(double x, double y, double w, double h, double radius, Colour top,
                    Colour bottom, int bands) {
  radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
  // Equal colours need one band; otherwise the limit of 64 matches the array below. Four bands mix
  // at 0, 1/3, 2/3 and 1, so both end colours appear unmixed.
  bands = top == bottom ? 1 : std::clamp(bands, 2, 64);
  Colour colours[64];
  for (int i = 0; i < bands; ++i) colours[i] = mix(top, bottom, bands > 1 ? i / (bands - 1.0) : 0);
  for (int row = firstRow(y); row < endRow(y + h); ++row) {
    const double yc = row + 0.5;
    double inset = 0;
    const double fromEdge = std::min(yc - y, y + h - yc);
    // Within a corner the row is shortened by the circle's equation. With radius 10 and a centre
    // 0.5 below the top, d is 9.5 and the inset is 10 - sqrt(100 - 90.25), about 6.9 pixels on
    // each side.
    if (fromEdge < radius) {
      const double d = radius - fromEdge;
      inset = radius - std::sqrt(std::max(0.0, radius * radius - d * d));
    }
    const int band = h > 0 ? static_cast<int>((yc - y) / h * bands) : 0;
    span(row, x + inset, x + w - inset, colours[std::clamp(band, 0, bands - 1)]);
  }
}

void Pen::roundBorder(double x, double y, double w, double h, double radius, double width,
                      Colour c) {
  radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
  // Taking the width off the radius keeps the inner and outer corner arcs on the same centre. A
  // border wider than the radius gets square inner corners.
  const double innerRadius = std::max(0.0, radius - width);
  auto insetAt = [](double yc, double top, double height, double r) {
    const double fromEdge = std::min(yc - top, top + height - yc);
    if (fromEdge >= r) return 0.0;
    const double d = r - fromEdge;
    return r - std::sqrt(std::max(0.0, r * r - d * d));
  };
  for (int row = firstRow(y); row < endRow(y + h); ++row) {
    const double yc = row + 0.5;
    const double outer = insetAt(yc, y, h, radius);
    // Rows in the top and bottom strips are solid; the rows between them get a left and a right
    // piece around the hole.
    if (yc < y + width || yc > y + h - width) {
      span(row, x + outer, x + w - outer, c);
      continue;
    }
    const double inner = width + insetAt(yc, y + width, h - 2 * width, innerRadius);
    span(row, x + outer, x + inner, c);
    span(row, x + w - inner, x + w - outer, c);
  }
}

void Pen::ellipse(Point centre, double rx, double ry, Colour c) {
  // Both radii are divisors or factors below, so an empty ellipse leaves before the division by
  // ry.
  if (rx <= 0 || ry <= 0) return;
  for (int row = firstRow(centre.y - ry); row < endRow(centre.y + ry); ++row) {
    const double dy = (row + 0.5 - centre.y) / ry;
    if (dy * dy >= 1) continue;
    const double dx = rx * std::sqrt(1 - dy * dy);
    span(row, centre.x - dx, centre.x + dx, c);
  }
}

void Pen::ring(Point centre, double r, double width, Colour c) {
  const double inner = std::max(0.0, r - width);
  for (int row = firstRow(centre.y - r); row < endRow(centre.y + r); ++row) {
    const double dy = row + 0.5 - centre.y;
    if (dy * dy >= r * r) continue;
    const double outerX = std::sqrt(r * r - dy * dy);
    // Above and below the hole the row is one piece. When width is at least r, inner is 0 and the
    // ring becomes a full disc.
    if (dy * dy >= inner * inner) {
      span(row, centre.x - outerX, centre.x + outerX, c);
      continue;
    }
    const double innerX = std::sqrt(inner * inner - dy * dy);
    span(row, centre.x - outerX, centre.x - innerX, c);
    span(row, centre.x + innerX, centre.x + outerX, c);
  }
}

void Pen::polygon(const std::vector<Point>& points, Colour c) {
  if (points.size() < 3) return;
  double top = points[0].y, bottom = points[0].y;
  for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  std::vector<double> crossings;
  for (int row = firstRow(top); row < endRow(bottom); ++row) {
    const double yc = row + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      // An edge counts only when its ends fall on different sides of the row's centre. This skips
      // horizontal edges, which would divide by zero below, and counts a corner lying exactly on
      // the centre consistently, so the crossings always come in pairs.
      if ((a.y <= yc) == (b.y <= yc)) continue;
      crossings.push_back(a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      span(row, crossings[i], crossings[i + 1], c);
  }
}

void Pen::line(Point a, Point b, double width, Colour c) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  const double half = width / 2;
  // The body is a quad pushed out by half the width along the normal: from (0,0) to (10,0) at
  // width 4 the corners lie at y = 2 and -2. Without length there is no normal, and only the round
  // ends are drawn, as a dot.
  if (length > 0) {
    const double nx = -dy / length * half, ny = dx / length * half;
    polygon(
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        c);
  }
  circle(a, half, c);
  circle(b, half, c);
}

void Pen::arc(Point centre, double r, double width, double fromDegrees, double toDegrees,
              Colour c) {
  // About one step for each 6 degrees and no fewer than 4: 90 degrees takes 15 steps, 10 degrees
  // takes 4.
  const int steps = std::max(4, static_cast<int>(std::abs(toDegrees - fromDegrees) / 6));
  std::vector<Point> band;
  const double inner = std::max(0.0, r - width);
  for (int i = 0; i <= steps; ++i) {
    const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * std::numbers::pi / 180;
    band.push_back({centre.x + r * std::cos(a), centre.y - r * std::sin(a)});
  }
  // The inner edge is walked backwards so that the outline closes into a band; walked forwards,
  // the two edges would be joined crosswise.
  for (int i = steps; i >= 0; --i) {
    const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * std::numbers::pi / 180;
    band.push_back({centre.x + inner * std::cos(a), centre.y - inner * std::sin(a)});
  }
  polygon(band, c);
}

}  // namespace assetgen
