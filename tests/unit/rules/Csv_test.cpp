/*
 * Checks how CsvSplitter cuts text into rows and fields. Most cases run through parse, which
 * strips each row down to its fields, so an expected result is a plain nested list. The table
 * suite fixes the field and quote rules; the single tests after it cover line numbers, line-end
 * styles and other separators.
 */
#include "rules/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rules {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows fieldsOf(const std::vector<CsvRow>& rows) {
  Rows out;
  for (const CsvRow& row : rows) out.push_back(row.fields);
  return out;
}

Rows parse(const std::string& text) { return fieldsOf(CsvSplitter().rows(text)); }

struct SplitCase {
  // Used as the gtest name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::string text;
  Rows rows;
};

class CsvSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplit, GivesTheseRows) { EXPECT_EQ(parse(GetParam().text), GetParam().rows); }

// After a closing quote, text up to the next separator is dropped, which is also why a doubled
// quote does not stand for one quote. An unclosed quote runs to the line end and loses its last
// character, so x,"abc, yields abc without the comma.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvSplit,
    testing::Values(
        SplitCase{"Plain", "a,b,c\n", {{"a", "b", "c"}}},
        SplitCase{"NoFinalLineFeed", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        SplitCase{"QuotedFieldKeepsSeparator", "a,\"b,c\",d\n", {{"a", "b,c", "d"}}},
        SplitCase{"TrailingSeparatorGivesEmptyField", "1,2,\n", {{"1", "2", ""}}},
        SplitCase{"OnlySeparator", ",\n", {{"", ""}}},
        SplitCase{"EmptyFieldsInside", "a,,b\n", {{"a", "", "b"}}},
        SplitCase{"QuotedLastFieldThenSeparator", "a,\"b\",\n", {{"a", "b", ""}}},
        SplitCase{"TextAfterClosingQuoteIsDropped", "\"ab\"xy,z\n", {{"ab", "z"}}},
        SplitCase{"QuoteCannotBeEscaped", "\"a\"\"b\",c\n", {{"a", "c"}}},
        SplitCase{"UnclosedQuoteDropsLastCharacter", "x,\"abc,\n", {{"x", "abc"}}},
        SplitCase{"LoneQuote", "\"\n", {{""}}},
        SplitCase{"NoTrimming", " a , b \n", {{" a ", " b "}}},
        SplitCase{"BlankLinesSkipped", "\n\na\n\n\nb\n\n", {{"a"}, {"b"}}},
        SplitCase{"WindowsLineEnds", "a,b\r\n\r\nc,\"d\"\r\n", {{"a", "b"}, {"c", "d"}}},
        SplitCase{"CarriageReturnOnlyAtLineEndIsDropped", "a\rb,c\r\n", {{"a\rb", "c"}}},
        SplitCase{"Chinese", "5,清泉井,1\n", {{"5", "清泉井", "1"}}}, SplitCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

TEST(CsvSplitter, WindowsLineEndsGiveTheSameRowsAsLineFeeds) {
  const std::string unix = "1,a,\"x,y\"\n\n2,b,\n3,c,z";
  std::string windows;
  for (char c : unix) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  EXPECT_EQ(parse(windows), parse(unix));
}

TEST(CsvSplitter, RowsKnowTheLineTheyStandOn) {
  const std::vector<CsvRow> rows = CsvSplitter().rows("a\n\r\n\nb\r\nc");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[1].line, 4);
  EXPECT_EQ(rows[2].line, 5);
}

TEST(CsvSplitter, OtherSeparatorCharacters) {
  EXPECT_EQ(fieldsOf(CsvSplitter(";|").rows("a;b|c,d\n\"e;f\"|g|\n")),
            (Rows{{"a", "b", "c,d"}, {"e;f", "g", ""}}));
}

}  // namespace
}  // namespace rules
