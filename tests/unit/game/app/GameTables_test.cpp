// Loading the card, text, achievement and daily-task tables, and the name filter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataDirFixture.h"
#include "app/GameGlobal.h"
#include "eng/Log.h"

namespace {

using Rewards = std::vector<std::pair<std::string, int>>;

// A card-table row with every column; `id` and the footprint vary, the rest is fixed.
std::string blockRow(const std::string& id, int columns = 1, int rows = 1, int attribute = 1,
                     int type = 1, int level = 1) {
  // Sixteen fields in file order. After attribute and type come hold percent 100, power 1, three
  // cells these tests never read back and move 0; the footprint follows as columns before rows,
  // then the picture, hold type 5, the book picture and the level. The id is text so that a test
  // can pass one that is not a number.
  return id + ",名" + id + "," + std::to_string(attribute) + "," + std::to_string(type) +
         ",100,1,x,y,z,0," + std::to_string(columns) + "," + std::to_string(rows) + "," + id +
         "s.png,5,desc" + id + ".png," + std::to_string(level) + "\n";
}

// Keeps the list's order, so a comparison checks both which slates are there and how they are
// arranged.
std::vector<int> idsOf(const std::vector<DataSlate>& list) {
  std::vector<int> ids;
  for (const DataSlate& s : list) ids.push_back(s.getSlateID());
  return ids;
}

class ReadSlates : public DataDirFixture {};

TEST_F(ReadSlates, FillsEveryColumn) {
  // Ids must run 1, 2, 3 …: slate 7 comes after its six predecessors.
  std::string table;
  // The order is a condition for loading: a table starting at 7 would have that row refused, and
  // the slate under test would never arrive.
  for (int id = 1; id <= 6; ++id) table += blockRow(std::to_string(id));
  table += "7,潮汐殿,1,1,90,4,a,b,c,2,3,2,107s.png,27,desc107.png,3\r\n";
  writeData("blocks.csv", table);
  global()->readSlates();
  ASSERT_EQ(global()->allSlates.size(), 7u);
  const DataSlate& s = global()->allSlates[6];
  EXPECT_EQ(s.getSlateID(), 7);
  EXPECT_EQ(s.getName(), "潮汐殿");
  // The number from the file and the enumeration made from it are stored side by side, so both are
  // checked.
  EXPECT_EQ(s.getAttributeID(), 1);
  EXPECT_EQ(s.getSlateAttribute(), ATTR_WATER);
  EXPECT_EQ(s.getTypeID(), 1);
  EXPECT_EQ(s.getSlateType(), SLATE_BUILDING);
  EXPECT_EQ(s.getHoldPercent(), 90);
  EXPECT_EQ(s.getPower(), 4);
  EXPECT_EQ(s.getMoveID(), 2);
  EXPECT_EQ(s.getMoveType(), MOVE_KIND_2);
  // The file's "3,2" means three columns by two rows; swapped fields would show here because the
  // numbers differ.
  EXPECT_EQ(s.getColumn(), 3);
  EXPECT_EQ(s.getRow(), 2);
  EXPECT_EQ(s.getFileName(), "107s.png");
  EXPECT_EQ(s.getHoldType(), 27);
  EXPECT_EQ(s.getBookName(), "desc107.png");  // the carriage return is not part of it
  EXPECT_EQ(s.getSlateLevel(), 3);
  // The table has no column for this value. It is derived from the level: level 3 gives 30.
  EXPECT_EQ(s.getMofen(), 30);
  EXPECT_TRUE(s.getIsNew());
  EXPECT_FALSE(s.getIsRedBoundingBox());
}

// The first line holds the codes as the file gives them, the rest what loading should make of
// them.
struct CodeCase {
  int attribute, type, move, level;
  BlockAttribute slateAttribute;
  SlateType slateType;
  MoveType moveType;
  int mofen;
};

// DataDirFixture is already a test fixture, so only the parameter interface is added to it.
class ReadSlateCodes : public DataDirFixture, public testing::WithParamInterface<CodeCase> {};

TEST_P(ReadSlateCodes, OnlyKnownCodesBecomeEnumerations) {
  const CodeCase& c = GetParam();
  // The three empty cells are the unread columns. They still have to be written, since fields are
  // found by position.
  writeData("blocks.csv", "1,n," + std::to_string(c.attribute) + "," + std::to_string(c.type) +
                              ",0,0,,,," + std::to_string(c.move) + ",1,1,f,0,b," +
                              std::to_string(c.level) + "\n");
  global()->readSlates();
  ASSERT_EQ(global()->allSlates.size(), 1u);
  const DataSlate& s = global()->allSlates[0];
  // The raw code survives even when it has no enumeration: attribute 14 stays 14 here while the
  // enumeration becomes ATTR_NONE, and move 4 stays 4 beside MOVE_NONE.
  EXPECT_EQ(s.getAttributeID(), c.attribute);
  EXPECT_EQ(s.getSlateAttribute(), c.slateAttribute);
  EXPECT_EQ(s.getTypeID(), c.type);
  EXPECT_EQ(s.getSlateType(), c.slateType);
  EXPECT_EQ(s.getMoveID(), c.move);
  EXPECT_EQ(s.getMoveType(), c.moveType);
  // Levels 1 to 5 give 2, 8, 30, 100 and 200. The levels on either side, 0 and 6, give 0 and do
  // not refuse the row.
  EXPECT_EQ(s.getMofen(), c.mofen);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ReadSlateCodes,
    // A kind other than 1 to 4 refuses the whole row (tests/unit/rules/CardTable_test.cpp).
    testing::Values(CodeCase{0, 1, 0, 0, ATTR_NONE, SLATE_BUILDING, MOVE_NONE, 0},
                    CodeCase{1, 1, 1, 1, ATTR_WATER, SLATE_BUILDING, MOVE_KIND_1, 2},
                    CodeCase{5, 2, 2, 2, ATTR_ALL, SLATE_CREATURE, MOVE_KIND_2, 8},
                    CodeCase{13, 3, 3, 3, ATTR_SPECIAL_13, SLATE_SPELL, MOVE_KIND_3, 30},
                    CodeCase{6, 4, 0, 4, ATTR_SPECIAL_6, SLATE_TERRAIN_SPELL, MOVE_NONE, 100},
                    CodeCase{14, 2, 4, 5, ATTR_NONE, SLATE_CREATURE, MOVE_NONE, 200},
                    CodeCase{-1, 3, -1, 6, ATTR_NONE, SLATE_SPELL, MOVE_NONE, 0}),
    [](const testing::TestParamInfo<CodeCase>& p) {
      // A minus sign is not allowed in a test name, so -1 becomes "Minus1".
      const int attribute = p.param.attribute;
      return "Attribute" +
             (attribute < 0 ? "Minus" + std::to_string(-attribute) : std::to_string(attribute)) +
             "Type" + std::to_string(p.param.type);
    });

// The columns the battle plays by must be whole numbers (tests/unit/rules/CardTable_test.cpp);
// the shown ones read as atoi reads them.
TEST_F(ReadSlates, NonNumericCellsReadAsZero) {
  // The hold percent is empty, the power is "?" and the move is "up", and all three read as 0. The
  // level "3rd" reads as 3, which then gives 30 in the derived value checked last.
  writeData("blocks.csv", "1,n,2,1,,?,,,,up,1,1,f,0,b,3rd\n");
  global()->readSlates();
  ASSERT_EQ(global()->allSlates.size(), 1u);
  const DataSlate& s = global()->allSlates[0];
  EXPECT_EQ(s.getHoldPercent(), 0);
  EXPECT_EQ(s.getPower(), 0);
  EXPECT_EQ(s.getMoveID(), 0);
  EXPECT_EQ(s.getMoveType(), MOVE_NONE);
  EXPECT_EQ(s.getSlateLevel(), 3);  // atoi reads the leading digits
  EXPECT_EQ(s.getMofen(), 30);
}

TEST_F(ReadSlates, BadRowsAreSkippedAndKeepIdsInOrder) {
  // A row is accepted only if its id is the next one due, and a refused row does not use up its
  // id. That is why the good slate 2 still loads after three bad rows with the same id, and why 4
  // is refused while 3 is due but 3 is accepted right after it.
  writeData("blocks.csv", blockRow("1") + "2,too,short\n" +  // too few fields
                              blockRow("x") +                // id not a number
                              blockRow("2", 0, 1) +          // no width
                              blockRow("2", 1, 5) +          // taller than the deck grid
                              blockRow("2", 10, 1) +         // wider than the deck grid
                              blockRow("2") +                // the real slate 2
                              blockRow("4") +                // 3 is missing: refused …
                              blockRow("3"));                // … and 3 comes after 4
  // Discards what was logged before, so that the count below covers this one reading.
  eng::LogCapture::takeNew();
  global()->readSlates();
  EXPECT_EQ(idsOf(global()->allSlates), (std::vector<int>{1, 2, 3}));
  // One line in the game's log for each skipped row.
  const std::vector<std::string> logged = eng::LogCapture::takeNew();
  // The short row, the id "x", the three bad footprints and the early 4 make six. The line number
  // in the message counts from 1.
  ASSERT_EQ(logged.size(), 6u);
  EXPECT_NE(logged[0].find("card table line 2 skipped"), std::string::npos) << logged[0];
  for (size_t i = 0; i < global()->allSlates.size(); ++i) {
    // This is what the strict id order is for: getSlateById finds a slate by its place, so one
    // accepted gap would shift every later slate away from its id.
    EXPECT_EQ(global()->getSlateById(static_cast<int>(i) + 1), &global()->allSlates[i]);
  }
}

TEST_F(ReadSlates, SortsIntoCategoriesByFootprint) {
  struct Footprint {
    int columns, rows, attribute, category;  // category 0: none
  };
  // Attributes 6 and 13 override the footprint: a 2 x 2 slate with attribute 6 goes to category
  // 12, not 6. Attribute 14 has no enumeration but still goes by its footprint. 4 x 1 and 4 x 4
  // share category 10, while 1 x 4 and 2 x 4 belong to none.
  const Footprint footprints[] = {
      {1, 1, 1, 1},  {2, 1, 2, 2},   {1, 2, 3, 3}, {3, 1, 4, 4},  {1, 3, 5, 5},  {2, 2, 1, 6},
      {3, 3, 1, 7},  {3, 2, 1, 8},   {2, 3, 1, 9}, {4, 1, 1, 10}, {4, 4, 1, 10}, {3, 4, 1, 11},
      {2, 2, 6, 12}, {1, 1, 13, 12}, {1, 4, 1, 0}, {2, 4, 1, 0},  {1, 1, 14, 1},
  };
  std::string table;
  int id = 0;
  for (const Footprint& f : footprints) {
    table += blockRow(std::to_string(++id), f.columns, f.rows, f.attribute);
  }
  writeData("blocks.csv", table);
  global()->readSlates();
  // Slates without a category are still loaded; they are missing only from the category lists.
  ASSERT_EQ(global()->allSlates.size(), std::size(footprints));

  // Each row has type 1 and level 1, so sorting a category changes nothing and the expected ids
  // can be gathered in table order.
  std::array<std::vector<int>, GameGlobal::kCategoryCount> expected;
  id = 0;
  for (const Footprint& f : footprints) {
    ++id;
    // Categories count from 1 and the array from 0, hence the shift.
    if (f.category > 0) expected[f.category - 1].push_back(id);
  }
  for (int c = 0; c < GameGlobal::kCategoryCount; ++c) {
    EXPECT_EQ(idsOf(global()->categoryLists[c]), expected[c]) << "category " << c + 1;
  }
}

TEST_F(ReadSlates, CategoriesAreSorted) {
  // The last two arguments are type and level. Slates 3 and 2 share type 1 and are ordered by
  // levels 1 and 3; slate 1 of type 2 and slate 4 of type 3 follow.
  writeData("blocks.csv", blockRow("1", 1, 1, 1, 2, 1) + blockRow("2", 1, 1, 1, 1, 3) +
                              blockRow("3", 1, 1, 1, 1, 1) + blockRow("4", 1, 1, 1, 3, 1));
  global()->readSlates();
  EXPECT_EQ(idsOf(global()->categoryLists[0]), (std::vector<int>{3, 2, 1, 4}));
  // Only the category lists are sorted. Sorting the main table as well would break the lookup by
  // id.
  EXPECT_EQ(idsOf(global()->allSlates), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ReadSlates, ReadingAgainReplacesAndAMissingTableEmpties) {
  writeData("blocks.csv", blockRow("1") + blockRow("2"));
  global()->readSlates();
  // The second reading must clear both the table and the categories first, or the counts below
  // would be 4.
  global()->readSlates();
  EXPECT_EQ(global()->allSlates.size(), 2u);
  EXPECT_EQ(global()->categoryLists[0].size(), 2u);

  std::filesystem::remove(root_ / "data" / "blocks.csv");
  global()->readSlates();
  EXPECT_TRUE(global()->allSlates.empty());
  for (const auto& list : global()->categoryLists) EXPECT_TRUE(list.empty());
  // With the table empty even id 1 is out of range, so a failed reading leaves no old slate
  // reachable.
  EXPECT_EQ(global()->getSlateById(1), nullptr);
}

class ReadText : public DataDirFixture {};

TEST_F(ReadText, TextsAreCutAtCarriageReturns) {
  // Only the carriage return ends a text. After "\r\n" the line feed therefore stays at the front
  // of the next text, two returns in a row give an empty text that keeps its place, and the return
  // at the very end adds nothing.
  writeData("text.txt", "零\r一\r\n二\r\r四\nstill four\r");
  global()->readText();
  EXPECT_EQ(global()->texts, (std::vector<std::string>{"零", "一", "\n二", "", "四\nstill four"}));
}

TEST_F(ReadText, MissingFileGivesNoTextsAndReplacesOldOnes) {
  writeData("text.txt", "a\rb");
  global()->readText();
  EXPECT_EQ(global()->texts.size(), 2u);
  // A reading that finds no file has to drop the two texts already held, not keep them.
  std::filesystem::remove(root_ / "data" / "text.txt");
  global()->readText();
  EXPECT_TRUE(global()->texts.empty());
}

class ReadHonor : public DataDirFixture {
 protected:
  // Lists the ids in loading order, so a test can see at once which rows were accepted.
  std::vector<int> honorIds() {
    std::vector<int> ids;
    for (const auto& h : global()->achievementList) ids.push_back(h->getHonorID());
    return ids;
  }
};

TEST_F(ReadHonor, StagesAndRewardsByRow) {
  writeData("honor.csv",
            "id,des,s1,s2,s3\n"
            "1,赢得%d场,1,10,50\n"
            "2,进行%d场,5\n");
  // Rewards carry no id: the first row after the header belongs to the first achievement row, the
  // second to the second. The third has no partner and is dropped.
  writeData("reward.csv",
            "r1,r2,r3\n"
            "gold|100,dianmond|20,jin|1\n"
            "yin|2\n"
            "gold|999\n");  // beyond the last achievement
  global()->readHonor();
  ASSERT_EQ(global()->achievementList.size(), 2u);
  const DataHonor& first = *global()->achievementList[0];
  EXPECT_EQ(first.getHonorType(), 1);
  EXPECT_EQ(first.getHonorID(), 1);
  EXPECT_EQ(first.getHonorDes(), "赢得%d场");
  EXPECT_EQ(first.stageTargets, (std::vector<int>{1, 10, 50}));
  // Reward names are kept exactly as the file spells them, and the n-th reward sits at the same
  // index as the n-th target.
  EXPECT_EQ(first.stageRewards, (Rewards{{"gold", 100}, {"dianmond", 20}, {"jin", 1}}));
  const DataHonor& second = *global()->achievementList[1];
  EXPECT_EQ(second.stageTargets, (std::vector<int>{5}));
  EXPECT_EQ(second.stageRewards, (Rewards{{"yin", 2}}));
}

TEST_F(ReadHonor, ColumnsZeroToFourGiveThreeStages) {
  // The first line is skipped as a header whatever it holds. This test writes no reward table, and
  // the achievement loads all the same.
  writeData("honor.csv", "h\n3,d%d,7,8,9\n");
  global()->readHonor();
  ASSERT_EQ(global()->achievementList.size(), 1u);
  EXPECT_EQ(global()->achievementList[0]->stageTargets, (std::vector<int>{7, 8, 9}));
}

TEST_F(ReadHonor, PaddedEmptyCellsAreNoStagesOrRewards) {
  // The trailing commas produce empty cells. Read as numbers they would become stages with target
  // 0, so they are left out.
  writeData("honor.csv", "h\n1,d%d,7,8,,\n");
  writeData("reward.csv", "h\ngold|1,gold|2,,\n");
  global()->readHonor();
  ASSERT_EQ(global()->achievementList.size(), 1u);
  EXPECT_EQ(global()->achievementList[0]->stageTargets, (std::vector<int>{7, 8}));
  EXPECT_EQ(global()->achievementList[0]->stageRewards, (Rewards{{"gold", 1}, {"gold", 2}}));
}

TEST_F(ReadHonor, ARewardWithoutBarIsANameWithNoAmount) {
  writeData("honor.csv", "h\n1,d%d,7,8,9\n");
  // The cell is cut at the bar: "gold" has no amount and gets 0, "|5" has an empty name with 5,
  // and the "x" in "dianmond|x" reads as 0. None of them is dropped, so later rewards keep their
  // index.
  writeData("reward.csv", "h\ngold,|5,dianmond|x\n");
  global()->readHonor();
  ASSERT_EQ(global()->achievementList.size(), 1u);
  EXPECT_EQ(global()->achievementList[0]->stageRewards,
            (Rewards{{"gold", 0}, {"", 5}, {"dianmond", 0}}));
}

TEST_F(ReadHonor, BadRowsAreSkippedAndRewardsStayWithTheirRow) {
  writeData("honor.csv",
            "id,des,s1\n"
            "1,a%d,5\n"
            "x,b%d,5\n"        // id not a number
            "3,c%d\n"          // no stage
            "4,d %s %d,5\n"    // would feed a string to printf
            "5,e%d%d,5\n"      // two numbers for one target
            "6,f%d 100%%,5\n"  // a plain percent sign is fine
            "7,g,5\n");        // no number at all
  // The amount equals the row's number, which makes any shift visible: achievement 6 must get gold
  // 6. Counting only accepted rows would give it gold 2.
  writeData("reward.csv", "h\ngold|1\ngold|2\ngold|3\ngold|4\ngold|5\ngold|6\ngold|7\n");
  global()->readHonor();
  // The text is a printf format for one int, so exactly one %d is required. Any other conversion
  // would read an argument that is missing or of another type, which is undefined. "%%" takes no
  // argument and is allowed.
  EXPECT_EQ(honorIds(), (std::vector<int>{1, 6}));
  EXPECT_EQ(global()->achievementList[0]->stageRewards, (Rewards{{"gold", 1}}));
  EXPECT_EQ(global()->achievementList[1]->stageRewards, (Rewards{{"gold", 6}}));
}

TEST_F(ReadHonor, ReadingAgainReplacesTheRecords) {
  writeData("honor.csv", "h\n1,a%d,5\n");
  writeData("reward.csv", "h\ngold|1\n");
  global()->readHonor();
  // Progress lives in the record itself, so reading the table again replaces the record and the
  // count returns to 0. Whoever reloads has to set the progress again.
  global()->achievementList[0]->setCurrentCount(3);
  global()->readHonor();
  ASSERT_EQ(global()->achievementList.size(), 1u);
  EXPECT_EQ(global()->achievementList[0]->getCurrentCount(), 0);
  // Appending to the old record instead of replacing it would leave two rewards here.
  EXPECT_EQ(global()->achievementList[0]->stageRewards.size(), 1u);

  std::filesystem::remove(root_ / "data" / "honor.csv");
  global()->readHonor();
  EXPECT_TRUE(global()->achievementList.empty());
}

class ReadDay : public DataDirFixture {};

TEST_F(ReadDay, OneTargetAndGoldPerTask) {
  // The gold comes before the target, so "100,3" means 100 gold for reaching 3. The three-field
  // row and the row with id "x" are skipped, while a fifth field is ignored. Ids need not be
  // consecutive here: 3 follows 1.
  writeData("day.csv",
            "id,des,gold,target\n"
            "1,完成3场战斗,100,3\n"
            "2,too short,5\n"
            "x,no id,5,5\n"
            "3,赢得1场战斗,150,1,extra\n");
  global()->readDay();
  ASSERT_EQ(global()->dailyTaskList.size(), 2u);
  const DataHonor& task = *global()->dailyTaskList[0];
  // Daily tasks share the record type with achievements and are told apart by this value: 2 here,
  // 1 for achievements.
  EXPECT_EQ(task.getHonorType(), 2);
  EXPECT_EQ(task.getHonorID(), 1);
  // Unlike an achievement's text, a task's text has its number written in and needs no %d.
  EXPECT_EQ(task.getHonorDes(), "完成3场战斗");
  EXPECT_EQ(task.getReDay(), 100);
  EXPECT_EQ(task.stageTargets, (std::vector<int>{3}));
  EXPECT_EQ(global()->dailyTaskList[1]->getHonorID(), 3);
  EXPECT_EQ(global()->dailyTaskList[1]->stageTargets, (std::vector<int>{1}));
}

TEST_F(ReadDay, HeaderOnlyOrMissingGivesNoTasks) {
  writeData("day.csv", "id,des,gold,target\n");
  global()->readDay();
  EXPECT_TRUE(global()->dailyTaskList.empty());
  std::filesystem::remove(root_ / "data" / "day.csv");
  global()->readDay();
  // Neither case is treated as an error by the caller's view: the list is simply empty.
  EXPECT_TRUE(global()->dailyTaskList.empty());
}

struct SplitCase {
  const char* name;
  const char* text;
  const char* separator;
  std::vector<std::string> segments;
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, Segments) {
  // A segment ends at each separator, and what is left after the last one is added only if it is
  // not empty. So "a,,b," gives "a", "", "b", and "," gives a single empty segment, the one before
  // it.
  EXPECT_EQ(GameGlobal::split(GetParam().text, GetParam().separator), GetParam().segments);
}

// The separator is matched as a whole string, not as a set of characters: with "<>", the text
// "a<b>c" stays in one piece. That also makes the Chinese comma work, which takes several bytes in
// UTF-8. An empty separator gives back the whole text; searching for it would match at once
// without moving forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, Split,
    testing::Values(SplitCase{"EmptyInsideKeptLastDropped", "a,,b,", ",", {"a", "", "b"}},
                    SplitCase{"EmptyText", "", ",", {}}, SplitCase{"SeparatorOnly", ",", ",", {""}},
                    SplitCase{"LeadingSeparator", ",a", ",", {"", "a"}},
                    SplitCase{"NoSeparator", "abc", ",", {"abc"}},
                    SplitCase{"Bar", "gold|100", "|", {"gold", "100"}},
                    SplitCase{"TwoCharacterSeparator", "a<>b<><>c", "<>", {"a", "b", "", "c"}},
                    SplitCase{"HalfASeparatorIsText", "a<b>c", "<>", {"a<b>c"}},
                    SplitCase{"ChineseComma", "水，火，草", "，", {"水", "火", "草"}},
                    SplitCase{"EmptySeparator", "abc", "", {"abc"}}),
    [](const testing::TestParamInfo<SplitCase>& p) { return std::string(p.param.name); });

// Null needs its own check before the text is used, because constructing a std::string from it is
// undefined.
TEST(SplitNull, NullTextGivesNoSegments) { EXPECT_TRUE(GameGlobal::split(nullptr, ",").empty()); }

class Filter : public DataDirFixture {};

TEST_F(Filter, RefusesANameContainingAWord) {
  // The empty word between the two commas has to be skipped: an empty string is found in every
  // name, so it would refuse them all. The line feed must not stay on the last word either, or
  // "系统" would get through.
  writeData("filter.txt", "管理员,,GM,系统\n");
  struct Case {
    const char* name;
    int result;
  };
  // 1 means accepted and 0 refused. A word counts wherever it stands in the name, but it must be
  // there complete, so "管理" passes. Case matters too: "gm" passes although "GM" is listed.
  for (const Case& c :
       {Case{"小明", 1}, Case{"超级管理员", 0}, Case{"我是管理员呀", 0}, Case{"系统", 0},
        Case{"xGMx", 0}, Case{"gm", 1}, Case{"管理", 1}, Case{"", 1}}) {
    EXPECT_EQ(global()->Filter(c.name), c.result) << c.name;
  }
}

TEST_F(Filter, EmptyOrMissingFileAcceptsEveryName) {
  writeData("filter.txt", "");
  EXPECT_EQ(global()->Filter("管理员"), 1);
  // A list made of nothing but separators holds no words, so it behaves like an empty file.
  writeData("filter.txt", ",,\n");
  EXPECT_EQ(global()->Filter("管理员"), 1);
  EXPECT_EQ(global()->Filter(""), 1);
  std::filesystem::remove(root_ / "data" / "filter.txt");
  EXPECT_EQ(global()->Filter("管理员"), 1);
}

TEST_F(Filter, ReadsTheFileEachTime) {
  writeData("filter.txt", "a");
  EXPECT_EQ(global()->Filter("cab"), 0);
  // The same name gets the opposite answer without a new instance or a reload call, because "cab"
  // contains "a" but not "z". Keeping the words in memory between calls would break this.
  writeData("filter.txt", "z");
  EXPECT_EQ(global()->Filter("cab"), 1);
}

}  // namespace
