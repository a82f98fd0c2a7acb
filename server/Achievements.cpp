/*
 * Answers the requests about achievements and daily tasks, combining the definitions loaded from
 * the data folder with the progress the store keeps per player. parse() fills both tables, and the
 * lookups, listings and claims read them, so it has to run before any of those gives a useful
 * answer. Listings turn stored counters into wire rows. Claims check the request against the
 * table, then leave the decision on progress and payment to the store and translate its result
 * into an answer code. The count methods push progress into the store and report false when a step
 * fails.
 */
#include "Achievements.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "CardTable.h"
#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "rules/Level.h"

namespace server {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// A daily task's status on the wire: above 1 means claimed.
constexpr std::uint16_t kInProgress = 0;
constexpr std::uint16_t kComplete = 1;
constexpr std::uint16_t kClaimed = 2;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logLine("task table %s cannot be read: it is empty", path.c_str());
    return {};
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Counts travel as shorts.
std::int16_t asShort(std::int64_t value) {
  // Out-of-range counts are pinned instead of wrapping: 40000 is sent as 32767 and -5 as 0. Ids
  // and stages go through the same limit.
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int16_t>::max()));
}

std::int16_t codeOf(ClaimResult result) {
  switch (result) {
    case ClaimResult::kPaid:
      return code::kClaimOk;
    case ClaimResult::kNotComplete:
      return code::kClaimNotComplete;
    case ClaimResult::kAlreadyClaimed:
      return code::kClaimAlreadyPaid;
    case ClaimResult::kOverflow:
      return code::kClaimBalanceFull;
    // An unknown player and a failed store leave the switch together and share the store-failed
    // code, so the client cannot tell them apart.
    case ClaimResult::kUnknownPlayer:
    case ClaimResult::kFailed:
      break;
  }
  return code::kClaimStoreFailed;
}

}  // namespace

std::int32_t localDay(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  // tm_year counts from 1900 and tm_mon from 0, hence the two offsets. With tm_year 100, tm_mon 0
  // and tm_mday 9 the sum is 20000000 + 100 + 9 = 20000109. A time that cannot be converted gives
  // day 0.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void Achievements::load(const std::string& dataDir) {
  parse(readFile(dataDir + "/honor.csv"), readFile(dataDir + "/reward.csv"),
        readFile(dataDir + "/day.csv"));
}

void Achievements::parse(std::string_view honorCsv, std::string_view rewardCsv,
                         std::string_view dayCsv) {
  achievements_ = rules::parseAchievements(honorCsv, rewardCsv);
  dailyTasks_ = rules::parseDailyTasks(dayCsv);
}

// The first row with the id wins. The pointer leads into achievements_, so it must not be kept
// across another parse().
const rules::AchievementDef* Achievements::achievement(int id) const {
  auto found = std::find_if(achievements_.begin(), achievements_.end(),
                            [id](const rules::AchievementDef& a) { return a.id == id; });
  return found == achievements_.end() ? nullptr : &*found;
}

const rules::DailyTaskDef* Achievements::dailyTask(int id) const {
  auto found = std::find_if(dailyTasks_.begin(), dailyTasks_.end(),
                            [id](const rules::DailyTaskDef& t) { return t.id == id; });
  return found == dailyTasks_.end() ? nullptr : &*found;
}

in::GetAchieve Achievements::achievementsOf(Store& store, std::int32_t playerId) const {
  std::optional<TaskProgress> progress = store.taskProgress(playerId, today());
  if (!progress) {
    logLine("achievements of player %d cannot be read", playerId);
    return in::GetAchieve{.code = 1};
  }
  in::GetAchieve answer;
  for (const rules::AchievementDef& a : achievements_) {
    auto claimed = progress->stagesClaimed.find(a.id);
    // No entry means that no stage has been claimed. The stage sent is capped by the table: a
    // stored stage 5 of an achievement with 3 targets goes out as 3.
    const int stage = claimed == progress->stagesClaimed.end() ? 0 : claimed->second;
    const std::optional<TaskCounter> counter = economy::achievementCounter(a.id);
    // An achievement the economy ties to no counter still gets its row, with count 0, so the
    // answer keeps one row per table entry.
    const std::int64_t count = counter ? progress->count(*counter, false) : 0;
    answer.rows.push_back({.id = asShort(a.id),
                           .stage = asShort(std::min<std::int64_t>(stage, a.targets.size())),
                           .count = asShort(count)});
  }
  return answer;
}

