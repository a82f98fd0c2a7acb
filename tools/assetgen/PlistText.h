// The XML property-list text the engine reads: atlas plists (format 2) and particle plists.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetgen/ShelfPacker.h"

namespace assetgen {

struct AtlasFrame {
  std::string name;
  PackedRect rect;
};

class PlistText {
 public:
  // An atlas plist: untrimmed, unrotated frames at their rectangles in the page.
  static std::string atlas(const std::string& textureFileName, int pageWidth, int pageHeight,
                           const std::vector<AtlasFrame>& frames);
  // A flat dict of real numbers and strings, in the order given.
  static std::string dict(const std::vector<std::pair<std::string, double>>& reals,
                          const std::vector<std::pair<std::string, std::string>>& strings);
  // Text made safe inside an XML element.
  static std::string escape(const std::string& text);
};

}  // namespace assetgen
