// The card table and the word filter as the server reads them.
#include <gtest/gtest.h>

#include "CardTable.h"
#include "WordFilter.h"

namespace {

// Which rows the table refuses is rules::CardTable's (tests/unit/rules/CardTable_test.cpp);
// the server sees the footprints of the rows it keeps.
TEST(CardTable, ReadsFootprintsOfTheRowsItKeeps) {
  server::CardTable cards;
  ASSERT_TRUE(
      cards.parse("1,\"a, quoted\",1,1,100,1,0,0,0,0,2,3,1s.png,1,d.png,1\r\n"
                  "\n"
                  "2,b,1,1,100,1,0,0,0,0,1,1,2s.png,1,d.png,1\n"
                  "3,no footprint,1,1,100,1,0,0,0,0,0,1,x.png,1,d.png,1\n"
                  "3,last,1,1,100,1,0,0,0,0,4,1,3s.png,1,d.png,1"));
  EXPECT_EQ(cards.size(), 3u);
  ASSERT_TRUE(cards.footprint(1));
  EXPECT_EQ(cards.footprint(1)->columns, 2);
  EXPECT_EQ(cards.footprint(1)->rows, 3);
  EXPECT_EQ(cards.footprint(2)->columns, 1);
  EXPECT_EQ(cards.footprint(3)->columns, 4);
  EXPECT_EQ(cards.footprint(3)->rows, 1);
  for (int absent : {-1, 0, 4, 40000}) {
    EXPECT_FALSE(cards.contains(absent)) << absent;
    EXPECT_FALSE(cards.footprint(absent)) << absent;
  }
  // A table without a usable row is refused.
  EXPECT_FALSE(cards.parse("only,two\n"));
  EXPECT_EQ(cards.size(), 0u);
}

TEST(CardTable, TheShippedTableHoldsTheTutorialSlates) {
  server::CardTable cards;
  ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
  EXPECT_GE(cards.size(), 107u);
  struct Size {
    int id, columns, rows;
  };
  for (Size s : {Size{5, 1, 1}, Size{75, 2, 1}, Size{66, 1, 2}, Size{104, 2, 2}, Size{107, 2, 2}}) {
    ASSERT_TRUE(cards.footprint(s.id)) << s.id;
    EXPECT_EQ(cards.footprint(s.id)->columns, s.columns) << s.id;
    EXPECT_EQ(cards.footprint(s.id)->rows, s.rows) << s.id;
  }
  EXPECT_FALSE(server::CardTable().load("/nonexistent/blocks.csv"));
}

TEST(WordFilter, FindsWordsAnywhereInsideAName) {
  server::WordFilter filter;
  filter.parse("GM,,管理员,admin\n");
  EXPECT_EQ(filter.size(), 3u);
  EXPECT_TRUE(filter.containsForbidden("theGMx"));
  EXPECT_TRUE(filter.containsForbidden("我是管理员"));
  EXPECT_TRUE(filter.containsForbidden("admin"));  // the line end is not part of the word
  EXPECT_FALSE(filter.containsForbidden("gm"));    // byte for byte
  EXPECT_FALSE(filter.containsForbidden("Alice"));

  server::WordFilter missing;
  missing.load("/nonexistent/filter.txt");
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_FALSE(missing.containsForbidden("GM"));
}

}  // namespace
