/*
 * Checks a signed id of the form name, dot, 64 hex digits, where the digits are the HMAC-SHA256 of
 * the name under a secret. makeSid builds it and verifySid returns the name only if the signature
 * matches.
 */
#include "wire/Sid.h"

#include <gtest/gtest.h>

namespace {

TEST(Sid, MadeSidsVerifyUnderTheSameSecretOnly) {
  std::string sid = wire::makeSid("alice", "s3cret");
  ASSERT_EQ(sid.size(), 5 + 1 + 64u);
  EXPECT_EQ(sid.substr(0, 6), "alice.");
  EXPECT_EQ(wire::verifySid(sid, "s3cret"), std::optional<std::string>("alice"));
  EXPECT_FALSE(wire::verifySid(sid, "other"));
  // Known value, as `openssl dgst -sha256 -hmac key` prints it for "a".
  EXPECT_EQ(wire::makeSid("a", "key"),
            "a.780c3db4ce3de5b9e55816fba98f590631d96c075271b26976238d5f4444219b");
}

TEST(Sid, ForgedOrMalformedSidsAreRefused) {
  std::string good = wire::makeSid("bob", "k");
  // Puts another name in front of bob's signature; substr(3) keeps the dot and the digits.
  std::string otherName = "eve" + good.substr(3);
  std::string flipped = good;
  // Picks a digit that surely differs from the old one, so the signature stays well formed but
  // wrong.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  const std::string refused[] = {"",
                                 "bob",
                                 "bob.",
                                 ".abc",
                                 otherName,
                                 flipped,
                                 good + "0",
                                 good.substr(0, good.size() - 1),
                                 "b b." + good.substr(4),
                                 "bob." + std::string(64, 'z')};
  for (const std::string& sid : refused) EXPECT_FALSE(wire::verifySid(sid, "k")) << sid;
}

TEST(Sid, AccountNamesAreShortAndPlain) {
  EXPECT_TRUE(wire::isValidAccountName("Player_1-x"));
  EXPECT_TRUE(wire::isValidAccountName(std::string(32, 'a')));
  // A dot is refused because it separates the name from the signature. For a bad name makeSid
  // returns an empty string.
  for (const char* bad : {"", "a.b", "a b", "名字", "a/b"}) {
    EXPECT_FALSE(wire::isValidAccountName(bad)) << bad;
    EXPECT_EQ(wire::makeSid(bad, "k"), "");
  }
  EXPECT_FALSE(wire::isValidAccountName(std::string(33, 'a')));
}

}  // namespace
