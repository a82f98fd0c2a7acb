/*
 * Draws named symbols as layers of flat shapes. Symbols::draw looks the name up in kSymbols, fits
 * the largest centred square into the box, and hands the matching function an Ink holding the pen,
 * that square, the colour, the count and the text writer. The functions give coordinates as
 * fractions of the square, and Ink turns them into page pixels. Later shapes cover earlier ones,
 * so the order of calls is part of each picture: often a dark silhouette comes first and a smaller
 * one in the given colour leaves its edge as a rim. Nothing is kept between calls.
 */
#include "assetgen/Symbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr Colour kWhite{250, 250, 250};
// Fixed colours for the quarters of "all", which must show the four elements whatever colour the
// caller passes.
constexpr Colour kWater{47, 111, 181}, kFire{200, 69, 43}, kGrass{63, 154, 58},
    kRock{138, 122, 102};

// Maps the unit square (0, 0 top left; 1, 1 bottom right) onto the symbol's square.
struct Unit {
  // The square's top left corner and edge in page pixels. Positions go through at(), which adds
  // the corner; radii, widths and other lengths go through len(), which only scales.
  double x0, y0, side;
  Point at(double u, double v) const { return {x0 + u * side, y0 + v * side}; }
  double len(double l) const { return l * side; }
  std::vector<Point> path(std::initializer_list<std::pair<double, double>> uv) const {
    std::vector<Point> out;
    for (const auto& [u, v] : uv) out.push_back(at(u, v));
    return out;
  }
  // SDL_Rect holds whole pixels, so the fractions are cut off here, while the shapes keep theirs.
  SDL_Rect box(double u, double v, double w, double h) const {
    const Point p = at(u, v);
    return SDL_Rect{static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(len(w)),
                    static_cast<int>(len(h))};
  }
};

// What a symbol function gets to draw with. It holds references to the pen, the square and the
// writer, so it is valid only during the Symbols::draw call that builds it and must not be stored.
// Rectangles are placed by their top left corner, circles, ellipses, rings, arcs and stars by
// their centre.
struct Ink {
  Pen& pen;
  const Unit& u;
  Colour c;
  int count;
  const Symbols::Writer& write;

  void rect(double x, double y, double w, double h, Colour k) const {
    pen.rect(u.at(x, y).x, u.at(x, y).y, u.len(w), u.len(h), k);
  }
  void round(double x, double y, double w, double h, double r, Colour k) const {
    pen.roundRect(u.at(x, y).x, u.at(x, y).y, u.len(w), u.len(h), u.len(r), k);
  }
  void circle(double x, double y, double r, Colour k) const { pen.circle(u.at(x, y), u.len(r), k); }
  void ellipse(double x, double y, double rx, double ry, Colour k) const {
    pen.ellipse(u.at(x, y), u.len(rx), u.len(ry), k);
  }
  void ring(double x, double y, double r, double w, Colour k) const {
    pen.ring(u.at(x, y), u.len(r), u.len(w), k);
  }
  void poly(std::initializer_list<std::pair<double, double>> uv, Colour k) const {
    pen.polygon(u.path(uv), k);
  }
  void line(double x0, double y0, double x1, double y1, double w, Colour k) const {
    pen.line(u.at(x0, y0), u.at(x1, y1), u.len(w), k);
  }
  // The angles are in degrees and pass to the pen unscaled; only the centre, radius and width are
  // mapped.
  void arc(double x, double y, double r, double w, double from, double to, Colour k) const {
    pen.arc(u.at(x, y), u.len(r), u.len(w), from, to, k);
  }
  void star(double x, double y, double outer, double inner, int points, Colour k) const {
    std::vector<Point> p;
    for (int i = 0; i < 2 * points; ++i) {
      // Corners alternate between the outer and inner radius, starting straight up because y grows
      // downwards. Five points make ten corners 36 degrees apart: outer at -90, inner at -54,
      // outer at -18 and so on.
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
      const double r = i % 2 == 0 ? outer : inner;
      p.push_back(u.at(x + r * std::cos(a), y + r * std::sin(a)));
    }
    pen.polygon(p, k);
  }
  void text(const std::string& t, double x, double y, double w, double h, Colour k) const {
    // An empty writer is allowed: the symbol then appears without its character.
    if (write) write(t, u.box(x, y, w, h), k);
  }
  // A filled disc with a darker rim: the ground of many round symbols.
  void disc(Colour k) const {
    // The rim is 0.47 - 0.41 = 0.06 of the side, 3 pixels on a square of 50.
    circle(0.5, 0.5, 0.47, darker(k, 0.35));
    circle(0.5, 0.5, 0.41, k);
  }
};

