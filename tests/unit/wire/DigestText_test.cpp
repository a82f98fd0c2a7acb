/*
 * Pins the exact text the group save and turn end digests are made over, and which words a turn
 * end accepts. Numbers are joined as plain decimals with no separator, so the order of the fields
 * is all that gives the text its meaning.
 */
#include "wire/DigestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wire {
namespace {

TEST(DigestTextTest, GroupSaveConcatenatesDecimalsInOrder) {
  struct Case {
    const char* name;
    std::int32_t player;
    std::int16_t group;
    std::vector<DeckPlace> slates;
    const char* text;
  };
  // The slate count stands between group and slates: player 1001, group 3, count 2, then 12 3 8
  // and 5 0 0 give "1001321238500".
  const std::vector<Case> cases = {
      {"player 25 saves slate 7 at (0, 3) in group 2", 25, 2, {{7, 0, 3}}, "2521703"},
      {"an emptied group still counts zero", 25, 2, {}, "2520"},
      {"several slates keep their order", 1001, 3, {{12, 3, 8}, {5, 0, 0}}, "1001321238500"},
      {"ten slates make a two-digit count", 4, 1, std::vector<DeckPlace>(10, DeckPlace{1, 2, 3}),
       "4110123123123123123123123123123123"},
      {"no login yet", 0, 1, {{30, 1, 1}}, "0113011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(groupSaveDigestText(c.player, c.group, c.slates), c.text);
  }
}

TEST(DigestTextTest, TurnEndPutsTheWordBeforeTheRound) {
  // The values appear in the order given, except that the word goes in before the last one, round
  // 4.
  const TurnEndDigest turn{25, 31, 7, 3, 12, 9, 4};
  EXPECT_EQ(turnEndDigestText(turn, "abcdef"), "253173129abcdef4");
  const TurnEndDigest bot{25, 0, 118, 0, 50, 0, 11};
  EXPECT_EQ(turnEndDigestText(bot, "KorVel"),
            "250118050"
            "0KorVel11");
}

TEST(DigestTextTest, TurnEndWordIsSixAsciiLetters) {
  struct Case {
    const char* word;
    bool ok;
  };
  // The last word is six bytes long, so its length alone does not refuse it. Its literal is split
  // because the letters a to d would otherwise extend the hex escape.
  const std::vector<Case> cases = {
      {"abcdef", true},
      {"ABCxyz", true},
      {"abcde", false},
      {"abcdefg", false},
      {"abc1ef", false},
      {"abc ef", false},
      {"", false},
      {"\xc3\xa9"
       "abcd",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(isTurnEndWord(c.word), c.ok);
  }
}

}  // namespace
}  // namespace wire
