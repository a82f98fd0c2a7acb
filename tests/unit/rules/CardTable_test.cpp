/*
 * Checks how card table text becomes rows, and what happens to lines that cannot be used. Ids must
 * count up from 1 without gaps; a refused line is recorded in skipped() and logged, and reading
 * goes on with the next line. Each test feeds parse or load, then looks at the rows, the skips and
 * the log lines caught by the fixture. Parsing starts afresh each time, so a test can reuse one
 * table for many inputs.
 */
#include "rules/CardTable.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Log.h"

namespace rules {
namespace {

// A good row of slate `id` (a 1 x 1 water building claiming with pattern 5), with some
// columns replaced.
std::string row(int id, const std::map<int, std::string>& replaced = {}) {
  // Replacement keys are positions in this list, counted from 0: 0 id, 2 element, 3 kind, 10
  // width, 11 height, 12 and 14 pictures, 13 claim pattern. A key must be from 0 to 15, as the
  // index is not checked.
  std::vector<std::string> fields = {std::to_string(id),
                                     "名" + std::to_string(id),
                                     "1",
                                     "1",
                                     "100",
                                     "1",
                                     "0",
                                     "0",
                                     "0",
                                     "0",
                                     "1",
                                     "1",
                                     std::to_string(id) + "s.png",
                                     "5",
                                     "desc" + std::to_string(id) + ".png",
                                     "2"};
  for (const auto& [column, text] : replaced) fields[static_cast<size_t>(column)] = text;
  std::string line;
  // Fields are joined without quoting, so a replacement text with a comma in it would shift the
  // columns after it.
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\n";
}

std::vector<int> idsOf(const CardTable& table) {
  std::vector<int> ids;
  for (const CardRow& r : table.rows()) ids.push_back(r.card.slateId);
  return ids;
}

class CardTableTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to replace it; a line logged after the
    // fixture is gone would otherwise write into a destroyed vector.
    setLogSink([this](std::string_view line) { logged_.emplace_back(line); });
  }
  void TearDown() override { setLogSink({}); }

  CardTable table_;
  std::vector<std::string> logged_;
};

TEST_F(CardTableTest, ReadsEveryColumn) {
  // The quoted name holds a comma that must not split the field. Width comes before height in the
  // text, so "3,2" is read as 3 columns and 2 rows, and the letters in the three columns after the
  // power cause no refusal.
  table_.parse(row(1) + "\n" + "2,\"潮汐, 殿\",3,2,90,6,a,b,c,2,3,2,107s.png,27,desc107.png,3\r\n");
  ASSERT_EQ(table_.size(), 2u);
  const CardRow& r = table_.rows()[1];
  EXPECT_EQ(r.card, (SlateCard{.slateId = 2,
                               .rows = 2,
                               .columns = 3,
                               .holdType = 27,
                               .attributeId = kAttrGrass,
                               .slateAttribute = kAttrGrass,
                               .kind = SlateKind::kCreature}));
  EXPECT_EQ(placementCost(r.card), 6);
  EXPECT_EQ(r.name, "潮汐, 殿");
  EXPECT_EQ(r.holdPercent, 90);
  EXPECT_EQ(r.power, 6);
  EXPECT_EQ(r.moveId, 2);
  EXPECT_EQ(r.fileName, "107s.png");
  EXPECT_EQ(r.bookName, "desc107.png");  // the carriage return is not part of it
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.line, 3);  // the blank line counts
  EXPECT_EQ(r.category(), 8);
  EXPECT_TRUE(table_.skipped().empty());
  EXPECT_TRUE(logged_.empty());
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct BadRow {
  const char* name;
  std::string line;
  const char* reason;  // part of the logged reason
};

class CardTableBadRow : public CardTableTest, public testing::WithParamInterface<BadRow> {};

// The bad row stands between slates 1 and 2; it is skipped alone.
TEST_P(CardTableBadRow, IsSkippedWithOneLogLine) {
  table_.parse(row(1) + GetParam().line + row(2));
  EXPECT_EQ(idsOf(table_), (std::vector<int>{1, 2}));
  EXPECT_EQ(table_.rows()[1].line, 3);
  ASSERT_EQ(table_.skipped().size(), 1u);
  EXPECT_EQ(table_.skipped()[0].line, 2);
  EXPECT_NE(table_.skipped()[0].reason.find(GetParam().reason), std::string::npos)
      << table_.skipped()[0].reason;
  ASSERT_EQ(logged_.size(), 1u);
  // The logged text is the stored reason behind a fixed prefix with the line number, so changing
  // either wording breaks this check.
  EXPECT_EQ(logged_[0], "card table line 2 skipped: " + table_.skipped()[0].reason);
}

