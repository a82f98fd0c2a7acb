/*
 * Hashes known texts with md5Hex and compares each result with its lowercase hex digest.
 */
#include "wire/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wire {
namespace {

TEST(Md5Test, MatchesTheRfc1321Suite) {
  struct Case {
    std::string text;
    const char* hex;
  };
  // MD5 pads with at least 9 bytes, so the 62-character text already needs a second 64-byte block.
  // The explicit length in the last case keeps the zero byte, where a bare literal would end.
  const std::vector<Case> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"2521703", "69daed9a6fed468d5caa5610eefffafa"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(md5Hex(c.text), c.hex);
  }
}

}  // namespace
}  // namespace wire
