#include "assetgen/WavTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {
namespace {

uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               static_cast<unsigned char>(s[at + 1]) << 8);
}

std::vector<int> samples(const std::string& wav) {
  std::vector<int> out;
  for (size_t at = 44; at + 1 < wav.size(); at += 2)
    out.push_back(static_cast<int16_t>(le16(wav, at)));
  return out;
}

// Loudness of each 10 ms stretch.
std::vector<double> loudness(const std::vector<int>& s) {
  const size_t window = WavTone::kSampleRate / 100;
  std::vector<double> out;
  for (size_t start = 0; start + window <= s.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
    out.push_back(std::sqrt(sum / window));
  }
  return out;
}

// The sounds the game has: a tick, a slate's blip, a result jingle and the music.
constexpr double kLengths[] = {0.05, 0.2, 0.6, 2.0, 8.0};

TEST(WavTone, HeaderDescribesMono16BitPcmOfTheAskedLength) {
  for (double seconds : kLengths) {
    const std::string wav = WavTone::make(seconds, 42);
    const uint32_t samples = static_cast<uint32_t>(seconds * WavTone::kSampleRate + 0.5);
    ASSERT_EQ(wav.size(), 44 + 2 * samples);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);  // PCM
    EXPECT_EQ(le16(wav, 22), 1);  // mono
    EXPECT_EQ(le32(wav, 24), static_cast<uint32_t>(WavTone::kSampleRate));
    EXPECT_EQ(le32(wav, 28), static_cast<uint32_t>(WavTone::kSampleRate * 2));
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 2 * samples);
  }
}

// Silent at both ends, so neither a blip nor the music's loop point clicks; loud enough to
// hear and never clipped (a clipped sum of notes wraps into noise).
TEST(WavTone, EverySoundIsAudibleUnclippedAndSilentAtBothEnds) {
  for (double seconds : kLengths) {
    for (uint32_t seed : {1u, 7u, 2166136261u}) {
      const std::vector<int> s = samples(WavTone::make(seconds, seed));
      int loudest = 0;
      for (int v : s) loudest = std::max(loudest, std::abs(v));
      EXPECT_GT(loudest, 3000) << seconds << " s, seed " << seed;
      EXPECT_LT(loudest, 30000) << seconds << " s, seed " << seed;
      EXPECT_EQ(s.front(), 0) << seconds << " s, seed " << seed;
      EXPECT_LT(std::abs(s.back()), 100) << seconds << " s, seed " << seed;
    }
  }
}

TEST(WavTone, TheSameSeedGivesTheSameSoundAndAnotherSeedAnother) {
  for (double seconds : kLengths) {
    EXPECT_EQ(WavTone::make(seconds, 7), WavTone::make(seconds, 7)) << seconds;
    EXPECT_NE(WavTone::make(seconds, 7), WavTone::make(seconds, 8)) << seconds;
  }
}

// Music is a tune: notes begin one after another (a rise in loudness from a dip), where a
// held tone would have none; an effect is over after a few.
TEST(WavTone, MusicIsATuneOfManyNotesAndAnEffectABlipOfAFew) {
  struct Case {
    double seconds;
    int fewestNotes, mostNotes;
  };
  for (const Case& c : {Case{8.0, 16, 32}, Case{2.0, 4, 8}, Case{0.3, 1, 3}}) {
    for (uint32_t seed : {3u, 11u, 2166136261u}) {
      const std::vector<double> level = loudness(samples(WavTone::make(c.seconds, seed)));
      int onsets = 0;
      double trough = 0;
      bool rising = true;
      for (size_t i = 1; i < level.size(); ++i) {
        if (level[i] < level[i - 1]) {
          if (rising) trough = level[i];
          trough = std::min(trough, level[i]);
          rising = false;
        } else if (!rising && level[i] > 1.5 * trough + 200) {
          ++onsets;
          rising = true;
        }
      }
      const int notes = onsets + 1;  // the first note rises from silence at the start
      EXPECT_GE(notes, c.fewestNotes) << c.seconds << " s, seed " << seed;
      EXPECT_LE(notes, c.mostNotes) << c.seconds << " s, seed " << seed;
    }
  }
}

}  // namespace
}  // namespace assetgen
