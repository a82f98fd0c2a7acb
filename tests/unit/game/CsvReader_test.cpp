/*
 * Feeds CsvReader short texts and files and compares the rows and cells it gives back. The table
 * of cases goes through parse(), which makes a new reader each time, so no case sees another's
 * rows. The other tests check cell access, other separators, and what a second load leaves of the
 * first. The file tests write into a temporary data folder and open the file by a relative path.
 */
#include "app/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataDirFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows parse(const std::string& text) {
  CsvReader csv;
  csv.rowSplit(text);
  return csv.rows;
}

struct SplitCase {
  const char* name;
  std::string text;
  Rows rows;
};

class CsvSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplit, GivesTheseRows) { EXPECT_EQ(parse(GetParam().text), GetParam().rows); }

// In QuoteCannotBeEscaped the quote after a closes the field, and what follows up to the comma is
// dropped, so b is lost. In UnclosedQuoteDropsLastCharacter the field takes in the comma too and
// then loses its last character, which leaves abc.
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

TEST(CsvReader, WindowsLineEndsGiveTheSameRowsAsLineFeeds) {
  const std::string unix = "1,a,\"x,y\"\n\n2,b,\n3,c,z";
  std::string windows;
  for (char c : unix) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  EXPECT_EQ(parse(windows), parse(unix));
}

TEST(CsvReader, GetDataIsEmptyOutsideTheFields) {
  CsvReader csv;
  csv.rowSplit("a,b,c\nd\n");
  EXPECT_EQ(csv.maxColumns, 3);
  EXPECT_STREQ(csv.getData(0, 2), "c");
  EXPECT_STREQ(csv.getData(1, 0), "d");
  // Column 1 is below maxColumns, the widest row's 3, but row 1 has only one field, so both limits
  // matter.
  EXPECT_STREQ(csv.getData(1, 1), "");  // short row
  EXPECT_STREQ(csv.getData(1, 2), "");
  EXPECT_STREQ(csv.getData(0, 3), "");  // past maxColumns
  EXPECT_STREQ(csv.getData(2, 0), "");  // past the last row
  EXPECT_STREQ(csv.getData(~0u, ~0u), "");
}

TEST(CsvReader, OtherSeparatorCharacters) {
  CsvReader csv;
  // Each character separates on its own, and the comma, no longer in the set, stays inside its
  // field.
  csv.separator = ";|";
  csv.rowSplit("a;b|c,d\n");
  EXPECT_EQ(csv.rows, (Rows{{"a", "b", "c,d"}}));
}

class CsvFile : public DataDirFixture {};

TEST_F(CsvFile, ReadsThroughTheSearchPaths) {
  writeData("t.csv", "1,2\n3,4\n");
  CsvReader csv;
  EXPECT_EQ(csv.openAndResolveFile("data/t.csv"), 1);
  EXPECT_EQ(csv.rows, (Rows{{"1", "2"}, {"3", "4"}}));
}

TEST_F(CsvFile, MissingFileGivesNoRowsAndDropsOldOnes) {
  writeData("t.csv", "1,2\n");
  CsvReader csv;
  csv.openAndResolveFile("data/t.csv");
  // The return value is 1 for a missing file and for a null path as well as for a good one, so the
  // empty rows are what tells a failed load.
  EXPECT_EQ(csv.openAndResolveFile("data/missing.csv"), 1);
  EXPECT_TRUE(csv.rows.empty());
  EXPECT_EQ(csv.maxColumns, 0);
  EXPECT_STREQ(csv.getData(0, 0), "");
  EXPECT_EQ(csv.openAndResolveFile(nullptr), 1);
  EXPECT_TRUE(csv.rows.empty());
}

}  // namespace
