// The particle-designer values written for a placeholder particle system of each kind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetgen/Manifest.h"

namespace assetgen {

class ParticleValues {
 public:
  // The plist text: the kind's motion, the entry's duration, colour and texture.
  static std::string plist(const ParticleEntry& entry);
  static std::vector<std::pair<std::string, double>> reals(const ParticleEntry& entry);
};

}  // namespace assetgen