void coin(const Ink& k) {
  k.disc(k.c);
  k.ring(0.5, 0.5, 0.32, 0.04, lighter(k.c, 0.45));
  // The hole is a dark square painted on top, not an opening to the background.
  k.rect(0.42, 0.42, 0.16, 0.16, darker(k.c, 0.45));
}

void diamond(const Ink& k) {
  k.poly({{0.26, 0.16}, {0.74, 0.16}, {0.95, 0.40}, {0.5, 0.92}, {0.05, 0.40}}, darker(k.c, 0.3));
  k.poly({{0.29, 0.21}, {0.71, 0.21}, {0.87, 0.40}, {0.5, 0.83}, {0.13, 0.40}}, k.c);
  // The light upper part and the body share their upper corners and the line at 0.40; move them
  // together or the facets come apart.
  k.poly({{0.29, 0.21}, {0.71, 0.21}, {0.87, 0.40}, {0.13, 0.40}}, lighter(k.c, 0.4));
  k.poly({{0.38, 0.40}, {0.62, 0.40}, {0.5, 0.80}}, lighter(k.c, 0.2));
}

void star(const Ink& k) {
  // The centre sits below the middle because a five-pointed star reaches further up than down: the
  // tip is at 0.54 - 0.48 = 0.06 and the lower points near 0.93, which leaves similar margins.
  k.star(0.5, 0.54, 0.48, 0.21, 5, darker(k.c, 0.35));
  k.star(0.5, 0.54, 0.40, 0.17, 5, k.c);
  k.star(0.5, 0.54, 0.18, 0.08, 5, lighter(k.c, 0.45));
}

void envelope(const Ink& k) {
  k.round(0.06, 0.2, 0.88, 0.62, 0.06, darker(k.c, 0.4));
  k.round(0.1, 0.24, 0.8, 0.54, 0.04, lighter(k.c, 0.6));
  k.poly({{0.1, 0.25}, {0.9, 0.25}, {0.5, 0.58}}, k.c);
  k.line(0.12, 0.76, 0.42, 0.5, 0.04, darker(k.c, 0.2));
  k.line(0.88, 0.76, 0.58, 0.5, 0.04, darker(k.c, 0.2));
}

void gear(const Ink& k) {
  const Colour edge = darker(k.c, 0.35);
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 4;
    // A tooth is a short thick line from radius 0.28 to 0.42. Its inner end lies under the hub of
    // radius 0.34, so the hub must be drawn after all the teeth.
    k.line(0.5 + 0.28 * std::cos(a), 0.5 + 0.28 * std::sin(a), 0.5 + 0.42 * std::cos(a),
           0.5 + 0.42 * std::sin(a), 0.16, edge);
  }
  k.circle(0.5, 0.5, 0.34, edge);
  k.circle(0.5, 0.5, 0.29, k.c);
  k.circle(0.5, 0.5, 0.12, edge);
}

void glyphOnDisc(const Ink& k, const char* glyph) {
  k.disc(k.c);
  k.text(glyph, 0.2, 0.14, 0.6, 0.72, kWhite);
}

void question(const Ink& k) { glyphOnDisc(k, "?"); }
void exclamation(const Ink& k) { glyphOnDisc(k, "!"); }

void plus(const Ink& k) {
  k.disc(k.c);
  k.rect(0.43, 0.22, 0.14, 0.56, kWhite);
  k.rect(0.22, 0.43, 0.56, 0.14, kWhite);
}

void cross(const Ink& k) {
  k.disc(k.c);
  k.line(0.32, 0.32, 0.68, 0.68, 0.12, kWhite);
  k.line(0.68, 0.32, 0.32, 0.68, 0.12, kWhite);
}

