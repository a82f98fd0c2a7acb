// The task tables as the game and the server both read them: each refused row is skipped with
// one log line naming its line, and the rewards stay with the row they were written for.
#include "rules/TaskTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/Log.h"

namespace {

using namespace rules;

class TaskTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    setLogSink([this](std::string_view line) { logged_.emplace_back(line); });
  }
  void TearDown() override { setLogSink({}); }
  std::vector<std::string> logged_;
};

TEST_F(TaskTablesTest, EachRefusedRowIsOneLogLineAndTheRestStillLoad) {
  const std::vector<AchievementDef> achievements =
      parseAchievements("id,des,s1\n1,a%d,5,8\nx,b%d,5\n3,c%d,\n4,d %s,5\n5,e%d,7\n",
                        "h\ngold|1,dianmond|2\nyin|3\njin|4\nsuiji|5\nmofen|6\ngold|7\n");
  ASSERT_EQ(achievements.size(), 2u);
  EXPECT_EQ(achievements[0].targets, (std::vector<int>{5, 8}));
  ASSERT_EQ(achievements[0].rewards.size(), 2u);
  EXPECT_EQ(achievements[0].rewards[1].name, "dianmond");
  EXPECT_EQ(achievements[0].rewards[1].amount, 2);
  // Data row 5 keeps the rewards of data row 5, whatever was skipped before it.
  EXPECT_EQ(achievements[1].id, 5);
  ASSERT_EQ(achievements[1].rewards.size(), 1u);
  EXPECT_EQ(achievements[1].rewards[0].name, "mofen");
  const std::vector<std::string> expected = {
      "honor.csv: line 3 is not an achievement, skipped",
      "honor.csv: line 4 has no stage, skipped",
      "honor.csv: line 5 needs exactly one %d in its description, skipped",
      "reward.csv: line 3 has no achievement, ignored",
      "reward.csv: line 4 has no achievement, ignored",
      "reward.csv: line 5 has no achievement, ignored",
      "reward.csv: line 7 has no achievement, ignored",
  };
  EXPECT_EQ(logged_, expected);

  logged_.clear();
  const std::vector<DailyTaskDef> daily =
      parseDailyTasks("id,des,gold,target\n1,完成3场战斗,100,3\n2,short,5\n");
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_EQ(daily[0].gold, 100);
  EXPECT_EQ(daily[0].target, 3);
  EXPECT_EQ(logged_, std::vector<std::string>{"day.csv: line 3 is not a daily task, skipped"});
}

}  // namespace
