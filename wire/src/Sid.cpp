/*
 * Issues and checks signed account ids made of a name, a dot and the HMAC-SHA256 of the name in
 * hex. makeSid and verifySid share the name rule and hmacHex, so changing either helper also
 * affects sids already issued.
 */
#include "wire/Sid.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace wire {
namespace {

constexpr size_t kMaxName = 32;
// SHA-256 yields 32 bytes, two hex digits each.
constexpr size_t kMacHexSize = 64;

std::string hmacHex(std::string_view name, std::string_view secret) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macSize = 0;
  if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(name.data()), name.size(), mac, &macSize)) {
    return {};
  }
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(macSize * 2);
  for (unsigned i = 0; i < macSize; ++i) {
    out += kHex[mac[i] >> 4];
    out += kHex[mac[i] & 15];
  }
  return out;
}

}  // namespace

bool isValidAccountName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string makeSid(std::string_view name, std::string_view secret) {
  if (!isValidAccountName(name)) return {};
  std::string mac = hmacHex(name, secret);
  if (mac.empty()) return {};
  return std::string(name) + "." + mac;
}

std::optional<std::string> verifySid(std::string_view sid, std::string_view secret) {
  // A valid name holds no dot, so the first one ends the name; any further dot falls into the mac
  // part.
  size_t dot = sid.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view name = sid.substr(0, dot), mac = sid.substr(dot + 1);
  if (!isValidAccountName(name) || mac.size() != kMacHexSize) return std::nullopt;
  std::string expected = hmacHex(name, secret);
  // hmacHex returns an empty string on failure; the size test keeps CRYPTO_memcmp, which compares
  // without an early exit, from reading past it.
  if (expected.size() != kMacHexSize ||
      CRYPTO_memcmp(expected.data(), mac.data(), kMacHexSize) != 0) {
    return std::nullopt;
  }
  return std::string(name);
}

}  // namespace wire
