// The exported skeletal-animation file of a placeholder armature: one movement "play" showing
// the armature's frames evenly over its length.
#pragma once

#include <string>
#include <vector>

#include "assetgen/Manifest.h"

namespace assetgen {

class ArmatureJson {
 public:
  static constexpr int kFrameRate = 24;

  // The name of the armature (the last part of its path).
  static std::string nameOf(const ArmatureEntry& entry);
  // The sprite-frame names of its key frames, in order.
  static std::vector<std::string> frameNames(const ArmatureEntry& entry);
  static std::string text(const ArmatureEntry& entry);
};

}  // namespace assetgen
