// Packs rectangles into one power-of-two page with a shelf packer: tallest first, each into
// the first shelf with room left, a new shelf below when none has. Tries page sizes from small
// to large and keeps the first that holds everything.
#pragma once

#include <optional>
#include <vector>

namespace assetgen {

struct PackedRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Packing {
  int pageWidth = 0, pageHeight = 0;
  std::vector<PackedRect> rects;  // in the order of the sizes given
};

class ShelfPacker {
 public:
  // `padding`: free pixels kept around every rectangle; `maxSide`: the largest page side.
  ShelfPacker(int padding, int maxSide, int minSide = 16);

  // Null when some rectangle has no positive size or the set does not fit a maxSide page.
  std::optional<Packing> pack(const std::vector<PackedRect>& sizes) const;

 private:
  bool tryPage(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order, int w, int h,
               std::vector<PackedRect>* out) const;

  int padding_, maxSide_, minSide_;
};

}  // namespace assetgen
