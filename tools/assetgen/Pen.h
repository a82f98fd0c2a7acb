// Filled shapes on a canvas, in pixels with fractional coordinates: a pixel is covered when its
// centre lies inside the shape (no antialiasing, so every picture keeps a small palette).
// Nothing is drawn outside the clip rectangle, the picture being painted on an atlas page.
#pragma once

#include <SDL.h>

#include <vector>

#include "assetgen/Canvas.h"
#include "assetgen/Look.h"

namespace assetgen {

struct Point {
  double x = 0, y = 0;
};

class Pen {
 public:
  Pen(Canvas* canvas, const SDL_Rect& clip) : canvas_(canvas), clip_(clip) {}

  void rect(double x, double y, double w, double h, Colour c);
  // A rectangle with rounded corners, filled from `top` at its top row to `bottom` at its last
  // in `bands` flat bands (few, so that a gradient costs few palette entries).
  void roundRect(double x, double y, double w, double h, double radius, Colour top, Colour bottom,
                 int bands = 6);
  void roundRect(double x, double y, double w, double h, double radius, Colour c) {
    roundRect(x, y, w, h, radius, c, c);
  }
  // The band `width` wide just inside the rounded rectangle's edge.
  void roundBorder(double x, double y, double w, double h, double radius, double width, Colour c);
  void ellipse(Point centre, double rx, double ry, Colour c);
  void circle(Point centre, double r, Colour c) { ellipse(centre, r, r, c); }
  // The band between radius r - width and r.
  void ring(Point centre, double r, double width, Colour c);
  // Even-odd filled polygon.
  void polygon(const std::vector<Point>& points, Colour c);
  // A stroke with round ends.
  void line(Point a, Point b, double width, Colour c);
  // A band along a circle between two angles (degrees, 0 to the right, counter-clockwise on
  // screen), `width` wide inside radius r.
  void arc(Point centre, double r, double width, double fromDegrees, double toDegrees, Colour c);

  const SDL_Rect& clip() const { return clip_; }

 private:
  // Fills the pixels of row y whose centres lie in [x0, x1).
  void span(int y, double x0, double x1, Colour c);
  int firstRow(double top) const;
  int endRow(double bottom) const;

  Canvas* canvas_;
  SDL_Rect clip_;
};

Colour mix(Colour a, Colour b, double t);  // t = 0 gives a, 1 gives b
Colour lighter(Colour c, double amount);
Colour darker(Colour c, double amount);
int lumaOf(Colour c);

}  // namespace assetgen
