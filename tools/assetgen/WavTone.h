// Short PCM WAV data for placeholder sounds: a soft tone whose pitch follows a seed, so
// different sounds are told apart by ear.
#pragma once

#include <cstdint>
#include <string>

namespace assetgen {

class WavTone {
 public:
  static constexpr int kSampleRate = 22050;

  // Mono 16-bit PCM, `seconds` long, faded in and out.
  static std::string make(double seconds, uint32_t seed);
};

}  // namespace assetgen
