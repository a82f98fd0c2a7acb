// Short PCM WAV data for placeholder sounds, told apart by ear. A sound of kMusicSeconds or
// more is music: a soft tune of plucked notes over a bass line, in a major pentatonic key so
// any order of notes sounds fine, that starts and ends in silence and so loops without a
// seam. Shorter sounds are effects: a blip of one to three quick notes. The seed picks the
// key, the notes and the blip's shape; the same length and seed always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace assetgen {

class WavTone {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr double kMusicSeconds = 1.0;

  // Mono 16-bit PCM, `seconds` long.
  static std::string make(double seconds, uint32_t seed);
};

}  // namespace assetgen
