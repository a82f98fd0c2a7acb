/*
 * Hashes text with OpenSSL's MD5 into 32 lowercase hex digits; an empty result means the hash
 * failed, not that the input was empty.
 */
#include "wire/Md5.h"

#include <openssl/evp.h>

#include <array>

namespace wire {

std::string md5Hex(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &digestSize, EVP_md5(), nullptr) != 1 ||
      digestSize != 16) {
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digestSize);
  for (unsigned int i = 0; i < digestSize; ++i) {
    // High half first: byte 0x3a becomes 3, then a.
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace wire