void shield(const Ink& k) {
  k.poly({{0.12, 0.08},
          {0.88, 0.08},
          {0.88, 0.5},
          {0.78, 0.72},
          {0.5, 0.95},
          {0.22, 0.72},
          {0.12, 0.5}},
         darker(k.c, 0.35));
  k.poly({{0.19, 0.14},
          {0.81, 0.14},
          {0.81, 0.49},
          {0.72, 0.68},
          {0.5, 0.87},
          {0.28, 0.68},
          {0.19, 0.49}},
         k.c);
  // The lit right half repeats the right-hand corners of the shape above, cut at x = 0.5; a change
  // to one outline needs the same change in the other.
  k.poly({{0.5, 0.14}, {0.81, 0.14}, {0.81, 0.49}, {0.72, 0.68}, {0.5, 0.87}}, lighter(k.c, 0.3));
}

void trophy(const Ink& k) {
  const Colour edge = darker(k.c, 0.35);
  // The handles are whole rings; the cup drawn next hides the parts that fall inside it.
  k.ring(0.2, 0.3, 0.15, 0.05, edge);
  k.ring(0.8, 0.3, 0.15, 0.05, edge);
  k.poly({{0.2, 0.1}, {0.8, 0.1}, {0.74, 0.42}, {0.6, 0.56}, {0.4, 0.56}, {0.26, 0.42}}, k.c);
  k.poly({{0.5, 0.1}, {0.8, 0.1}, {0.74, 0.42}, {0.6, 0.56}, {0.5, 0.56}}, lighter(k.c, 0.3));
  k.rect(0.44, 0.55, 0.12, 0.16, edge);
  k.round(0.3, 0.7, 0.4, 0.09, 0.02, k.c);
  k.round(0.24, 0.79, 0.52, 0.1, 0.02, edge);
}

void chest(const Ink& k) {
  const Colour edge = darker(k.c, 0.4);
  k.round(0.08, 0.16, 0.84, 0.34, 0.12, edge);
  k.round(0.12, 0.2, 0.76, 0.28, 0.1, lighter(k.c, 0.2));
  // The base starts at 0.46 and covers the lid's rounded lower edge, which ends at 0.50. The
  // straps come after both, so that they run across the seam.
  k.round(0.08, 0.46, 0.84, 0.42, 0.03, edge);
  k.rect(0.12, 0.5, 0.76, 0.34, k.c);
  k.rect(0.26, 0.2, 0.07, 0.64, edge);
  k.rect(0.67, 0.2, 0.07, 0.64, edge);
  k.round(0.42, 0.4, 0.16, 0.2, 0.03, lighter(k.c, 0.55));
  k.rect(0.48, 0.47, 0.04, 0.07, edge);
}

void check(const Ink& k) {
  // Both dark strokes come before both coloured ones. Drawn stroke by stroke, the second dark one
  // would cut across the first coloured one at the corner.
  k.line(0.14, 0.52, 0.4, 0.78, 0.18, darker(k.c, 0.35));
  k.line(0.4, 0.78, 0.88, 0.22, 0.18, darker(k.c, 0.35));
  k.line(0.14, 0.52, 0.4, 0.78, 0.11, k.c);
  k.line(0.4, 0.78, 0.88, 0.22, 0.11, k.c);
}

void dot(const Ink& k) {
  k.circle(0.5, 0.5, 0.46, k.c);
  k.circle(0.5, 0.5, 0.3, lighter(k.c, 0.35));
  k.circle(0.5, 0.5, 0.14, lighter(k.c, 0.7));
}

void drop(const Ink& k) {
  const Colour edge = darker(k.c, 0.35);
  // A triangle and a circle together make the outline. At the triangle's base, y = 0.52, its half
  // width of 0.32 nearly equals the circle's 0.31, so the sides run on smoothly.
  k.poly({{0.5, 0.02}, {0.18, 0.52}, {0.82, 0.52}}, edge);
  k.circle(0.5, 0.62, 0.33, edge);
  k.poly({{0.5, 0.1}, {0.24, 0.54}, {0.76, 0.54}}, k.c);
  k.circle(0.5, 0.62, 0.27, k.c);
  k.ellipse(0.39, 0.62, 0.06, 0.12, lighter(k.c, 0.6));
}

