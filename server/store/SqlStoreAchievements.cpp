// The store's achievements and daily tasks: counters, claims and the rewards they pay.
#include <algorithm>
#include <ctime>
#include <limits>

#include "SqlStore.h"
#include "SqlTransaction.h"
#include "wire/MsgNumbers.h"

namespace server {
namespace {

// Keeps one counter value per player, day and counter, with day 0 holding the lifetime value, and
// pays the rewards those counts unlock. Apart from the running win streak, counters are written by
// applyTaskSteps, which either adds an amount or raises the stored value to a better one. payClaim
// rereads counters and earlier claims under the write lock, then stores the claim, the balance
// change and the follow-up counters in one transaction. The read and apply helpers open no
// transaction: they run inside their caller's, which must not commit once one of them returns
// false.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// Counters that keep the best value seen instead of a sum.
bool keepsBest(TaskCounter counter) {
  // A counter not listed here is summed, so a new best-of counter has to be added to the list or
  // applyTaskSteps will add its values up.
  switch (counter) {
    case TaskCounter::kBestWinStreak:
    case TaskCounter::kBestBattleBlocks:
    case TaskCounter::kBestCups:
    case TaskCounter::kCollection:
    case TaskCounter::kFiveStars:
    case TaskCounter::kBestLevel:
    case TaskCounter::kBestFriends:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A counter without a row reads as 0. That is the normal state of one that never moved, because
// applyTaskSteps writes nothing for a zero amount.
std::int64_t TaskProgress::count(TaskCounter counter, bool daily) const {
  const std::map<TaskCounter, std::int64_t>& counters = daily ? today : lifetime;
  auto found = counters.find(counter);
  return found == counters.end() ? 0 : found->second;
}

bool SqlStore::prepareTaskStatements() {
  SqlConnection* db = db_.get();
  // Counters never leave 0 … int32: the amounts bound are in that range, and a sum stops at
  // its top.
  constexpr const char* kUpsert =
      "INSERT INTO task_counters (player_id, day, counter, value) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (player_id, day, counter) DO UPDATE SET value = ";
  // In the conflict branch task_counters.value is the stored number and excluded.value the one
  // just bound, so a first value is inserted as it is and later ones are combined with it.
  const std::string add = std::string(kUpsert) +
                          "CASE WHEN task_counters.value + excluded.value > 2147483647 "
                          "THEN 2147483647 ELSE task_counters.value + excluded.value END";
  // With 7 stored, a bound 5 leaves 7 and a bound 9 replaces it.
  const std::string raise = std::string(kUpsert) +
                            "CASE WHEN excluded.value > task_counters.value THEN excluded.value "
                            "ELSE task_counters.value END";
  // Overwrites whatever is stored, which is how a win streak goes back to 0.
  const std::string set = std::string(kUpsert) + "excluded.value";
  return countersOf_.prepare(db,
                             "SELECT day, counter, value FROM task_counters "
                             "WHERE player_id = ? AND day IN (0, ?)") &&
         addCounter_.prepare(db, add.c_str()) && raiseCounter_.prepare(db, raise.c_str()) &&
         setCounter_.prepare(db, set.c_str()) &&
         standingOf_.prepare(db,
                             "SELECT cups, (SELECT COUNT(*) FROM owned_slates o "
                             "WHERE o.player_id = a.player_id) FROM accounts a "
                             "WHERE player_id = ?") &&
         inGuild_.prepare(db, "SELECT 1 FROM guild_members WHERE player_id = ?") &&
         stagesClaimedOf_.prepare(db,
                                  "SELECT achievement_id, MAX(stage) FROM achievement_claims "
                                  "WHERE player_id = ? GROUP BY achievement_id") &&
         dailyClaimedOf_.prepare(
             db, "SELECT task_id FROM daily_claims WHERE player_id = ? AND day = ?") &&
         insertStageClaim_.prepare(db,
                                   "INSERT INTO achievement_claims (player_id, achievement_id, "
                                   "stage, at) VALUES (?, ?, ?, ?)") &&
         insertDailyClaim_.prepare(
             db, "INSERT INTO daily_claims (player_id, day, task_id, at) VALUES (?, ?, ?, ?)");
}

// Adds to progress without clearing it, so callers pass a fresh one. False means either an unknown
// player or a failed read; a caller that must tell them apart looks up the account itself, as
// payClaim does.
bool SqlStore::readTaskProgress(std::int32_t playerId, std::int32_t day, TaskProgress& progress) {
  {
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    if (!row.next()) return false;
  }
  {
    SqlStatement::Run run = countersOf_.run();
    // With day 0 both values of the IN list are 0, so only lifetime rows come back and today stays
    // empty.
    run.bind(1, playerId).bind(2, day);
    while (run.next()) {
      const auto counter = static_cast<TaskCounter>(run.integer(1));
      (run.integer(0) == 0 ? progress.lifetime : progress.today)[counter] = run.integer(2);
    }
    if (run.failed()) return false;
  }
  {
    SqlStatement::Run run = stagesClaimedOf_.run();
    run.bind(1, playerId);
    while (run.next()) {
      // The highest stage is enough to know them all, because payClaim pays the stages of an
      // achievement strictly in order.
      progress.stagesClaimed[static_cast<int>(run.integer(0))] = static_cast<int>(run.integer(1));
    }
    if (run.failed()) return false;
  }
  SqlStatement::Run run = dailyClaimedOf_.run();
  run.bind(1, playerId).bind(2, day);
  while (run.next()) progress.dailyClaimed.insert(static_cast<int>(run.integer(0)));
  return !run.failed();
}

std::optional<TaskProgress> SqlStore::taskProgress(std::int32_t playerId, std::int32_t day) {
  // The player's battles count before his progress is read.
  awaitResults(playerId);
  // One read transaction around the separate queries, so counters and claims belong to the same
  // state of the database.
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  TaskProgress progress;
  if (!readTaskProgress(playerId, day, progress) || !read.commit()) return std::nullopt;
  return progress;
}

// Writes each step to the lifetime row and, for a positive day, to that day's row too: a step of 1
// on day 20000 updates days 0 and 20000, on day 0 only the lifetime row. A failure part way leaves
// earlier steps written in the open transaction.
bool SqlStore::applyTaskSteps(std::int32_t playerId, std::int32_t day,
                              std::span<const TaskStep> steps) {
  for (const TaskStep& step : steps) {
    // Callers may pass steps that turned out empty, such as a win count of 0 after a loss. It also
    // means that no counter can be lowered or reset through here.
    if (step.amount <= 0) continue;
    SqlStatement& statement = keepsBest(step.counter) ? raiseCounter_ : addCounter_;
    // The lifetime counter, and that day's when there is a day.
    for (std::int32_t d = 0;; d = day) {
      if (!statement.run()
               .bind(1, playerId)
               .bind(2, d)
               .bind(3, static_cast<int>(step.counter))
               .bind(4, std::min(step.amount, kMaxCount))
               .exec()) {
        return false;
      }
      // The first pass has d = 0 and the second d = day, which ends the loop; without a day the
      // first pass is the last.
      if (d == day || day <= 0) break;
    }
  }
  return true;
}

bool SqlStore::countTasks(std::int32_t playerId, std::int32_t day,
                          std::span<const TaskStep> steps) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return false;
  {
    // An unknown id is refused here, before any counter is written for it.
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    if (!row.next()) return false;
  }
  return applyTaskSteps(playerId, day, steps) && write.commit();
}

// Copies the current cups and number of owned slates into best-of counters. Both are raised, not
// set: a player who falls from 1200 cups to 1100 keeps a best of 1200.
bool SqlStore::applyStanding(std::int32_t playerId) {
  std::int64_t cups = 0, owned = 0;
  {
    SqlStatement::Run row = standingOf_.run();
    row.bind(1, playerId);
    if (!row.next()) return false;
    cups = row.integer(0);
    owned = row.integer(1);
  }
  const TaskStep steps[] = {{TaskCounter::kBestCups, cups}, {TaskCounter::kCollection, owned}};
  return applyTaskSteps(playerId, 0, steps);
}

bool SqlStore::countStanding(std::int32_t playerId) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  return write.active() && applyStanding(playerId) && write.commit();
}

// Turns one side of a battle into counter steps, then updates the win streak and the standing. The
// moves hold both players' actions, so placed slates are counted by the side's own player id.
bool SqlStore::countBattleTasks(const BattleRecord& record, const BattleSide& side) {
  const bool won = side.outcome == 1;
  const auto placed = std::count_if(record.moves.begin(), record.moves.end(), [&](const auto& m) {
    return m.playerId == side.playerId && m.number == wire::msg::out::kSendBattle;
  });
  bool inGuild = false;
  {
    SqlStatement::Run row = inGuild_.run();
    row.bind(1, side.playerId);
    inGuild = row.next();
    if (row.failed()) return false;
  }
  // These count for the battle's day as well as for the lifetime; the list after it is applied
  // with day 0 and so never moves a daily counter.
  const TaskStep counted[] = {{TaskCounter::kBattles, 1},
                              {TaskCounter::kWins, won ? 1 : 0},
                              {TaskCounter::kSlatesPlaced, placed},
                              {TaskCounter::kSpellsLaid, side.spellsLaid},
                              {TaskCounter::kGuildBattles, inGuild ? 1 : 0}};
  // The same block count feeds two counters: a sum over all battles and the best single battle.
  // Lost gold is cut to 0, so gold earned never shrinks.
  const TaskStep lifetime[] = {{TaskCounter::kBlocks, side.blocks},
                               {TaskCounter::kBestBattleBlocks, side.blocks},
                               {TaskCounter::kGoldEarned, std::max(side.goldDelta, 0)}};
  if (!applyTaskSteps(side.playerId, record.taskDay, counted) ||
      !applyTaskSteps(side.playerId, 0, lifetime)) {
    return false;
  }
  // The run of wins: one longer after a win, over after anything else.
  SqlStatement& streak = won ? addCounter_ : setCounter_;
  // Run directly and not through applyTaskSteps, which would skip the 0 that ends a streak.
  if (!streak.run()
           .bind(1, side.playerId)
           .bind(2, 0)
           .bind(3, static_cast<int>(TaskCounter::kWinStreak))
           .bind(4, won ? 1 : 0)
           .exec()) {
    return false;
  }
  if (won) {
    TaskProgress progress;
    // The streak is read back after its update in the same transaction, so the best includes this
    // win: a streak going from 4 to 5 raises a best of 4 to 5. After a loss the best cannot
    // change.
    if (!readTaskProgress(side.playerId, 0, progress)) return false;
    const TaskStep best[] = {
        {TaskCounter::kBestWinStreak, progress.count(TaskCounter::kWinStreak, false)}};
    if (!applyTaskSteps(side.playerId, 0, best)) return false;
  }
  return applyStanding(side.playerId);
}

// Checks the claim, then writes its row, the payment and the counters. Every refusal or failure
// returns before the commit, so a claim row is never committed without its reward.
ClaimResult SqlStore::payClaim(std::int32_t playerId, std::int32_t day, const TaskClaim& claim,
                               bool daily) {
  if (claim.amount < 0 || claim.reason.empty()) return ClaimResult::kFailed;
  // Waits before the write lock is taken: queued results may be committed by another store, which
  // could not write while this one held the lock.
  awaitResults(playerId);
  // The write lock is taken before anything is read: a second claim of the same reward waits
  // here and then finds the first one's row.
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return ClaimResult::kFailed;
  TaskProgress progress;
  {
    // Separates an unknown player from a failed read, which readTaskProgress reports alike. The
    // block ends this run before that method runs the same statement again.
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    if (!row.next()) return row.failed() ? ClaimResult::kFailed : ClaimResult::kUnknownPlayer;
  }
  if (!readTaskProgress(playerId, day, progress)) return ClaimResult::kFailed;
  if (daily) {
    if (progress.dailyClaimed.contains(claim.taskId)) return ClaimResult::kAlreadyClaimed;
  } else {
    auto found = progress.stagesClaimed.find(claim.taskId);
    // No row means stage 0, so stage 1 is the first that can be paid. With 2 claimed, stage 2 is
    // refused as already claimed, 3 goes on and 4 is not complete.
    const int claimed = found == progress.stagesClaimed.end() ? 0 : found->second;
    if (claim.stage <= claimed) return ClaimResult::kAlreadyClaimed;
    // Stages are paid in order: a later one waits for the one before it.
    if (claim.stage != claimed + 1) return ClaimResult::kNotComplete;
  }
  // A daily task is measured by that day's counter, an achievement by the lifetime one. Reaching
  // the target exactly is enough.
  if (progress.count(claim.counter, daily) < claim.target) return ClaimResult::kNotComplete;

  const std::int64_t at = static_cast<std::int64_t>(std::time(nullptr));
  SqlStatement& insert = daily ? insertDailyClaim_ : insertStageClaim_;
  const bool inserted =
      daily ? insert.run().bind(1, playerId).bind(2, day).bind(3, claim.taskId).bind(4, at).exec()
            : insert.run()
                  .bind(1, playerId)
                  .bind(2, claim.taskId)
                  .bind(3, claim.stage)
                  .bind(4, at)
                  .exec();
  if (!inserted) return ClaimResult::kFailed;
  // A reward of 0 is allowed: the claim is recorded without touching a balance.
  if (claim.amount > 0) {
    switch (addToBalance(playerId, claim.currency, claim.amount, claim.reason)) {
      case BalanceResult::kDone:
        break;
      // The claim row is already inserted at this point but not committed, so the player can claim
      // again once the balance has room.
      case BalanceResult::kOverflow:
        return ClaimResult::kOverflow;
      default:
        return ClaimResult::kFailed;
    }
  }
  std::vector<TaskStep> steps;
  // Gold from a claim counts as gold earned, so it can bring another achievement closer.
  if (claim.currency == Currency::kGold) steps.push_back({TaskCounter::kGoldEarned, claim.amount});
  if (daily) steps.push_back({TaskCounter::kDailyTasksDone, 1});
  // Day 0 keeps these to the lifetime counters: a paid claim does not advance any task of the day.
  if (!applyTaskSteps(playerId, 0, steps)) return ClaimResult::kFailed;
  return write.commit() ? ClaimResult::kPaid : ClaimResult::kFailed;
}

ClaimResult SqlStore::claimAchievementStage(std::int32_t playerId, const TaskClaim& claim) {
  // Stages start at 1; payClaim would call a stage of 0 already claimed.
  if (claim.stage < 1) return ClaimResult::kNotComplete;
  return payClaim(playerId, 0, claim, false);
}

ClaimResult SqlStore::claimDailyTask(std::int32_t playerId, std::int32_t day,
                                     const TaskClaim& claim) {
  // Day 0 is the key of the lifetime counters, so it must not pass for a calendar day.
  if (day <= 0) return ClaimResult::kFailed;
  return payClaim(playerId, day, claim, true);
}

}  // namespace server
