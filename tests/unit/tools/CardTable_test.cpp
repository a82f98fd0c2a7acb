/*
 * Checks how card-table CSV text becomes picture records, and how footprints map to category
 * numbers and back. The reading test feeds one text that mixes good, blank, pictureless and
 * refused rows, then compares two results of the same call: the rows kept and the diagnostics for
 * those skipped. Both carry line numbers of the source text, so blank and skipped lines must still
 * be counted.
 */
#include "assetgen/CardTable.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

// A card-table row with the given footprint and picture names (columns 10, 11, 12 and 14).
std::string row(int id, const std::string& columns, const std::string& rows,
                const std::string& picture, const std::string& book) {
  // Columns count from 0, so the id is column 0 and the power, 2, is column 5. The footprint
  // arrives as strings so that a test can pass something that is not a number.
  return std::to_string(id) + ",name,1,1,50,2,0,0,0,1," + columns + "," + rows + "," + picture +
         ",3," + book + ",1";
}

TEST(CardTable, ReadsPicturesFootprintsAndLineNumbers) {
  const std::string csv = row(1, "1", "1", "slate_1.png", "book_1.png") + "\r\n" + "\n" +  // line 2
                          row(2, "2", "3", "slate_2.png", "") + "\n" +                     // line 3
                          row(3, "10", "1", "slate_3.png", "book_3.png") + "\n" +          // line 4
                          row(3, "x", "1", "slate_3.png", "book_3.png") + "\n" +           // line 5
                          row(3, "1", "1", "", "book_3.png") + "\n" +                      // line 6
                          row(4, "1", "1", "../up.png", "book_4.png") + "\n" +             // line 7
                          "4,\"quoted, name\",1,1,50,2,0,0,0,1,3,4,slate_4.png,3,book_4.png,1\n" +
                          "5,short,1\n";
  std::vector<Diagnostic> skipped;
  const std::vector<CardPictures> rows = CardTable::read(csv, &skipped);

  // The rows are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].picture, "slate_1.png");
  EXPECT_EQ(rows[0].book, "book_1.png");
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[1].picture, "slate_2.png");
  EXPECT_EQ(rows[1].columns, 2);
  EXPECT_EQ(rows[1].rows, 3);
  // An empty book name is accepted, unlike an empty picture name, which drops the row.
  EXPECT_EQ(rows[1].book, "");
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[0].name, "name");  // what the picture shows beyond its footprint
  EXPECT_EQ(rows[0].element, 1);
  EXPECT_EQ(rows[0].kind, 1);
  EXPECT_EQ(rows[0].power, 2);
  EXPECT_EQ(rows[2].name, "quoted, name");
  EXPECT_EQ(rows[2].picture, "slate_4.png");  // the quoted comma does not shift the columns
  EXPECT_EQ(rows[2].columns, 3);
  EXPECT_EQ(rows[2].rows, 4);
  EXPECT_EQ(rows[2].line, 8);

  // Rows the card table refuses are reported; a row without a picture is not.
  ASSERT_EQ(skipped.size(), 4u);
  EXPECT_EQ(skipped[0].line, 4);
  EXPECT_NE(skipped[0].message.find("footprint"), std::string::npos) << skipped[0].message;
  EXPECT_EQ(skipped[1].line, 5);
  EXPECT_EQ(skipped[2].line, 7);
  EXPECT_NE(skipped[2].message.find("../up.png"), std::string::npos) << skipped[2].message;
  EXPECT_EQ(skipped[3].line, 9);
}

TEST(CardTable, FootprintCategoriesFollowTheDeckBook) {
  struct Case {
    int columns, rows, category;
  };
  // Order matters: 2x1 is category 2 but 1x2 is 3. Category 10 takes both 4x1 and 4x4, and 0
  // stands for footprints without a category, such as 1x4.
  const Case cases[] = {{1, 1, 1},  {2, 1, 2},  {1, 2, 3}, {3, 1, 4}, {1, 3, 5},
                        {2, 2, 6},  {3, 3, 7},  {3, 2, 8}, {2, 3, 9}, {4, 1, 10},
                        {4, 4, 10}, {3, 4, 11}, {1, 4, 0}, {2, 4, 0}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CardTable::category(c.columns, c.rows), c.category) << c.columns << "x" << c.rows;

  // The way back cannot be exact for a shared category: 10 yields 4x3, while 8 returns the same
  // 3x2 that maps to it.
  int columns = 0, rows = 0;
  CardTable::cellFootprint(10, &columns, &rows);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(rows, 3);
  CardTable::cellFootprint(8, &columns, &rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace assetgen