void flame(const Ink& k) {
  k.poly({{0.5, 0.02},
          {0.62, 0.22},
          {0.8, 0.38},
          {0.88, 0.6},
          {0.8, 0.82},
          {0.62, 0.95},
          {0.38, 0.95},
          {0.2, 0.82},
          {0.12, 0.6},
          {0.2, 0.4},
          {0.3, 0.5},
          {0.36, 0.26}},
         darker(k.c, 0.3));
  k.poly({{0.5, 0.1},
          {0.6, 0.28},
          {0.74, 0.42},
          {0.8, 0.6},
          {0.74, 0.78},
          {0.6, 0.89},
          {0.4, 0.89},
          {0.26, 0.78},
          {0.19, 0.6},
          {0.25, 0.47},
          {0.33, 0.56},
          {0.4, 0.32}},
         k.c);
  // The core is yellow whatever colour the flame is given.
  k.poly({{0.52, 0.42},
          {0.66, 0.6},
          {0.66, 0.78},
          {0.56, 0.88},
          {0.44, 0.88},
          {0.34, 0.78},
          {0.36, 0.62},
          {0.44, 0.68}},
         Colour{250, 210, 80});
}

void leaf(const Ink& k) {
  std::vector<Point> outer, inner;
  for (int i = 0; i <= 16; ++i) {  // a lens from the lower left to the upper right
    // t runs along the diagonal and bulge is how far the edge stands off it: 0 at both tips, 1 in
    // the middle. At t = 0.5 the diagonal is at (0.5, 0.5) and this side of the outer edge at
    // (0.26, 0.26).
    const double t = i / 16.0, bulge = std::sin(t * std::numbers::pi);
    outer.push_back(k.u.at(0.12 + 0.76 * t - 0.24 * bulge, 0.88 - 0.76 * t - 0.24 * bulge));
    inner.push_back(k.u.at(0.18 + 0.64 * t - 0.17 * bulge, 0.82 - 0.64 * t - 0.17 * bulge));
  }
  // The other side is walked backwards, through (0.74, 0.74), so the points go once round the
  // leaf. Walked forwards, the outline would cross itself.
  for (int i = 16; i >= 0; --i) {
    const double t = i / 16.0, bulge = std::sin(t * std::numbers::pi);
    outer.push_back(k.u.at(0.12 + 0.76 * t + 0.24 * bulge, 0.88 - 0.76 * t + 0.24 * bulge));
    inner.push_back(k.u.at(0.18 + 0.64 * t + 0.17 * bulge, 0.82 - 0.64 * t + 0.17 * bulge));
  }
  // These points are already page pixels, so they go straight to the pen; Ink::poly would map them
  // a second time.
  k.pen.polygon(outer, darker(k.c, 0.35));
  k.pen.polygon(inner, k.c);
  k.line(0.08, 0.92, 0.78, 0.22, 0.05, lighter(k.c, 0.5));
}

void rock(const Ink& k) {
  k.poly(
      {{0.1, 0.74}, {0.18, 0.38}, {0.42, 0.16}, {0.7, 0.2}, {0.9, 0.48}, {0.84, 0.8}, {0.5, 0.9}},
      darker(k.c, 0.4));
  k.poly({{0.16, 0.72},
          {0.23, 0.4},
          {0.44, 0.22},
          {0.68, 0.26},
          {0.84, 0.49},
          {0.79, 0.76},
          {0.5, 0.84}},
         k.c);
  // The lit facet uses two corners of the body's outline, and the crack below starts at its corner
  // (0.58, 0.42).
  k.poly({{0.23, 0.4}, {0.44, 0.22}, {0.58, 0.42}, {0.36, 0.56}}, lighter(k.c, 0.35));
  k.line(0.58, 0.42, 0.66, 0.66, 0.04, darker(k.c, 0.4));
}

// The universal element: the four elements' colours round a white star.
void allElements(const Ink& k) {
  k.circle(0.5, 0.5, 0.47, darker(k.c, 0.35));
  const Colour quarters[] = {kFire, kWater, kRock, kGrass};
  // Each arc ends where the next begins, at 90, 180, 270 and 360 degrees, so the order in quarters
  // decides which colours are neighbours.
  for (int i = 0; i < 4; ++i) k.arc(0.5, 0.5, 0.42, 0.42, i * 90, i * 90 + 90, quarters[i]);
  k.star(0.5, 0.52, 0.3, 0.13, 5, k.c);
  k.star(0.5, 0.52, 0.22, 0.1, 5, kWhite);
}

