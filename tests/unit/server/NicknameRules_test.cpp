/*
 * Runs tables of nicknames through checkNickname and compares the result codes. Both tests hand a
 * filter and their cases to expectCodes, which names the row that fails. The first covers length,
 * encoding and filtered words; the second leaves its filter empty, so a kNameForbiddenWord there
 * comes from the rules for blank and hidden characters and not from a word list.
 */
#include "NicknameRules.h"

#include <gtest/gtest.h>

#include <span>

#include "ResultCodes.h"

namespace {

namespace code = server::code;

struct Case {
  const char* what;
  // A std::string and not a C string, because one name contains a zero byte and needs its length
  // given.
  std::string name;
  std::int16_t expected;
};

// Uses EXPECT, so one wrong row does not hide the rows after it.
void expectCodes(const server::WordFilter& filter, std::span<const Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(server::checkNickname(c.name, filter), c.expected) << c.what;
}

TEST(NicknameRules, TheClientsRulesAndCleanText) {
  server::WordFilter filter;
  // The list is split at commas, giving two filtered words.
  filter.parse("管理员,GM");
  // Length counts UTF-8 bytes, not characters: six Chinese characters of 3 bytes make 18 and pass,
  // and one ASCII letter more makes 19. The cut name ends after two bytes of a three-byte
  // character; C0 AF is a two-byte form of a slash, which UTF-8 forbids.
  const Case cases[] = {
      {"empty", "", code::kNameEmpty},
      {"filtered word inside", "xx管理员yy", code::kNameForbiddenWord},
      {"filtered word at the end", "TheGM", code::kNameForbiddenWord},
      {"18 bytes: six Chinese characters", "龙龙龙龙龙龙", code::kNameOk},
      {"18 bytes of ASCII", std::string(18, 'a'), code::kNameOk},
      {"19 bytes", "龙龙龙龙龙龙a", code::kNameTooLong},
      {"one byte", "a", code::kNameOk},
      {"cut in the middle of a character", std::string("ab\xE9\xBE"), code::kNameBadText},
      {"overlong encoding", std::string("a\xC0\xAF"), code::kNameBadText},
      {"control character", std::string("a\tb"), code::kNameBadText},
      {"zero byte", std::string("a\0b", 3), code::kNameBadText},
  };
  expectCodes(filter, cases);
}

TEST(NicknameRules, ANameNobodyCouldReadAsTypedIsRefusedLikeAFilteredWord) {
  server::WordFilter filter;
  // Neighbouring code points differ: U+202E is refused and U+202F, a blank, is accepted inside a
  // name, so a range of hidden characters must end exactly between them.
  const Case cases[] = {
      // Made only of blanks: shows as no name.
      {"spaces only", "   ", code::kNameForbiddenWord},
      {"one space", " ", code::kNameForbiddenWord},
      {"no-break spaces", "\u00A0\u00A0", code::kNameForbiddenWord},
      {"ideographic spaces", "\u3000\u3000", code::kNameForbiddenWord},
      {"Hangul fillers", "\u3164\u3164", code::kNameForbiddenWord},
      {"braille blanks", "\u2800", code::kNameForbiddenWord},
      {"a space and a variation selector", " \uFE0F", code::kNameForbiddenWord},
      // Blanks between other characters are a name's own business.
      {"a space inside", "Big Bob", code::kNameOk},
      {"an ideographic space inside", "小\u3000明", code::kNameOk},
      {"a leading space", " Bob", code::kNameOk},
      // Hidden characters anywhere.
      {"zero-width space", "Bo\u200Bb", code::kNameForbiddenWord},
      {"zero-width joiner", "a\u200Db", code::kNameForbiddenWord},
      {"byte order mark", "\uFEFFBob", code::kNameForbiddenWord},
      {"word joiner", "Bob\u2060", code::kNameForbiddenWord},
      {"right-to-left override", "ab\u202Edc", code::kNameForbiddenWord},
      {"left-to-right embedding", "\u202Aab", code::kNameForbiddenWord},
      {"first strong isolate", "a\u2068b\u2069", code::kNameForbiddenWord},
      {"right-to-left mark", "a\u200F", code::kNameForbiddenWord},
      {"C1 control", "a\u0085b", code::kNameForbiddenWord},
      {"soft hyphen", "Bo\u00ADb", code::kNameForbiddenWord},
      {"line separator", "a\u2028b", code::kNameForbiddenWord},
      {"tag character", "a\U000E0041", code::kNameForbiddenWord},
      // Names in any script stay welcome.
      {"Chinese", "小明", code::kNameOk},
      {"Arabic", "علي", code::kNameOk},
      {"an emoji", "\U0001F409", code::kNameOk},
      {"a narrow no-break space inside", "a\u202Fb", code::kNameOk},
  };
  expectCodes(filter, cases);
}

}  // namespace
