/*
 * Draws with a Pen on small canvases and reads the pixels back to see what landed. Each test
 * creates a Canvas, gives its raw pointer and a clip rectangle to a Pen, draws, then counts or
 * samples pixels. The test keeps ownership of the canvas, which therefore has to stay alive while
 * the pen is in use.
 */
#include "assetgen/Pen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace assetgen {
namespace {

constexpr Colour kInk{200, 10, 10};

int inked(const Canvas& c) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.at(x, y) ? 1 : 0;
  return n;
}

// A pixel is covered when its centre is inside: areas come out as geometry says.
TEST(Pen, ShapesCoverTheirArea) {
  struct Case {
    const char* shape;
    void (*draw)(Pen&);
    double area;
  };
  // The rounded case is 60 x 40 = 2400 less its four corners; each loses a 10 x 10 square minus a
  // quarter disc, (4 - pi) * 100 or about 86 together.
  const Case cases[] = {
      {"rect", [](Pen& p) { p.rect(10.5, 10.5, 20, 30, kInk); }, 600},
      {"square polygon",
       [](Pen& p) {
         p.polygon({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, kInk);
       },
       1600},
      {"triangle",
       [](Pen& p) {
         p.polygon({{0, 0}, {60, 0}, {0, 60}}, kInk);
       },
       1800},
      {"circle",
       [](Pen& p) {
         p.circle({50, 50}, 30, kInk);
       },
       std::numbers::pi * 900},
      {"ring",
       [](Pen& p) {
         p.ring({50, 50}, 30, 10, kInk);
       },
       std::numbers::pi * (900 - 400)},
      {"rounded", [](Pen& p) { p.roundRect(10, 10, 60, 40, 10, kInk); },
       2400 - (4 - std::numbers::pi) * 100},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Canvas> canvas = Canvas::create(100, 100);
    Pen pen(canvas.get(), SDL_Rect{0, 0, 100, 100});
    c.draw(pen);
    // The slack of 3 percent plus 2 pixels allows for centres on or near an edge: 600 may be off
    // by 20.
    EXPECT_NEAR(inked(*canvas), c.area, c.area * 0.03 + 2) << c.shape;
  }
}

TEST(Pen, NothingIsDrawnOutsideTheClip) {
  std::unique_ptr<Canvas> canvas = Canvas::create(100, 100);
  Pen pen(canvas.get(), SDL_Rect{20, 30, 40, 20});
  pen.circle({40, 40}, 80, kInk);
  pen.line({0, 0}, {100, 100}, 9, kInk);
  pen.roundRect(-50, -50, 300, 300, 20, kInk, Colour{0, 0, 200});
  // The rounded rectangle alone covers the whole clip, so the count must be exact: x 20 to 59 and
  // y 30 to 49.
  EXPECT_EQ(inked(*canvas), 40 * 20);
  EXPECT_TRUE(canvas->at(20, 30));
  EXPECT_FALSE(canvas->at(19, 30));
  EXPECT_FALSE(canvas->at(60, 49));
}

// A gradient has as many flat bands as asked, top colour first and bottom colour last.
TEST(Pen, GradientsRunInBands) {
  std::unique_ptr<Canvas> canvas = Canvas::create(10, 40);
  Pen pen(canvas.get(), SDL_Rect{0, 0, 10, 40});
  const Colour top{0, 0, 0}, bottom{200, 200, 200};
  // Four bands over 40 rows are 10 rows each, so row 9 must still have the top colour.
  pen.roundRect(0, 0, 10, 40, 0, top, bottom, 4);
  EXPECT_EQ(canvas->at(5, 0), top);
  EXPECT_EQ(canvas->at(5, 9), top);
  EXPECT_EQ(canvas->at(5, 39), bottom);
  std::set<uint8_t> bands;
  for (int y = 0; y < 40; ++y) bands.insert(canvas->at(5, y)->r);
  EXPECT_EQ(bands.size(), 4u);
}

}  // namespace
}  // namespace assetgen