void recycle(const Ink& k) {
  const Colour edge = darker(k.c, 0.3);
  // Each arc spans 140 degrees, leaving gaps of 40 at the left and right for the arrowheads. One
  // half of the symbol is the other turned by 180 degrees, (x, y) becoming (1 - x, 1 - y).
  k.arc(0.5, 0.5, 0.36, 0.12, 20, 160, k.c);
  k.arc(0.5, 0.5, 0.36, 0.12, 200, 340, k.c);
  k.poly({{0.08, 0.36}, {0.34, 0.36}, {0.2, 0.56}}, edge);
  k.poly({{0.92, 0.64}, {0.66, 0.64}, {0.8, 0.44}}, edge);
}

void spinner(const Ink& k) {
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 4;
    // The dots grow from 0.06 to 0.116 and get lighter by up to 0.56 round the circle, which
    // suggests turning. The largest still ends at 0.36 + 0.116 = 0.476 from the centre, inside the
    // square.
    k.circle(0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a), 0.06 + 0.008 * i,
             lighter(k.c, 0.08 * i));
  }
}

void arrow(const Ink& k, double angleDegrees) {
  const double a = angleDegrees * std::numbers::pi / 180;
  // The sine is negated because y grows downwards on the page: 90 degrees gives (0, -1), up.
  const double cx = std::cos(a), sy = -std::sin(a);  // the way it points, y down
  // Turns a point of an arrow lying along its own axis into page pixels. For 90 degrees the tip
  // at(0.44, 0) lands at (0.5, 0.06) of the square, near its top.
  auto at = [&](double along, double across) {
    return k.u.at(0.5 + along * cx - across * sy, 0.5 + along * sy + across * cx);
  };
  const std::vector<Point> shape = {at(0.44, 0),     at(0.02, 0.36),   at(0.02, 0.15),
                                    at(-0.42, 0.15), at(-0.42, -0.15), at(0.02, -0.15),
                                    at(0.02, -0.36)};
  k.pen.polygon(shape, k.c);
}

void arrowUp(const Ink& k) { arrow(k, 90); }
void arrowDown(const Ink& k) { arrow(k, 270); }
void arrowLeft(const Ink& k) { arrow(k, 180); }
void arrowRight(const Ink& k) { arrow(k, 0); }

void play(const Ink& k) {
  k.disc(k.c);
  k.poly({{0.38, 0.26}, {0.76, 0.5}, {0.38, 0.74}}, kWhite);
}

void people(const Ink& k) {
  const Colour back = darker(k.c, 0.25);
  // The rear figure comes first so that the front one overlaps it.
  k.circle(0.66, 0.3, 0.14, back);
  k.poly({{0.4, 0.86}, {0.46, 0.58}, {0.66, 0.5}, {0.86, 0.58}, {0.94, 0.86}}, back);
  k.circle(0.38, 0.36, 0.16, k.c);
  k.poly({{0.06, 0.94}, {0.12, 0.64}, {0.38, 0.54}, {0.64, 0.64}, {0.7, 0.94}}, k.c);
}

void flag(const Ink& k) {
  k.line(0.2, 0.08, 0.2, 0.94, 0.07, darker(k.c, 0.45));
  k.poly({{0.24, 0.1}, {0.9, 0.18}, {0.78, 0.34}, {0.9, 0.5}, {0.24, 0.5}}, k.c);
  k.poly({{0.24, 0.1}, {0.9, 0.18}, {0.8, 0.3}, {0.24, 0.26}}, lighter(k.c, 0.3));
}

void gift(const Ink& k) {
  const Colour ribbon = lighter(k.c, 0.55);
  k.rect(0.14, 0.42, 0.72, 0.5, darker(k.c, 0.2));
  k.rect(0.08, 0.28, 0.84, 0.16, k.c);
  k.rect(0.44, 0.28, 0.12, 0.64, ribbon);
  k.poly({{0.5, 0.28}, {0.26, 0.08}, {0.22, 0.26}}, ribbon);
  k.poly({{0.5, 0.28}, {0.74, 0.08}, {0.78, 0.26}}, ribbon);
}

void podium(const Ink& k) {
  // All three steps end at 0.92 and differ only in their tops, 0.38, 0.56 and 0.66; keep top plus
  // height equal when changing one.
  k.rect(0.35, 0.38, 0.3, 0.54, lighter(k.c, 0.25));
  k.rect(0.05, 0.56, 0.3, 0.36, k.c);
  k.rect(0.65, 0.66, 0.3, 0.26, darker(k.c, 0.2));
  k.star(0.5, 0.2, 0.17, 0.07, 5, Colour{240, 200, 60});
  k.text("1", 0.38, 0.44, 0.24, 0.3, kWhite);
}

