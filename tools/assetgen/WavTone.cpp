#include "assetgen/WavTone.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

void put16(std::string* out, uint32_t v) {
  out->push_back(static_cast<char>(v & 0xff));
  out->push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string* out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

}  // namespace

std::string WavTone::make(double seconds, uint32_t seed) {
  const uint32_t samples = static_cast<uint32_t>(std::lround(seconds * kSampleRate));
  const uint32_t dataBytes = samples * 2;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  put32(&out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(&out, 16);               // fmt chunk size
  put16(&out, 1);                // PCM
  put16(&out, 1);                // mono
  put32(&out, kSampleRate);      // sample rate
  put32(&out, kSampleRate * 2);  // byte rate
  put16(&out, 2);                // block align
  put16(&out, 16);               // bits per sample
  out += "data";
  put32(&out, dataBytes);

  const double pi = std::acos(-1.0);
  const double frequency = 220.0 + static_cast<double>(seed % 600);
  const double fade = std::min(0.02 * kSampleRate, samples / 2.0);
  for (uint32_t i = 0; i < samples; ++i) {
    double gain = 0.2;
    if (fade > 0) gain *= std::min({1.0, i / fade, (samples - 1 - i) / fade});
    const double v = gain * std::sin(2 * pi * frequency * i / kSampleRate);
    put16(&out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
  }
  return out;
}

}  // namespace assetgen
