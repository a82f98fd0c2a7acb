/*
 * Builds the achievement and daily task tables from CSV text. Rows that cannot be used are logged
 * with their line number and skipped, so one bad row does not cost the rest of the table. Rewards
 * are joined to achievements by row position, not by id.
 */
#include "rules/TaskTables.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "rules/Csv.h"
#include "rules/Log.h"

namespace rules {
namespace {

// A whole field that is a decimal integer (an optional minus sign, digits, nothing else).
std::optional<int> wholeNumber(const std::string& text) {
  // strtol would accept leading blanks and a plus sign, so the first character is tested
  // beforehand. A lone minus passes here but fails below, where end has not moved.
  if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
    return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // end must reach the end of the text, which rejects "12a". The INT bounds matter where long is
  // wider than int.
  if (end != text.c_str() + text.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(v);
}

// Lenient counterpart of wholeNumber: "12a" gives 12, and text without a leading number gives 0.
int leadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

// An achievement's description is shown through printf with its stage target, so it must
// hold exactly one "%d" and no other conversion ("%%" is a plain percent sign).
bool isStageFormat(const std::string& text) {
  int numbers = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return false;
    // Steps over the character after the percent sign, so "%%d" is a percent sign and a plain d,
    // not a number. "%5d" is refused, as 5 is neither d nor a percent sign.
    const char next = text[++i];
    if (next == 'd') {
      ++numbers;
    } else if (next != '%') {
      return false;
    }
  }
  return numbers == 1;
}

void skip(const char* file, int line, const std::string& reason) {
  logLine(std::string(file) + ": line " + std::to_string(line) + " " + reason + ", skipped");
}

// The data rows: every row after the header line.
std::vector<CsvRow> dataRows(std::string_view text) {
  std::vector<CsvRow> rows = CsvSplitter().rows(text);
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

StageReward stageReward(const std::string& field) {
  const size_t bar = field.find('|');
  if (bar == std::string::npos) return {field, 0};
  const size_t next = field.find('|', bar + 1);
  // "gold|50|x" gives gold and 50. Without a second bar next is npos, and substr cuts the
  // oversized length at the end of the field.
  return {field.substr(0, bar), leadingNumber(field.substr(bar + 1, next - bar - 1))};
}

}  // namespace

std::vector<AchievementDef> parseAchievements(std::string_view honorCsv,
                                              std::string_view rewardCsv) {
  std::vector<AchievementDef> achievements;
  // The place in `achievements` of each data row's achievement, or -1 where it was skipped.
  std::vector<int> byDataRow;
  for (const CsvRow& row : dataRows(honorCsv)) {
    const std::vector<std::string>& fields = row.fields;
    // Entered as skipped before any test, so each early continue still keeps the row's place and
    // later rewards do not slip to another achievement.
    byDataRow.push_back(-1);
    const std::optional<int> id = fields.size() >= 3 ? wholeNumber(fields[0]) : std::nullopt;
    if (!id) {
      skip("honor.csv", row.line, "is not an achievement");
      continue;
    }
    AchievementDef achievement{.id = *id, .description = fields[1], .targets = {}, .rewards = {}};
    // Targets end at the first empty field; anything after it is ignored.
    for (size_t c = 2; c < fields.size() && !fields[c].empty(); ++c) {
      achievement.targets.push_back(leadingNumber(fields[c]));
    }
    if (achievement.targets.empty()) {
      skip("honor.csv", row.line, "has no stage");
      continue;
    }
    if (!isStageFormat(achievement.description)) {
      skip("honor.csv", row.line, "needs exactly one %d in its description");
      continue;
    }
    // The size before push_back is the index that the new achievement will get.
    byDataRow.back() = static_cast<int>(achievements.size());
    achievements.push_back(std::move(achievement));
  }

  const std::vector<CsvRow> rewards = dataRows(rewardCsv);
  for (size_t r = 0; r < rewards.size(); ++r) {
    if (r >= byDataRow.size() || byDataRow[r] < 0) {
      logLine("reward.csv: line " + std::to_string(rewards[r].line) +
              " has no achievement, ignored");
      continue;
    }
    AchievementDef& achievement = achievements[static_cast<size_t>(byDataRow[r])];
    for (const std::string& field : rewards[r].fields) {
      // Empty fields are dropped, so rewards holds the filled ones closed up and may be shorter
      // than targets.
      if (!field.empty()) achievement.rewards.push_back(stageReward(field));
    }
  }
  return achievements;
}

// Columns are id, description, gold and target. Just the id has to be a whole number.
std::vector<DailyTaskDef> parseDailyTasks(std::string_view dayCsv) {
  std::vector<DailyTaskDef> tasks;
  for (const CsvRow& row : dataRows(dayCsv)) {
    const std::vector<std::string>& fields = row.fields;
    const std::optional<int> id = fields.size() >= 4 ? wholeNumber(fields[0]) : std::nullopt;
    if (!id) {
      skip("day.csv", row.line, "is not a daily task");
      continue;
    }
    tasks.push_back(DailyTaskDef{.id = *id,
                                 .description = fields[1],
                                 .gold = leadingNumber(fields[2]),
                                 .target = leadingNumber(fields[3])});
  }
  return tasks;
}

}  // namespace rules
