#include "assetgen/WavTone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

TEST(WavTone, HeaderDescribesMono16BitPcmOfTheAskedLength) {
  for (double seconds : {0.05, 0.3, 2.0}) {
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

TEST(WavTone, ToneIsAudibleAndFadesToSilenceAtBothEnds) {
  const std::string wav = WavTone::make(0.5, 7);
  auto sample = [&](size_t i) { return static_cast<int16_t>(le16(wav, 44 + 2 * i)); };
  const size_t n = (wav.size() - 44) / 2;
  int loudest = 0;
  for (size_t i = 0; i < n; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(sample(i))));
  EXPECT_GT(loudest, 3000);
  EXPECT_EQ(sample(0), 0);
  EXPECT_LT(std::abs(static_cast<int>(sample(n - 1))), 100);
  EXPECT_NE(WavTone::make(0.5, 7), WavTone::make(0.5, 8));  // the seed picks the pitch
}

}  // namespace
}  // namespace assetgen