void lock(const Ink& k) {
  k.arc(0.5, 0.42, 0.24, 0.08, 0, 180, darker(k.c, 0.3));
  // These two pieces carry the shackle's feet down to 0.46, behind the body that starts at 0.44,
  // so no gap shows between them.
  k.rect(0.26, 0.4, 0.08, 0.06, darker(k.c, 0.3));
  k.rect(0.66, 0.4, 0.08, 0.06, darker(k.c, 0.3));
  k.round(0.18, 0.44, 0.64, 0.48, 0.06, k.c);
  k.circle(0.5, 0.62, 0.07, darker(k.c, 0.5));
  k.rect(0.47, 0.64, 0.06, 0.14, darker(k.c, 0.5));
}

// An arena emblem: a ringed disc with `count` stars over a dark band, where the screen writes
// the cups.
void emblem(const Ink& k) {
  k.circle(0.5, 0.5, 0.49, darker(k.c, 0.4));
  k.circle(0.5, 0.5, 0.44, k.c);
  k.ring(0.5, 0.5, 0.4, 0.03, lighter(k.c, 0.45));
  k.rect(0.06, 0.39, 0.88, 0.22, darker(k.c, 0.6));
  // More than five stars are drawn as five, and a negative count as none.
  const int stars = std::clamp(k.count, 0, 5);
  for (int i = 0; i < stars; ++i) {
    // Centres the row on 0.5 with steps of 0.15: two stars stand at 0.425 and 0.575, three at
    // 0.35, 0.5 and 0.65. Dividing by 2.0 keeps the half step that even counts need.
    const double x = 0.5 + (i - (stars - 1) / 2.0) * 0.15;
    k.star(x, 0.24, 0.07, 0.03, 5, Colour{255, 230, 120});
  }
  k.poly({{0.3, 0.7}, {0.5, 0.9}, {0.7, 0.7}}, lighter(k.c, 0.3));
}

void card(const Ink& k) {
  k.round(0.18, 0.06, 0.64, 0.88, 0.06, darker(k.c, 0.35));
  k.round(0.22, 0.1, 0.56, 0.8, 0.04, k.c);
  // A chequered pattern: of the 3 x 2 cells only (0, 0), (1, 1) and (2, 0) are filled.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c)
      if ((r + c) % 2 == 0) k.rect(0.28 + c * 0.23, 0.18 + r * 0.22, 0.2, 0.2, lighter(k.c, 0.4));
}

void ticket(const Ink& k) {
  k.round(0.02, 0.24, 0.96, 0.52, 0.06, k.c);
  k.circle(0.1, 0.5, 0.08, darker(k.c, 0.5));
  k.circle(0.9, 0.5, 0.08, darker(k.c, 0.5));
  for (int i = 0; i < 5; ++i) k.rect(0.7, 0.28 + i * 0.1, 0.03, 0.05, lighter(k.c, 0.5));
  k.star(0.36, 0.5, 0.16, 0.07, 5, lighter(k.c, 0.55));
}

void house(const Ink& k) {
  k.poly({{0.5, 0.06}, {0.95, 0.46}, {0.05, 0.46}}, darker(k.c, 0.3));
  k.rect(0.16, 0.44, 0.68, 0.48, k.c);
  k.rect(0.42, 0.62, 0.16, 0.3, darker(k.c, 0.45));
}

void paw(const Ink& k) {
  k.ellipse(0.5, 0.66, 0.24, 0.2, k.c);
  k.circle(0.22, 0.42, 0.1, k.c);
  k.circle(0.4, 0.24, 0.1, k.c);
  k.circle(0.6, 0.24, 0.1, k.c);
  k.circle(0.78, 0.42, 0.1, k.c);
}

void sparkle(const Ink& k) {
  // An inner radius of a quarter of the outer one or thereabouts makes four thin rays instead of a
  // full star.
  k.star(0.42, 0.56, 0.4, 0.1, 4, k.c);
  k.star(0.42, 0.56, 0.2, 0.05, 4, lighter(k.c, 0.6));
  k.star(0.78, 0.22, 0.18, 0.05, 4, lighter(k.c, 0.3));
}

