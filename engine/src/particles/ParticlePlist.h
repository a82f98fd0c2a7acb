// Reading a particle-designer plist (an XML property list holding one dict of emitter keys).
#pragma once

#include <optional>
#include <string>

#include "eng/ParticleSystem.h"

namespace eng {

// The emitter settings of `xml`; missing keys keep the neutral defaults and unreadable values
// are logged and skipped. Null (and a log line naming `fileName`) when the text is not a plist
// dict or has no positive maxParticles.
std::optional<ParticleConfig> parseParticlePlist(const std::string& xml,
                                                 const std::string& fileName);

}  // namespace eng
