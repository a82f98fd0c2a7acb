// Reading texture-atlas property lists (XML, format 2) into frame rows, kept apart from the
// cache so the format can be tested on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "eng/Types.h"

namespace eng {

struct AtlasFrameRow {
  std::string name;
  Rect stored;  // where the pixels are in the image, as stored (turned when rotated)
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

struct AtlasPlist {
  std::string textureFileName;  // from the metadata; empty when it names none
  std::vector<AtlasFrameRow> frames;
};

// Parses an atlas plist; `source` names it in log lines. Frame rows that cannot be read are
// skipped and logged. False, with `error` set, when the text is not an atlas plist at all.
bool parseAtlasPlist(std::string_view xml, const std::string& source, AtlasPlist* out,
                     std::string* error);

// The plist's text forms of points and rectangles: "{x,y}" and "{{x,y},{w,h}}" (spaces allowed).
bool parsePlistPoint(std::string_view text, Vec2* out);
bool parsePlistRect(std::string_view text, Rect* out);

}  // namespace eng
