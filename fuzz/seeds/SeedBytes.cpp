/*
 * Copies encoded packets into owned byte vectors and cuts or joins them, throwing when a packet,
 * cut or file cannot be had.
 */
#include "SeedBytes.h"

#include <fstream>
#include <span>
#include <sstream>

#include "wire/Limits.h"

namespace fuzz {

Bytes whole(wire::Writer packet) {
  std::span<const std::uint8_t> bytes = packet.finish();
  if (bytes.empty()) throw std::runtime_error("a seed packet does not fit");
  // The span owns nothing, so the bytes are copied out before packet is destroyed.
  return {bytes.begin(), bytes.end()};
}

Bytes cut(const Bytes& packet, std::size_t keep) {
  if (keep < wire::kHeaderSize || keep >= packet.size()) {
    throw std::runtime_error("a cut that leaves no number or cuts nothing");
  }
  Bytes shorter(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(keep));
  // Stores the new length low byte first, so 54 starts with 0x36; the old one would count bytes
  // that are gone.
  for (std::size_t i = 0; i < wire::kLengthSize; ++i) {
    shorter[i] = static_cast<std::uint8_t>(keep >> (8 * i));
  }
  return shorter;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes textBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Needs at least 8 bytes; bytes 4 to 7 hold the number low byte first, so hex 12 27 00 00 gives
// 10002.
std::int32_t numberOf(const Bytes& packet) {
  return static_cast<std::int32_t>(packet[4] | packet[5] << 8 | packet[6] << 16 |
                                   static_cast<std::uint32_t>(packet[7]) << 24);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  // An empty file sets failbit on text, yet str() still returns an empty string.
  text << file.rdbuf();
  return text.str();
}

}  // namespace fuzz
