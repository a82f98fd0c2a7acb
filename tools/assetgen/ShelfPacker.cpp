/*
 * Rejects impossible sizes, sorts the rectangles by falling height, then tries one candidate page
 * after another until one holds them all. Placement is greedy and never moves a rectangle again,
 * so a page that fails is abandoned whole. Sorting works on indices, which lets each result land
 * at its caller's position.
 */
#include "assetgen/ShelfPacker.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace assetgen {

ShelfPacker::ShelfPacker(int padding, int maxSide, int minSide)
    : padding_(padding), maxSide_(maxSide), minSide_(minSide) {}

bool ShelfPacker::tryPage(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order,
                          int w, int h, std::vector<PackedRect>* out) const {
  // A shelf is as tall as its first (tallest) rectangle; each rectangle starts a column, and
  // later ones no wider than a column stack under it while the shelf's height allows.
  struct Column {
    int x, width, used;
  };
  struct Shelf {
    int y, height, x;
    std::vector<Column> columns;
  };
  std::vector<Shelf> shelves;
  auto place = [&](size_t i) {
    const PackedRect& s = sizes[i];
    // With padding 2 on a 32 x 32 page, 10 x 20 opens a shelf at (2,2) and moves its x to 14. An 8
    // x 8 cannot stack under it (20 + 2 + 8 > 20) and starts a column at (14,2); another 8 x 8
    // stacks there at (14,12), using 18 of 20.
    for (Shelf& shelf : shelves) {
      for (Column& c : shelf.columns) {
        if (s.width <= c.width && c.used + padding_ + s.height <= shelf.height) {
          (*out)[i] = PackedRect{c.x, shelf.y + c.used + padding_, s.width, s.height};
          c.used += padding_ + s.height;
          return true;
        }
      }
      // Height needs no check: rectangles come tallest first, so none exceeds a shelf opened
      // before it.
      if (shelf.x + s.width + padding_ <= w) {
        (*out)[i] = PackedRect{shelf.x, shelf.y, s.width, s.height};
        shelf.columns.push_back(Column{shelf.x, s.width, s.height});
        shelf.x += s.width + padding_;
        return true;
      }
    }
    const int y = shelves.empty() ? padding_ : shelves.back().y + shelves.back().height + padding_;
    if (y + s.height + padding_ > h || padding_ + s.width + padding_ > w) return false;
    shelves.push_back(Shelf{y, s.height, padding_ + s.width + padding_, {}});
    shelves.back().columns.push_back(Column{padding_, s.width, s.height});
    (*out)[i] = PackedRect{padding_, y, s.width, s.height};
    return true;
  };
  for (size_t i : order)
    if (!place(i)) return false;
  return true;
}

std::optional<Packing> ShelfPacker::pack(const std::vector<PackedRect>& sizes) const {
  long long area = 0;
  for (const PackedRect& s : sizes) {
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    if (s.width + 2 * padding_ > maxSide_ || s.height + 2 * padding_ > maxSide_)
      return std::nullopt;
    // Counts padding only to the right and below, less than a page really needs, so the area test
    // on candidates drops only pages that could not work.
    area += static_cast<long long>(s.width + padding_) * (s.height + padding_);
  }
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });

  // Candidate pages by area, squarer first among equals.
  std::vector<std::pair<int, int>> pages;
  for (int w = minSide_; w <= maxSide_; w *= 2)
    for (int h = minSide_; h <= maxSide_; h *= 2)
      if (static_cast<long long>(w) * h >= area) pages.emplace_back(w, h);
  // Among equal areas 32 x 32 comes before 16 x 64; 16 x 32 and 32 x 16 tie, and the stable sort
  // keeps the narrower first.
  std::stable_sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
    const long long areaA = static_cast<long long>(a.first) * a.second;
    const long long areaB = static_cast<long long>(b.first) * b.second;
    if (areaA != areaB) return areaA < areaB;
    return std::abs(a.first - a.second) < std::abs(b.first - b.second);
  });

  Packing result;
  result.rects.resize(sizes.size());
  for (const auto& [w, h] : pages) {
    // A failed try leaves partial positions behind, but a successful one overwrites every entry.
    if (tryPage(sizes, order, w, h, &result.rects)) {
      result.pageWidth = w;
      result.pageHeight = h;
      return result;
    }
  }
  return std::nullopt;
}

}  // namespace assetgen