// Limits are tried one step outside: 10 columns where 9 fit, 5 rows where 4 fit, kinds 0 and 5
// around 1 to 4, patterns -1 and 78 around 0 to 77. The id rows fail because 2 is next after slate
// 1, whether the id is ahead, repeated or zero. The lambda at the end turns each row's name into
// the test suffix.
INSTANTIATE_TEST_SUITE_P(
    Rows, CardTableBadRow,
    testing::Values(
        BadRow{"TooFewColumns", "2,short,1,1\n", "4 fields, 16 needed"},
        BadRow{"FifteenColumns", "2,n,1,1,100,1,0,0,0,0,1,1,2s.png,5,desc2.png\n", "15 fields"},
        BadRow{"IdNotANumber", row(2, {{0, "x"}}), "id \"x\" is not a number"},
        BadRow{"IdWithText", row(2, {{0, "2a"}}), "id \"2a\""},
        BadRow{"IdEmpty", row(2, {{0, ""}}), "id \"\""},
        BadRow{"IdAhead", row(3), "id 3 where 2 is next"},
        BadRow{"IdRepeated", row(1), "id 1 where 2 is next"},
        BadRow{"IdZero", row(0), "id 0 where 2 is next"},
        BadRow{"NoWidth", row(2, {{10, "0"}}), "footprint \"0\" x \"1\""},
        BadRow{"NegativeHeight", row(2, {{11, "-1"}}), "footprint"},
        BadRow{"WiderThanTheDeckGrid", row(2, {{10, "10"}}),
               "deck grid (1 to 9 columns, 1 to 4 rows)"},
        BadRow{"TallerThanTheDeckGrid", row(2, {{11, "5"}}), "footprint \"1\" x \"5\""},
        BadRow{"FootprintNotANumber", row(2, {{10, "two"}}), "footprint \"two\""},
        BadRow{"KindNone", row(2, {{3, "0"}}), "kind \"0\" is not 1 to 4"},
        BadRow{"KindUnknown", row(2, {{3, "5"}}), "kind \"5\""},
        BadRow{"KindNegative", row(2, {{3, "-1"}}), "kind \"-1\""},
        BadRow{"KindText", row(2, {{3, "x"}}), "kind \"x\""},
        BadRow{"ClaimPatternTooHigh", row(2, {{13, "78"}}), "claim pattern \"78\" is not 0 to 77"},
        BadRow{"ClaimPatternNegative", row(2, {{13, "-1"}}), "claim pattern \"-1\""},
        BadRow{"ClaimPatternText", row(2, {{13, "seven"}}), "claim pattern \"seven\""},
        BadRow{"ElementText", row(2, {{2, "fire"}}), "element \"fire\" is not a number"},
        BadRow{"ElementEmpty", row(2, {{2, ""}}), "element \"\""},
        BadRow{"PictureInParent", row(2, {{12, "../up.png"}}), "picture \"../up.png\""},
        BadRow{"PictureInFolder", row(2, {{12, "a/2s.png"}}), "not a plain file name"},
        BadRow{"BookWithBackslash", row(2, {{14, "a\\b.png"}}), "picture \"a\\b.png\""},
        BadRow{"BookIsParent", row(2, {{14, ".."}}), "picture \"..\""}),
    [](const testing::TestParamInfo<BadRow>& param) { return std::string(param.param.name); });

