#include "assetgen/ShelfPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace assetgen {
namespace {

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Every rectangle keeps its size, lies inside the page with the padding around it, and no two
// come closer than the padding.
void expectValid(const std::vector<PackedRect>& sizes, const Packing& p, int padding, int maxSide) {
  ASSERT_EQ(p.rects.size(), sizes.size());
  EXPECT_TRUE(isPowerOfTwo(p.pageWidth) && isPowerOfTwo(p.pageHeight));
  EXPECT_LE(p.pageWidth, maxSide);
  EXPECT_LE(p.pageHeight, maxSide);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const PackedRect& r = p.rects[i];
    EXPECT_EQ(r.width, sizes[i].width);
    EXPECT_EQ(r.height, sizes[i].height);
    EXPECT_GE(r.x, padding);
    EXPECT_GE(r.y, padding);
    EXPECT_LE(r.x + r.width + padding, p.pageWidth);
    EXPECT_LE(r.y + r.height + padding, p.pageHeight);
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const PackedRect& o = p.rects[j];
      const bool apart = r.x + r.width + padding <= o.x || o.x + o.width + padding <= r.x ||
                         r.y + r.height + padding <= o.y || o.y + o.height + padding <= r.y;
      EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
    }
  }
}

TEST(ShelfPacker, RandomSetsPackWithoutOverlaps) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    std::uniform_int_distribution<int> count(1, 120), side(1, round % 2 ? 300 : 60);
    std::vector<PackedRect> sizes(static_cast<size_t>(count(rng)));
    for (PackedRect& s : sizes) s = PackedRect{0, 0, side(rng), side(rng)};
    const std::optional<Packing> p = ShelfPacker(2, 4096).pack(sizes);
    ASSERT_TRUE(p.has_value()) << "round " << round;
    expectValid(sizes, *p, 2, 4096);
  }
}

TEST(ShelfPacker, ScreenSizedPicturesShareAPage) {
  // Two full-screen backgrounds, tall panels and many small frames, as a screen's atlas has.
  std::vector<PackedRect> sizes = {{0, 0, 1080, 1920}, {0, 0, 1080, 1920}, {0, 0, 960, 1400},
                                   {0, 0, 900, 1100},  {0, 0, 800, 500},   {0, 0, 1000, 400}};
  for (int i = 0; i < 60; ++i) sizes.push_back(PackedRect{0, 0, 90 + i % 5 * 40, 90 + i % 3 * 60});
  const std::optional<Packing> p = ShelfPacker(2, 4096).pack(sizes);
  ASSERT_TRUE(p.has_value());
  expectValid(sizes, *p, 2, 4096);
}

TEST(ShelfPacker, ShorterRectanglesStackUnderEarlierOnes) {
  // 600 + 400 fill the width; the second 400 x 490 fits under the first one in the same
  // shelf, so one 1024 x 1024 page is enough.
  const std::vector<PackedRect> sizes = {{0, 0, 600, 1000}, {0, 0, 400, 490}, {0, 0, 400, 490}};
  const std::optional<Packing> p = ShelfPacker(2, 1024).pack(sizes);
  ASSERT_TRUE(p.has_value());
  expectValid(sizes, *p, 2, 1024);
  EXPECT_EQ(p->pageWidth, 1024);
  EXPECT_EQ(p->pageHeight, 1024);
}

TEST(ShelfPacker, ChoosesTheSmallestPageThatHoldsTheSet) {
  struct Case {
    std::vector<PackedRect> sizes;
    int width, height;
  };
  const Case cases[] = {
      {{{0, 0, 10, 10}}, 16, 16},     {{{0, 0, 100, 100}}, 128, 128},
      {{{0, 0, 124, 124}}, 128, 128},  // exactly fills 128 with the padding
      {{{0, 0, 125, 124}}, 256, 128}, {{{0, 0, 100, 100}, {0, 0, 100, 100}}, 256, 128},
  };
  for (const Case& c : cases) {
    const std::optional<Packing> p = ShelfPacker(2, 4096).pack(c.sizes);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->pageWidth * p->pageHeight, c.width * c.height)
        << c.sizes[0].width << "x" << c.sizes[0].height;
  }
}

TEST(ShelfPacker, RefusesWhatCannotFit) {
  const std::vector<std::vector<PackedRect>> refused = {
      {{0, 0, 3000, 3000}, {0, 0, 3000, 3000}},  // too much area
      {{0, 0, 4096, 10}},                        // no room for the padding
      {{0, 0, 10, 5000}},                        // taller than a page
      {{0, 0, 0, 10}},                           // empty
      {{0, 0, 10, -1}},
  };
  for (const auto& sizes : refused) EXPECT_FALSE(ShelfPacker(2, 4096).pack(sizes).has_value());
}

TEST(ShelfPacker, EmptySetGivesTheSmallestPage) {
  const std::optional<Packing> p = ShelfPacker(2, 4096).pack({});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->pageWidth, 16);
  EXPECT_EQ(p->pageHeight, 16);
  EXPECT_TRUE(p->rects.empty());
}

}  // namespace
}  // namespace assetgen