void mountain(const Ink& k) {
  k.poly({{0.02, 0.9}, {0.36, 0.26}, {0.7, 0.9}}, k.c);
  k.poly({{0.36, 0.9}, {0.66, 0.4}, {0.98, 0.9}}, darker(k.c, 0.25));
  // The snow cap shares the peak, and its lower corners lie on the slopes: at y = 0.45 the sides
  // are at about x = 0.26 and 0.46. Moving the mountain means working these out again.
  k.poly({{0.36, 0.26}, {0.46, 0.45}, {0.26, 0.45}}, lighter(k.c, 0.7));
}

void medal(const Ink& k) {
  k.poly({{0.22, 0.02}, {0.42, 0.02}, {0.56, 0.4}, {0.4, 0.44}}, darker(k.c, 0.1));
  k.poly({{0.78, 0.02}, {0.58, 0.02}, {0.44, 0.4}, {0.6, 0.44}}, lighter(k.c, 0.2));
  // The disc covers the ribbon's lower ends. Its face and star are always gold; the given colour
  // shows only in the ribbon and the rim.
  k.circle(0.5, 0.64, 0.32, darker(k.c, 0.35));
  k.circle(0.5, 0.64, 0.27, Colour{230, 180, 60});
  k.star(0.5, 0.65, 0.18, 0.08, 5, Colour{255, 235, 150});
}

void bolt(const Ink& k) {
  k.poly({{0.6, 0.02}, {0.16, 0.56}, {0.46, 0.56}, {0.36, 0.98}, {0.84, 0.4}, {0.54, 0.4}}, k.c);
}

void swords(const Ink& k) {
  const Colour blade = lighter(k.c, 0.6), hilt = darker(k.c, 0.3);
  for (int side = 0; side < 2; ++side) {
    const double s = side == 0 ? 1 : -1;
    // Mirrors the second sword left to right, 0.16 becoming 0.84. It is drawn whole after the
    // first and so lies on top where the blades cross.
    auto x = [s](double v) { return s > 0 ? v : 1 - v; };
    k.line(x(0.16), 0.14, x(0.72), 0.7, 0.1, blade);
    k.line(x(0.58), 0.82, x(0.84), 0.56, 0.08, hilt);
    k.line(x(0.74), 0.72, x(0.9), 0.88, 0.09, hilt);
  }
}

void crown(const Ink& k) {
  k.poly(
      {{0.08, 0.78}, {0.08, 0.3}, {0.3, 0.52}, {0.5, 0.18}, {0.7, 0.52}, {0.92, 0.3}, {0.92, 0.78}},
      k.c);
  k.rect(0.08, 0.74, 0.84, 0.12, darker(k.c, 0.3));
  k.circle(0.5, 0.18, 0.06, lighter(k.c, 0.6));
}

void eye(const Ink& k) {
  k.ellipse(0.5, 0.5, 0.46, 0.28, darker(k.c, 0.3));
  k.ellipse(0.5, 0.5, 0.4, 0.22, kWhite);
  k.circle(0.5, 0.5, 0.17, k.c);
  k.circle(0.5, 0.5, 0.07, darker(k.c, 0.6));
}

void door(const Ink& k) {
  k.rect(0.12, 0.08, 0.46, 0.84, darker(k.c, 0.3));
  k.rect(0.17, 0.13, 0.36, 0.74, k.c);
  k.circle(0.46, 0.52, 0.04, lighter(k.c, 0.6));
  k.poly({{0.96, 0.5},
          {0.74, 0.3},
          {0.74, 0.42},
          {0.56, 0.42},
          {0.56, 0.58},
          {0.74, 0.58},
          {0.74, 0.7}},
         lighter(k.c, 0.45));
}

void finger(const Ink& k) {
  const Colour edge = darker(k.c, 0.4);
  k.round(0.36, 0.0, 0.2, 0.58, 0.1, edge);
  k.round(0.39, 0.03, 0.14, 0.56, 0.07, k.c);
  // The hand comes after the finger and covers its lower end.
  k.round(0.22, 0.44, 0.58, 0.5, 0.14, edge);
  k.round(0.25, 0.47, 0.52, 0.44, 0.12, k.c);
  k.ellipse(0.2, 0.56, 0.09, 0.14, k.c);
}

