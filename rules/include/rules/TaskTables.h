// The achievement and daily-task tables, read alike by the game and the server. Every file
// has a header line, which is skipped, and is split by rules::CsvSplitter.
//
//   honor.csv   0 id (whole number), 1 description (a printf format with exactly one %d, the
//               stage's target; "%%" is a plain percent sign), 2 … the target of stage 1,
//               stage 2, … (numbers as atoi reads them; empty cells after the last stage, as
//               spreadsheets pad short rows, are no stages)
//   reward.csv  data row r holds the rewards of the achievement on data row r of honor.csv:
//               one field a stage, "name|amount" (a field without the bar is a name with no
//               amount; empty fields are skipped)
//   day.csv     0 id (whole number), 1 description, 2 gold reward, 3 target
//
// A row that fails a check is skipped with one log line; the rewards of data row r stay with
// the achievement of data row r even when rows before it were skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rules {

struct StageReward {
  std::string name;  // a currency name, which also names the reward's icon
  int amount = 0;
};

struct AchievementDef {
  int id = 0;
  std::string description;
  std::vector<int> targets;          // one per stage
  std::vector<StageReward> rewards;  // one per stage, when reward.csv gives them
};

struct DailyTaskDef {
  int id = 0;
  std::string description;
  int gold = 0;
  int target = 0;
};

// The achievements of honor.csv with their rewards from reward.csv, in file order.
std::vector<AchievementDef> parseAchievements(std::string_view honorCsv,
                                              std::string_view rewardCsv);
// The daily tasks of day.csv, in file order.
std::vector<DailyTaskDef> parseDailyTasks(std::string_view dayCsv);

}  // namespace rules