// After slate 1 the table waits for 2, so 3 and 4 are refused with a log line each. Then 2
// arrives, and the second 3 is accepted because it is now next. Slate 4 does not come again and
// stays absent.
TEST_F(CardTableTest, AMissingIdRefusesTheRowsAfterItUntilItComes) {
  table_.parse(row(1) + row(3) + row(4) + row(2) + row(3));
  EXPECT_EQ(idsOf(table_), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(logged_.size(), 2u);
  for (int id = 1; id <= 3; ++id) {
    ASSERT_NE(table_.find(id), nullptr) << id;
    EXPECT_EQ(table_.find(id)->card.slateId, id);
  }
  // The extremes of int must give null as well, so the lookup may not rely on arithmetic that
  // overflows before the range is checked.
  for (int absent : {INT_MIN, -1, 0, 4, INT_MAX}) EXPECT_EQ(table_.find(absent), nullptr);
}

TEST_F(CardTableTest, IdsStopAtTheLastSixteenBitId) {
  std::string text;
  // Every id here is the next in order, so the limit alone can refuse the last one. With one row
  // per line, that row's line number equals its id.
  for (int id = 1; id <= kMaxSlateId + 1; ++id) text += row(id);
  table_.parse(text);
  EXPECT_EQ(table_.size(), static_cast<size_t>(kMaxSlateId));
  ASSERT_EQ(table_.skipped().size(), 1u);
  EXPECT_EQ(table_.skipped()[0].line, kMaxSlateId + 1);
}

// attributeId keeps the number as written, while slateAttribute falls back to kAttrNone for 14 and
// -1, just outside the range. Both 6 and 13 stay and land in the special category; the fallback
// puts 14 and -1 in the same category as element 0.
TEST_F(CardTableTest, ElementsOutsideTheNamedOnesAreKeptButAreNoSlateElement) {
  struct Case {
    const char* element;
    Attribute attributeId, slateAttribute;
    int category;
  };
  for (const Case& c : {Case{"0", 0, kAttrNone, 1}, Case{"5", 5, kAttrAll, 1},
                        Case{"6", 6, 6, kSpecialCategory}, Case{"13", 13, 13, kSpecialCategory},
                        Case{"14", 14, kAttrNone, 1}, Case{"-1", -1, kAttrNone, 1}}) {
    table_.parse(row(1, {{2, c.element}}));
    ASSERT_EQ(table_.size(), 1u) << c.element;
    EXPECT_EQ(table_.rows()[0].card.attributeId, c.attributeId) << c.element;
    EXPECT_EQ(table_.rows()[0].card.slateAttribute, c.slateAttribute) << c.element;
    EXPECT_EQ(table_.rows()[0].category(), c.category) << c.element;
  }
}

// Hold percent, power, move and level are shown, never played: they read as atoi reads
// them, without its overflow.
TEST_F(CardTableTest, ShownNumbersReadTheirLeadingDigits) {
  struct Case {
    const char* text;
    int value;
  };
  // Values too large for int stop at INT_MAX or INT_MIN. The last case is exactly INT_MIN, which
  // fits and must be read as it is.
  for (const Case& c : {Case{"", 0}, Case{"x", 0}, Case{"3rd", 3}, Case{" 12", 12}, Case{"+7", 7},
                        Case{"-4x", -4}, Case{"99999999999", INT_MAX},
                        Case{"-99999999999", INT_MIN}, Case{"-2147483648", INT_MIN}}) {
    table_.parse(row(1, {{4, c.text}, {5, c.text}, {9, c.text}, {15, c.text}}));
    // Text such as "x" costs the row nothing in these four columns, whereas the same text as an id
    // or kind would have it skipped.
    ASSERT_EQ(table_.size(), 1u) << c.text;
    const CardRow& r = table_.rows()[0];
    EXPECT_EQ(r.holdPercent, c.value) << c.text;
    EXPECT_EQ(r.power, c.value) << c.text;
    EXPECT_EQ(r.moveId, c.value) << c.text;
    EXPECT_EQ(r.level, c.value) << c.text;
  }
  EXPECT_TRUE(logged_.empty());
}

TEST_F(CardTableTest, EmptyPictureNamesAreAllowed) {
  table_.parse(row(1, {{12, ""}, {14, ""}}));
  ASSERT_EQ(table_.size(), 1u);
  EXPECT_EQ(table_.rows()[0].fileName, "");
}

TEST_F(CardTableTest, LoadReadsAFileAndAMissingOneLeavesNoRows) {
  std::string dir = (std::filesystem::temp_directory_path() / "korvel-cards-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so dir holds the real folder name from here on.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/blocks.csv";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before load opens it.
  std::ofstream(path, std::ios::binary) << row(1) + "bad\n" + row(2);

  EXPECT_TRUE(table_.load(path));
  EXPECT_EQ(idsOf(table_), (std::vector<int>{1, 2}));
  EXPECT_EQ(table_.skipped().size(), 1u);

  // A failed load must also drop the two rows and the skip left by the load before it.
  EXPECT_FALSE(table_.load(dir + "/missing.csv"));
  EXPECT_EQ(table_.size(), 0u);
  EXPECT_TRUE(table_.skipped().empty());
  EXPECT_EQ(logged_.back(), "card table " + dir + "/missing.csv cannot be read");
  std::filesystem::remove_all(dir);
}

TEST_F(CardTableTest, ParsingAgainReplacesRowsAndSkips) {
  table_.parse(row(1) + "bad\n");
  table_.parse(row(1) + row(2));
  // Had the first parse left its row behind, slate 1 would be refused here as repeated.
  EXPECT_EQ(idsOf(table_), (std::vector<int>{1, 2}));
  EXPECT_TRUE(table_.skipped().empty());
  table_.parse("");
  EXPECT_EQ(table_.size(), 0u);
}

}  // namespace
}  // namespace rules
