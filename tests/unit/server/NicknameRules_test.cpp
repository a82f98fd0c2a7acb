#include "NicknameRules.h"

#include <gtest/gtest.h>

#include "ResultCodes.h"

namespace {

namespace code = server::code;

TEST(NicknameRules, TheClientsRulesAndCleanText) {
  server::WordFilter filter;
  filter.parse("管理员,GM");
  struct Case {
    const char* what;
    std::string name;
    std::int16_t expected;
  };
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
  for (const Case& c : cases)
    EXPECT_EQ(server::checkNickname(c.name, filter), c.expected) << c.what;
}

}  // namespace