in::GetDailyAchieve Achievements::dailyTasksOf(Store& store, std::int32_t playerId) const {
  std::optional<TaskProgress> progress = store.taskProgress(playerId, today());
  if (!progress) {
    logLine("daily tasks of player %d cannot be read", playerId);
    return in::GetDailyAchieve{.code = 1};
  }
  in::GetDailyAchieve answer;
  for (const rules::DailyTaskDef& t : dailyTasks_) {
    const std::optional<TaskCounter> counter = economy::dailyTaskCounter(t.id);
    const std::int64_t count = counter ? progress->count(*counter, true) : 0;
    std::uint16_t status = count >= t.target ? kComplete : kInProgress;
    // A claim outranks the count. With a target of 5, count 3 gives 0 and count 5 gives 1, but a
    // claimed task gives 2 whatever its count is.
    if (progress->dailyClaimed.contains(t.id)) status = kClaimed;
    answer.rows.push_back({.id = asShort(t.id), .status = status, .count = asShort(count)});
  }
  return answer;
}

// Stages are numbered from 1 in the request and from 0 in the table. The range check must come
// before the subtraction, since stage 0 would otherwise become a huge unsigned index.
std::int16_t Achievements::claimStage(Store& store, std::int32_t playerId,
                                      const out::FinishHonor& request) const {
  const rules::AchievementDef* a = achievement(request.achievementId);
  const int stage = request.stage;
  if (a == nullptr || stage < 1 || stage > static_cast<int>(a->targets.size())) {
    return code::kClaimUnknown;
  }
  const std::optional<TaskCounter> counter = economy::achievementCounter(a->id);
  if (!counter) return code::kClaimNotComplete;
  const auto index = static_cast<size_t>(stage - 1);
  std::optional<Currency> currency;
  // The rewards list may be shorter than the targets list, so it needs its own bounds check. A
  // missing reward and one with no matching currency both end in the refusal below.
  if (index < a->rewards.size()) currency = economy::rewardCurrency(a->rewards[index].name);
  if (!currency) {
    logLine("achievement %d stage %d has no reward the server can pay", a->id, stage);
    return code::kClaimUnknown;
  }
  const TaskClaim claim{
      .taskId = a->id,
      .stage = stage,
      .counter = *counter,
      .target = a->targets[index],
      .currency = *currency,
      .amount = a->rewards[index].amount,
      .reason = "achievement " + std::to_string(a->id) + " stage " + std::to_string(stage)};
  // The player's count is not looked at here. The claim carries the counter and its target, and
  // the store's result says whether the stage was complete, already claimed or paid.
  return codeOf(store.claimAchievementStage(playerId, claim));
}

std::int16_t Achievements::claimDailyTask(Store& store, std::int32_t playerId,
                                          const out::FinishDay& request) const {
  const rules::DailyTaskDef* t = dailyTask(request.taskId);
  if (t == nullptr) return code::kClaimUnknown;
  const std::optional<TaskCounter> counter = economy::dailyTaskCounter(t->id);
  if (!counter) return code::kClaimNotComplete;
  // The day is read once, so that the claim and the reason text name the same day even if midnight
  // passes in between.
  const std::int32_t day = today();
  const TaskClaim claim{
      .taskId = t->id,
      .stage = 0,
      .counter = *counter,
      .target = t->target,
      .currency = Currency::kGold,
      .amount = t->gold,
      .reason = "daily task " + std::to_string(t->id) + " of " + std::to_string(day)};
  return codeOf(store.claimDailyTask(playerId, day, claim));
}

bool Achievements::countDraws(Store& store, std::int32_t playerId, int slates) const {
  const TaskStep steps[] = {{TaskCounter::kDraws, slates}};
  // The second call is skipped when the first fails, so false can mean that neither was done or
  // that just the draws were counted.
  return store.countTasks(playerId, today(), steps) && store.countStanding(playerId);
}

bool Achievements::countOne(Store& store, std::int32_t playerId, TaskCounter counter) const {
  const TaskStep steps[] = {{counter, 1}};
  return store.countTasks(playerId, today(), steps);
}

bool Achievements::countStanding(Store& store, const CardTable& cards,
                                 std::int32_t playerId) const {
  std::optional<PlayerData> player = store.loadPlayer(playerId);
  std::optional<std::vector<FriendRow>> friends = store.friendsOf(playerId, today());
  // Both reads must succeed before anything is written; otherwise a failed read would be recorded
  // as an account with no slates or no friends.
  if (!player || !friends) return false;
  const auto fiveStars =
      std::count_if(player->owned.begin(), player->owned.end(), [&cards](std::int16_t slateId) {
        const rules::CardRow* row = cards.row(slateId);
        // An owned slate without a row in the card table is left out of the count.
        return row != nullptr && row->level == economy::kTopSlateLevel;
      });
  const TaskStep steps[] = {
      {TaskCounter::kFiveStars, fiveStars},
      {TaskCounter::kBestLevel, rules::levelOfExp(player->account.exp)},
      {TaskCounter::kBestFriends, static_cast<std::int64_t>(friends->size())}};
  return store.countTasks(playerId, 0, steps) && store.countStanding(playerId);
}

}  // namespace server
