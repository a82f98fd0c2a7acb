#include "assetgen/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace assetgen {
namespace {

SDL_Color colourAt(SDL_Surface* s, int x, int y) {
  const uint8_t i = static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x];
  return s->format->palette->colors[i];
}

bool same(SDL_Color c, Colour want) {
  return c.a == 255 && c.r == want.r && c.g == want.g && c.b == want.b;
}

TEST(Canvas, EveryColourKeepsItsOwnEntryWhileThePaletteHoldsThem) {
  std::unique_ptr<Canvas> c = Canvas::create(30, 10);
  const Colour a{10, 20, 30}, b{200, 100, 0};
  c->fill(SDL_Rect{0, 0, 10, 10}, a);
  c->fill(SDL_Rect{10, 0, 10, 10}, b);
  Surface s = c->release();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->format->BitsPerPixel, 8);
  EXPECT_TRUE(same(colourAt(s.get(), 5, 5), a));
  EXPECT_TRUE(same(colourAt(s.get(), 15, 5), b));
  EXPECT_EQ(static_cast<const uint8_t*>(s->pixels)[25], 0);  // never painted: clear
  EXPECT_EQ(s->format->palette->colors[0].a, 0);
  EXPECT_EQ(c->worstMiss(), 0);
}

// With more colours than entries, the near twins covering few pixels share an entry first;
// colours far from all others keep theirs however few pixels they cover.
TEST(Canvas, TooManyColoursShareTheirNearestTwinsEntries) {
  std::unique_ptr<Canvas> c = Canvas::create(260, 20);
  for (int i = 0; i < 250; ++i)  // a grey ramp, 3 steps apart, ten pixels each
    c->fill(SDL_Rect{i, 0, 1, 10}, Colour{static_cast<uint8_t>(i / 3 * 3), static_cast<uint8_t>(i),
                                          static_cast<uint8_t>(i / 2)});
  for (int i = 0; i < 40; ++i)  // one pixel each, one step from a ramp colour
    c->fill(SDL_Rect{i, 10, 1, 1}, Colour{static_cast<uint8_t>(i / 3 * 3 + 1),
                                          static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2)});
  const Colour red{255, 0, 0};
  c->fill(SDL_Rect{255, 15, 1, 1}, red);
  Surface s = c->release();
  ASSERT_TRUE(s);
  EXPECT_EQ(c->worstMiss(), 1);
  EXPECT_TRUE(same(colourAt(s.get(), 255, 15), red));
  for (int i = 0; i < 250; i += 7) {
    const SDL_Color p = colourAt(s.get(), i, 5);
    EXPECT_EQ(p.g, i) << i;  // the big areas keep their own colours
  }
}

TEST(Canvas, CropCopiesThePixelsOfItsRectangle) {
  std::unique_ptr<Canvas> c = Canvas::create(20, 20);
  c->fill(SDL_Rect{5, 5, 4, 4}, Colour{1, 2, 3});
  std::unique_ptr<Canvas> piece = c->crop(SDL_Rect{4, 4, 6, 6});
  ASSERT_TRUE(piece);
  EXPECT_FALSE(piece->at(0, 0).has_value());
  EXPECT_EQ(piece->at(1, 1), (Colour{1, 2, 3}));
  EXPECT_EQ(piece->at(4, 4), (Colour{1, 2, 3}));
  EXPECT_FALSE(piece->at(5, 5).has_value());
  EXPECT_FALSE(c->crop(SDL_Rect{15, 15, 10, 10}));  // reaches outside
}

// Text is copied where the glyphs have ink, inside the clip and the canvas only.
TEST(Canvas, TextInkIsCopiedInsideTheClip) {
  Surface text(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8));
  ASSERT_TRUE(text);
  const SDL_Color colours[2] = {{0, 0, 0, 0}, {9, 8, 7, 255}};
  SDL_SetPaletteColors(text->format->palette, colours, 0, 2);
  for (int y = 0; y < 8; ++y)
    std::memset(static_cast<uint8_t*>(text->pixels) + y * text->pitch, y % 2, 8);
  std::unique_ptr<Canvas> c = Canvas::create(10, 10);
  c->drawText(text.get(), SDL_Rect{-2, 4, 0, 0}, SDL_Rect{0, 0, 4, 10});
  std::set<std::pair<int, int>> inked;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (c->at(x, y)) {
        EXPECT_EQ(c->at(x, y), (Colour{9, 8, 7}));
        inked.insert({x, y});
      }
  // Rows 1, 3, 5 of the text (canvas rows 5, 7, 9) have ink; columns 0 ... 3 lie in the clip.
  EXPECT_EQ(inked.size(), 12u);
  EXPECT_TRUE(inked.count({0, 5}));
  EXPECT_TRUE(inked.count({3, 9}));
  EXPECT_FALSE(inked.count({4, 5}));
  EXPECT_FALSE(inked.count({0, 4}));
}

}  // namespace
}  // namespace assetgen
