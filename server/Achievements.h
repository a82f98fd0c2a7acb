// Achievements and daily tasks on the server: the tables of the data folder (honor.csv,
// reward.csv, day.csv, read by rules/TaskTables as the game reads them), the answers 9002 and
// 9004 in table order, the claims 9005 and 9007, and the progress hooks of draws, chests,
// friends' gifts and the account's standing (battles are counted inside Store::finishBattle).
// Daily tasks count from local midnight of the clock, which tests may move.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Store.h"
#include "rules/TaskTables.h"
#include "wire/messages/Reward.h"

namespace server {

class CardTable;

// The local calendar day of a time, as YYYYMMDD.
std::int32_t localDay(std::int64_t unixSeconds);

class Achievements {
 public:
  // Seconds since the epoch.
  using Clock = std::function<std::int64_t()>;

  // Reads the three tables from the folder; a file that cannot be read gives an empty table
  // (and a log line).
  void load(const std::string& dataDir);
  // The same from the files' bytes.
  void parse(std::string_view honorCsv, std::string_view rewardCsv, std::string_view dayCsv);
  const std::vector<rules::AchievementDef>& achievements() const { return achievements_; }
  const std::vector<rules::DailyTaskDef>& dailyTasks() const { return dailyTasks_; }

  // The clock the day is read from: the system clock unless replaced.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  // The day whose daily tasks count now.
  std::int32_t today() const { return localDay(clock_()); }

  // 9002: one row per achievement of the table; code 1 when the store cannot say.
  wire::msg::in::GetAchieve achievementsOf(Store& store, std::int32_t playerId) const;
  // 9004: one row per daily task of today; code 1 (and no rows) when the store cannot say.
  wire::msg::in::GetDailyAchieve dailyTasksOf(Store& store, std::int32_t playerId) const;
  // 9005 and 9007: the code of the answer (server/ResultCodes.h); 0 when the reward was paid.
  std::int16_t claimStage(Store& store, std::int32_t playerId,
                          const wire::msg::out::FinishHonor& request) const;
  std::int16_t claimDailyTask(Store& store, std::int32_t playerId,
                              const wire::msg::out::FinishDay& request) const;

  // For the draw code, once a paid draw has given `slates` slates (already owned).
  bool countDraws(Store& store, std::int32_t playerId, int slates) const;
  // Adds one to a counter, today's and the lifetime one (a chest opened, a gift sent or
  // collected).
  bool countOne(Store& store, std::int32_t playerId, TaskCounter counter) const;
  // The account as it stands now: cups, collection, five-star slates (levels from the card
  // table), level and friends; at login and before the achievements are shown or claimed, so
  // that counters begun after the account count from where it stands.
  bool countStanding(Store& store, const CardTable& cards, std::int32_t playerId) const;

 private:
  const rules::AchievementDef* achievement(int id) const;
  const rules::DailyTaskDef* dailyTask(int id) const;

  std::vector<rules::AchievementDef> achievements_;
  std::vector<rules::DailyTaskDef> dailyTasks_;
  Clock clock_ = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
};

}  // namespace server
