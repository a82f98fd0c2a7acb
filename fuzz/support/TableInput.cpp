/*
 * Packs two strings into one fuzz input behind a two-byte length, and splits them again.
 */
#include "TableInput.h"

#include <algorithm>

namespace fuzz {

std::pair<std::string_view, std::string_view> splitTwoParts(std::string_view input) {
  if (input.size() < 2) return {{}, input};
  const std::size_t length = static_cast<unsigned char>(input[0]) |
                             static_cast<std::size_t>(static_cast<unsigned char>(input[1])) << 8;
  input.remove_prefix(2);
  // The bytes 05 00 61 62 claim five but only two follow, so cut is 2 and the second part is
  // empty.
  const std::size_t cut = std::min(length, input.size());
  return {input.substr(0, cut), input.substr(cut)};
}

std::string joinTwoParts(std::string_view first, std::string_view second) {
  std::string input;
  // Two bytes hold lengths up to 65535; a longer first part would not split back the same.
  input += static_cast<char>(first.size() & 0xFF);
  input += static_cast<char>(first.size() >> 8 & 0xFF);
  input += first;
  input += second;
  return input;
}

}  // namespace fuzz
