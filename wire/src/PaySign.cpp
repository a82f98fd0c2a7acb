/*
 * Signs payment fields as the MD5 of name=value pairs with the key at the end, and checks such
 * signs.
 */
#include "wire/PaySign.h"

#include <openssl/crypto.h>

#include "wire/Md5.h"

namespace wire {

std::string paySign(const PayFields& fields, std::string_view key) {
  std::string text;
  for (const auto& [name, value] : fields) {
    if (!text.empty()) text += '&';
    text += name;
    text += '=';
    text += value;
  }
  // No & goes before the key: a=1, b=2 and key k give a=1&b=2k.
  text += key;
  return md5Hex(text);
}

bool payVerify(const PayFields& fields, std::string_view key, std::string_view sign) {
  const std::string expected = paySign(fields, key);
  // Without the empty test, a failed hash would match an empty sign.
  return !expected.empty() && sign.size() == expected.size() &&
         CRYPTO_memcmp(expected.data(), sign.data(), expected.size()) == 0;
}

}  // namespace wire
