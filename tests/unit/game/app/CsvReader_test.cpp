/*
 * Checks that CSV text ends up in the reader's rows and that lookups outside them give an empty
 * string. Splitting appends to the rows already held and keeps the widest column count, while
 * opening a file starts from an empty table. Rows may differ in length, so getData has to check
 * the row's own length as well as the table's width.
 */
#include "app/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataDirFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The splitting itself is rules::CsvSplitter's (tests/unit/rules/Csv_test.cpp); these check
// that the reader keeps what it splits.
TEST(CsvReader, RowSplitAppendsTheRowsAndCountsColumns) {
  CsvReader csv;
  csv.rowSplit("a,\"b,c\"\r\n\nd\n");
  // The trailing comma gives an empty third field, which raises maxColumns from 2 to 3.
  csv.rowSplit("e,f,\n");
  EXPECT_EQ(csv.rows, (Rows{{"a", "b,c"}, {"d"}, {"e", "f", ""}}));
  EXPECT_EQ(csv.maxColumns, 3);
}

TEST(CsvReader, FieldStepsSplitOneLine) {
  CsvReader csv;
  csv.fieldSplit("\r");  // a blank line gives no row
  csv.fieldSplit("1,2,");
  EXPECT_EQ(csv.rows, (Rows{{"1", "2", ""}}));

  const std::string line = "\"x,y\"z,w";
  size_t pos = 0;
  EXPECT_EQ(csv.getFieldWithQuoted(line, pos), "x,y");
  // The z between the closing quote and the comma is dropped, and pos moves past the comma at 6 to
  // the w at 7.
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(csv.getFieldNoQuoted(line, pos), "w");
  EXPECT_EQ(pos, line.size());
}

TEST(CsvReader, GetDataIsEmptyOutsideTheFields) {
  CsvReader csv;
  csv.rowSplit("a,b,c\nd\n");
  EXPECT_EQ(csv.maxColumns, 3);
  EXPECT_STREQ(csv.getData(0, 2), "c");
  EXPECT_STREQ(csv.getData(1, 0), "d");
  EXPECT_STREQ(csv.getData(1, 1), "");  // short row
  EXPECT_STREQ(csv.getData(1, 2), "");
  EXPECT_STREQ(csv.getData(0, 3), "");  // past maxColumns
  EXPECT_STREQ(csv.getData(2, 0), "");  // past the last row
  // The largest unsigned index: a bounds check that added one to it would wrap to 0 and let it
  // through.
  EXPECT_STREQ(csv.getData(~0u, ~0u), "");
}

TEST(CsvReader, OtherSeparatorCharacters) {
  CsvReader csv;
  // Each character is a separator by itself, and the comma becomes ordinary text.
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
  // The result is 1 for a missing file too, so a caller has to look at the rows to know whether
  // anything was read.
  EXPECT_EQ(csv.openAndResolveFile("data/missing.csv"), 1);
  EXPECT_TRUE(csv.rows.empty());
  EXPECT_EQ(csv.maxColumns, 0);
  EXPECT_STREQ(csv.getData(0, 0), "");
  EXPECT_EQ(csv.openAndResolveFile(nullptr), 1);
  EXPECT_TRUE(csv.rows.empty());
}

}  // namespace
