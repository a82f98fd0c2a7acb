// Whole image files (or rectangles of them) as sprite frames, for sprites made from a file.
#pragma once

#include <string>

#include "eng/SpriteFrame.h"

namespace eng {

// An autoreleased frame showing `file` (resolved through the search paths), or the part
// `rect` of it (pixels, y down) when given. Null, and logged, when the file cannot be found,
// is not a PNG, or the rectangle is empty or reaches outside the image.
SpriteFrame* spriteFrameForImage(const std::string& file, const Rect* rect);

}  // namespace eng