void clock(const Ink& k) {
  k.disc(k.c);
  k.circle(0.5, 0.5, 0.33, kWhite);
  k.line(0.5, 0.5, 0.5, 0.26, 0.06, darker(k.c, 0.5));
  k.line(0.5, 0.5, 0.68, 0.58, 0.06, darker(k.c, 0.5));
}

void chat(const Ink& k) {
  k.round(0.06, 0.1, 0.88, 0.6, 0.16, k.c);
  // The tail starts inside the bubble, which ends at 0.7, and has the same colour, so the two join
  // without a seam.
  k.poly({{0.24, 0.62}, {0.44, 0.66}, {0.18, 0.9}}, k.c);
  for (int i = 0; i < 3; ++i) k.circle(0.3 + i * 0.2, 0.4, 0.06, kWhite);
}

void badge(const Ink& k) {
  // The middle stays empty for a character that the caller writes afterwards, as SlatePainter
  // does.
  k.disc(k.c);
  k.ring(0.5, 0.5, 0.37, 0.03, lighter(k.c, 0.4));
}

void powder(const Ink& k) {
  k.round(0.3, 0.34, 0.4, 0.58, 0.12, k.c);
  k.rect(0.4, 0.18, 0.2, 0.18, darker(k.c, 0.3));
  k.rect(0.36, 0.12, 0.28, 0.08, lighter(k.c, 0.3));
  k.star(0.5, 0.62, 0.16, 0.05, 4, lighter(k.c, 0.7));
  k.star(0.82, 0.22, 0.12, 0.04, 4, lighter(k.c, 0.5));
}

struct Entry {
  std::string_view name;
  void (*draw)(const Ink&);
};

// A new symbol needs its function and a row here; known(), names() and draw() all work from this
// table. Names must be unique, since find() stops at the first match.
constexpr Entry kSymbols[] = {
    {"coin", coin},
    {"diamond", diamond},
    {"star", star},
    {"envelope", envelope},
    {"gear", gear},
    {"question", question},
    {"exclamation", exclamation},
    {"plus", plus},
    {"cross", cross},
    {"shield", shield},
    {"trophy", trophy},
    {"chest", chest},
    {"check", check},
    {"dot", dot},
    {"drop", drop},
    {"flame", flame},
    {"leaf", leaf},
    {"rock", rock},
    {"all", allElements},
    {"recycle", recycle},
    {"spinner", spinner},
    {"up", arrowUp},
    {"down", arrowDown},
    {"left", arrowLeft},
    {"right", arrowRight},
    {"play", play},
    {"people", people},
    {"flag", flag},
    {"gift", gift},
    {"podium", podium},
    {"lock", lock},
    {"emblem", emblem},
    {"card", card},
    {"ticket", ticket},
    {"house", house},
    {"paw", paw},
    {"sparkle", sparkle},
    {"mountain", mountain},
    {"medal", medal},
    {"bolt", bolt},
    {"swords", swords},
    {"crown", crown},
    {"eye", eye},
    {"door", door},
    {"finger", finger},
    {"clock", clock},
    {"chat", chat},
    {"badge", badge},
    {"powder", powder},
};

// Returns a pointer into the static table, which stays valid for the whole run, or null for an
// unknown name.
const Entry* find(std::string_view name) {
  for (const Entry& e : kSymbols)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

bool Symbols::known(std::string_view name) { return find(name) != nullptr; }

// The names come in table order. They view string literals, so they outlive the returned vector.
std::vector<std::string_view> Symbols::names() {
  std::vector<std::string_view> out;
  for (const Entry& e : kSymbols) out.push_back(e.name);
  return out;
}

void Symbols::draw(Pen& pen, std::string_view name, const SDL_Rect& box, Colour colour, int count,
                   const Writer& write) {
  const Entry* e = find(name);
  // An unknown name or an empty box draws nothing and gives no sign of it; a caller that needs to
  // tell can ask known() first.
  if (!e || box.w <= 0 || box.h <= 0) return;
  const double side = std::min(box.w, box.h);
  // A box of 100 x 60 at (10, 20) gives a side of 60 and a corner at (30, 20), so the middle of
  // the symbol falls at (60, 50), the middle of the box.
  const Unit unit{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side};
  e->draw(Ink{pen, unit, colour, count, write});
}

}  // namespace assetgen
