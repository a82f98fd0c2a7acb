/*
 * Describes a texture by its path and pixel size, and gets that size from the first 24 bytes of a
 * PNG without decoding the image. readPngSize() uses no shared state, which lets TextureLoader
 * call it from its worker thread.
 */
#include "eng/Texture.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace eng {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};
// Signature, then the first chunk, which must be IHDR: length, type, width, height.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;
// PNG dimensions are at most 2^31 - 1.
constexpr uint32_t kMaxDimension = 0x7fffffffu;

// The bytes 00 00 01 00 give 256. Widening each byte before the shift keeps a high first byte out
// of the sign bit of an int.
uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

Texture2D* Texture2D::create(const std::string& path, const Size& pixels) {
  return createAutoreleased<Texture2D>(path, pixels);
}

bool Texture2D::init(const std::string& path, const Size& pixels) {
  // The negated comparisons also refuse NaN, which a test for <= 0 would let through.
  if (path.empty() || !(pixels.width > 0) || !(pixels.height > 0)) return false;
  path_ = path;
  size_ = pixels;
  return true;
}

bool readPngSize(const std::string& path, Size* pixels) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::array<unsigned char, kHeaderBytes> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // A file shorter than the header stops here, before its zero padding is taken for data.
  if (in.gcount() != static_cast<std::streamsize>(head.size())) return false;
  for (size_t i = 0; i < kPngSignature.size(); ++i)
    if (head[i] != kPngSignature[i]) return false;
  // The data of an IHDR chunk is 13 bytes long.
  if (bigEndian32(&head[8]) != 13) return false;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  const uint32_t width = bigEndian32(&head[16]);
  const uint32_t height = bigEndian32(&head[20]);
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) return false;
  // Written only on success; a null pointer just asks whether the header is valid. Floats above
  // 2^24 may round the dimension.
  if (pixels) *pixels = Size(static_cast<float>(width), static_cast<float>(height));
  return true;
}

}  // namespace eng
