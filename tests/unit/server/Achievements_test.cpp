// Achievements and daily tasks on the server: progress from battles, draws and logins, the
// answers in table order, claims paid once, and the daily tasks starting over at midnight.
#include "Achievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <ctime>
#include <thread>

#include "CardTable.h"
#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "rules/Level.h"

namespace {

namespace code = server::code;
namespace out = wire::msg::out;
using server::Currency;
using server::TaskCounter;

// Achievement 1 counts wins (targets 1, 3), 2 battles (one stage of 2); daily task 2 counts
// wins, 1 battles, 9 nothing the server counts.
constexpr const char* kHonor = "id,des,s1,s2\n1,赢得%d场,1,3\n2,打%d场,2\n";
// Rewards pair with achievements by row and with stages by column: achievement 1 pays 100 gold for
// stage 1 and 20 diamonds for stage 2, and the second row belongs to achievement 2.
constexpr const char* kReward = "s1,s2\ngold|100,dianmond|20\nyin|2\n";
// The rows run 2, 1, 9, so an answer sorted by id would differ from one in table order. Row index
// 0 is therefore task 2 and index 1 is task 1.
constexpr const char* kDay =
    "id,des,gold,target\n2,赢得1场,150,1\n1,完成2场,100,2\n9,送金币,50,1\n";

// A local time of day as seconds since the epoch.
std::int64_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value makes mktime work out whether daylight saving time applies on that date; the
  // zero left by t{} would claim that it does not.
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

// Each case gets a store on the backend named by the parameter, one account and a settable clock.
// Battles are written straight to the store, while rows and claims go through tasks, so a case
// checks that what the store counted is what tasks reports and pays.
class AchievementsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // Skipping returns before the store is opened, so store stays null; googletest then leaves out
    // the test body but still runs TearDown, which turns the log back on.
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    tasks.parse(kHonor, kReward, kDay);
    // The lambda reads the fixture's now at each call instead of copying it, so a case moves the
    // day just by changing now.
    tasks.setClock([this] { return now; });
    player = store->openAccount("alice", server::starterKit())->account.playerId;
  }
  void TearDown() override { server::setLogEnabled(true); }

  // A bot battle of the player with that outcome and blocks, on the clock's day.
  void battle(std::int16_t outcome, std::int32_t blocks = 20) {
    server::BattleRecord record;
    record.botBattle = true;
    // The day must come from the same clock that rows and claims use, or the daily tasks would
    // look at a different day from the one this battle was counted in.
    record.taskDay = tasks.today();
    record.sides[0] = {player, "alice", 0, outcome, blocks, {}, 0, 0, 10, 0, {}};
    // The bot side carries player id 0. It gets outcome 2 when the player's is 1, and 1 for any
    // other value, so outcome 3 also gives the bot 1.
    record.sides[1] = {0, "bot", 0, static_cast<std::int16_t>(outcome == 1 ? 2 : 1), 0, {}, 0, 0,
                       0, 0,     {}};
    // A failed ASSERT leaves only this helper; the case is marked as failed but its next statement
    // still runs.
    ASSERT_TRUE(store->finishBattle(record));
  }
  // The index is a position in the table, not an id, and at() throws for a missing row instead of
  // reading past the end.
  wire::msg::AchievementRow achievementRow(size_t i) {
    return tasks.achievementsOf(*store, player).rows.at(i);
  }
  wire::msg::DailyTaskRow dailyRow(size_t i) {
    return tasks.dailyTasksOf(*store, player).rows.at(i);
  }
  std::int64_t balance(Currency c) {
    return store->loadPlayer(player)->account.balances[static_cast<size_t>(c)];
  }
  // A claim counts stages from 1, while the stage in an achievement row is the number already
  // claimed: before any claim the row says 0 and the stage to ask for is 1.
  std::int16_t claimStage(int id, int stage) {
    return tasks.claimStage(*store, player,
                            out::FinishHonor{.achievementId = static_cast<std::int16_t>(id),
                                             .stage = static_cast<std::int16_t>(stage)});
  }
  std::int16_t claimDay(int id) {
    return tasks.claimDailyTask(*store, player,
                                out::FinishDay{.taskId = static_cast<std::int16_t>(id)});
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  // Members are destroyed in reverse order, so the store goes before the target it was opened
  // from.
  std::unique_ptr<server::SqlStore> store;
  server::Achievements tasks;
  // A fixed noon keeps the cases that leave the clock alone well away from midnight, whatever the
  // real time is.
  std::int64_t now = localTime(2026, 12, 24, 12, 0, 0);
  std::int32_t player = 0;
};

TEST_P(AchievementsTest, TheAnswersFollowTheTablesOrderWithTheirCounts) {
  // One win and one loss tell the two counters apart: wins end at 1 and battles at 2, so a mix-up
  // of the two would show in the rows.
  battle(1);
  battle(2);
  const wire::msg::in::GetAchieve achievements = tasks.achievementsOf(*store, player);
  EXPECT_EQ(achievements.code, 0);
  ASSERT_EQ(achievements.rows.size(), 2u);
  EXPECT_EQ(achievements.rows[0], (wire::msg::AchievementRow{1, 0, 1}));  // one win
  EXPECT_EQ(achievements.rows[1], (wire::msg::AchievementRow{2, 0, 2}));  // two battles

  const wire::msg::in::GetDailyAchieve daily = tasks.dailyTasksOf(*store, player);
  ASSERT_EQ(daily.rows.size(), 3u);
  EXPECT_EQ(daily.rows[0], (wire::msg::DailyTaskRow{2, 1, 1}));  // complete
  EXPECT_EQ(daily.rows[1], (wire::msg::DailyTaskRow{1, 1, 2}));
  EXPECT_EQ(daily.rows[2], (wire::msg::DailyTaskRow{9, 0, 0}));  // nothing counts it

  EXPECT_EQ(tasks.achievementsOf(*store, 999).code, 1);
  EXPECT_EQ(tasks.dailyTasksOf(*store, 999).code, 1);
}

// Daily task 1 and achievement 2 both need two battles. After the first, the count is 1 of 2 and
// both claims are refused; the second brings it to 2 and both pay, even though that battle was
// lost.
TEST_P(AchievementsTest, ACountEqualToTheTargetCompletesAndOneBelowDoesNot) {
  battle(1);
  EXPECT_EQ(dailyRow(1).status, 0) << "one battle of two";
  EXPECT_EQ(claimDay(1), code::kClaimNotComplete);
  EXPECT_EQ(claimStage(2, 1), code::kClaimNotComplete);
  battle(2);
  EXPECT_EQ(dailyRow(1).status, 1);
  EXPECT_EQ(claimDay(1), code::kClaimOk);
  EXPECT_EQ(claimStage(2, 1), code::kClaimOk);
}

TEST_P(AchievementsTest, StagesArePaidOnceInOrderAndTheLastOneLeavesTheStageAtTheEnd) {
  const std::int64_t gold = balance(Currency::kGold);
  const std::int64_t diamonds = balance(Currency::kDiamond);
  // Three wins reach both targets, 1 and 3, before anything is claimed, so the refusal of stage 2
  // comes from the order of the stages and not from the count.
  for (int i = 0; i < 3; ++i) battle(1);
  EXPECT_EQ(claimStage(1, 2), code::kClaimNotComplete) << "stage 1 first";
  EXPECT_EQ(claimStage(1, 1), code::kClaimOk);
  EXPECT_EQ(claimStage(1, 1), code::kClaimAlreadyPaid);
  EXPECT_EQ(achievementRow(0).stage, 1);
  EXPECT_EQ(claimStage(1, 2), code::kClaimOk);
  EXPECT_EQ(claimStage(1, 2), code::kClaimAlreadyPaid);
  // Every stage claimed: the stage reported is the number of stages.
  EXPECT_EQ(achievementRow(0).stage, 2);
  // The table has two stages for achievement 1, no achievement 7, and stages start at 1. Such
  // claims are answered as unknown, not as incomplete.
  EXPECT_EQ(claimStage(1, 3), code::kClaimUnknown);
  EXPECT_EQ(claimStage(7, 1), code::kClaimUnknown);
  EXPECT_EQ(claimStage(1, 0), code::kClaimUnknown);

  // Each battle paid 10 gold; the first stage 100 gold, the second 20 diamonds.
  EXPECT_EQ(balance(Currency::kGold), gold + 3 * 10 + 100);
  EXPECT_EQ(balance(Currency::kDiamond), diamonds + 20);
  const std::vector<server::LedgerEntry> ledger = *store->ledger(player);
  EXPECT_EQ(ledger.back().reason, "achievement 1 stage 2");
  EXPECT_EQ(ledger.back().currency, Currency::kDiamond);
}

TEST_P(AchievementsTest, ADailyTaskIsPaidOnceAndCountsAsADailyTaskDone) {
  battle(1);
  // Read after the battle, so its 10 gold is already in the baseline and only the 150 of the task
  // may be added. The kGoldEarned counter below covers both, hence 160.
  const std::int64_t gold = balance(Currency::kGold);
  EXPECT_EQ(claimDay(2), code::kClaimOk);
  EXPECT_EQ(claimDay(2), code::kClaimAlreadyPaid);
  // Task 9 is in the table but nothing counts towards it, so it stays incomplete; task 5 is not in
  // the table at all.
  EXPECT_EQ(claimDay(9), code::kClaimNotComplete);
  EXPECT_EQ(claimDay(5), code::kClaimUnknown);
  EXPECT_EQ(balance(Currency::kGold), gold + 150);
  EXPECT_EQ(dailyRow(0).status, 2);
  const server::TaskProgress progress = *store->taskProgress(player, tasks.today());
  // The second argument of count() chooses the day's count when true and the lifetime count when
  // false.
  EXPECT_EQ(progress.count(TaskCounter::kDailyTasksDone, false), 1);
  EXPECT_EQ(progress.count(TaskCounter::kGoldEarned, false), 10 + 150);
}

TEST_P(AchievementsTest, TheDailyTasksStartOverAtLocalMidnight) {
  now = localTime(2026, 12, 24, 23, 59, 59);
  battle(1);
  EXPECT_EQ(claimDay(2), code::kClaimOk);
  battle(1);
  EXPECT_EQ(dailyRow(1).status, 1);  // two battles by 23:59:59

  // One second takes 23:59:59 to 00:00:00 of 25 December. Task 1 was complete but unclaimed and
  // falls back to status 0, so a finished task lapses if it is not claimed the same day.
  now += 1;
  EXPECT_EQ(dailyRow(0), (wire::msg::DailyTaskRow{2, 0, 0}));
  EXPECT_EQ(dailyRow(1), (wire::msg::DailyTaskRow{1, 0, 0}));
  EXPECT_EQ(claimDay(1), code::kClaimNotComplete) << "yesterday's battles do not count";
  battle(1);
  EXPECT_EQ(claimDay(2), code::kClaimOk) << "a new day pays again";
  // The achievements keep counting across days.
  EXPECT_EQ(achievementRow(0).count, 3);
}

TEST_P(AchievementsTest, BattlesCountStreaksBlocksAndTheSlatesTheServerSawLaid) {
  struct Case {
    std::int16_t outcome;
    std::int32_t blocks;
    std::int64_t streak, bestStreak, bestBlocks, blocksTotal;
  };
  // The third battle ends with outcome 3: the streak drops from 2 to 0 while the best stays 2, and
  // its 10 blocks still bring the total from 75 to 85. The last win starts a new streak at 1 and
  // leaves the best battle at 45 blocks.
  const Case cases[] = {
      {1, 30, 1, 1, 30, 30}, {1, 45, 2, 2, 45, 75}, {3, 10, 0, 2, 45, 85}, {1, 20, 1, 2, 45, 105}};
  for (const Case& c : cases) {
    battle(c.outcome, c.blocks);
    const server::TaskProgress p = *store->taskProgress(player, tasks.today());
    EXPECT_EQ(p.count(TaskCounter::kWinStreak, false), c.streak);
    EXPECT_EQ(p.count(TaskCounter::kBestWinStreak, false), c.bestStreak);
    EXPECT_EQ(p.count(TaskCounter::kBestBattleBlocks, false), c.bestBlocks);
    EXPECT_EQ(p.count(TaskCounter::kBlocks, false), c.blocksTotal);
  }

  const std::int32_t other = store->openAccount("bob", server::starterKit())->account.playerId;
  server::BattleRecord record;
  record.taskDay = tasks.today();
  record.sides[0] = {player, "alice", 0, 1, 50, {}, 30, 20, 100, 0, {}};
  record.sides[1] = {other, "bob", 0, 2, 10, {}, -20, 10, 20, 0, {}};
  // Slates are counted from the recorded moves: the player's two kSendBattle moves give 2, the
  // other side's one gives 1, and kTurnOver adds nothing. The bot battles above had no moves, so
  // they leave the day's count at 0.
  record.moves = {{player, out::kSendBattle, {1}},
                  {other, out::kSendBattle, {2}},
                  {player, out::kTurnOver, {3}},
                  {player, out::kSendBattle, {4}}};
  ASSERT_TRUE(store->finishBattle(record));
  const server::TaskProgress mine = *store->taskProgress(player, tasks.today());
  EXPECT_EQ(mine.count(TaskCounter::kSlatesPlaced, true), 2);
  EXPECT_EQ(mine.count(TaskCounter::kBestCups, false), 30);
  EXPECT_EQ(store->taskProgress(other, tasks.today())->count(TaskCounter::kSlatesPlaced, true), 1);
}

TEST_P(AchievementsTest, DrawsAndTheStandingCountWhatTheAccountHolds) {
  server::CardTable cards;
  ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
  // Only lifetime counts are read here, so the day passed in makes no difference and 0 will do.
  auto lifetime = [&](TaskCounter counter) {
    return store->taskProgress(player, 0)->count(counter, false);
  };
  EXPECT_TRUE(tasks.countStanding(*store, cards, player));
  const std::vector<std::int16_t>& kit = server::starterKit().collection;
  EXPECT_EQ(lifetime(TaskCounter::kCollection), static_cast<std::int64_t>(kit.size()));
  EXPECT_EQ(lifetime(TaskCounter::kFiveStars),
            std::count_if(kit.begin(), kit.end(), [&](std::int16_t id) {
              return cards.level(id) == server::economy::kTopSlateLevel;
            }));
  EXPECT_EQ(lifetime(TaskCounter::kBestLevel), rules::levelOfExp(0));
  EXPECT_EQ(lifetime(TaskCounter::kBestFriends), 0);

  // A five-star slate drawn, experience won and a friend made count when the account is read
  // again; a friend lost leaves the best count.
  std::int16_t fiveStar = 0;
  // Looks for the lowest id of top level that the kit lacks, since a slate already owned would not
  // add a new five-star. binary_search needs the kit sorted by id.
  for (std::size_t id = 1; id <= cards.size() && fiveStar == 0; ++id) {
    if (cards.level(static_cast<int>(id)) == server::economy::kTopSlateLevel &&
        !std::binary_search(kit.begin(), kit.end(), static_cast<std::int16_t>(id))) {
      fiveStar = static_cast<std::int16_t>(id);
    }
  }
  ASSERT_NE(fiveStar, 0);
  ASSERT_EQ(store
                ->payDraw(player, {.currency = Currency::kGold,
                                   .price = 1,
                                   .reason = "test draw",
                                   .slates = {fiveStar},
                                   .mofen = {200},
                                   .mofenReason = "again"})
                .result,
            server::BalanceResult::kDone);
  const std::int32_t bob = store->openAccount("bob", server::starterKit())->account.playerId;
  ASSERT_EQ(store->setNickname(bob, "bob"), server::NicknameResult::kSet);
  ASSERT_EQ(store->setNickname(player, "alice"), server::NicknameResult::kSet);
  ASSERT_EQ(store->requestFriend(bob, player, 50), server::FriendRequestResult::kSent);
  ASSERT_EQ(store->acceptFriend(player, bob, 50), server::FriendAcceptResult::kAccepted);
  battle(1);  // experience
  EXPECT_TRUE(tasks.countStanding(*store, cards, player));
  EXPECT_EQ(lifetime(TaskCounter::kFiveStars),
            1 + std::count_if(kit.begin(), kit.end(), [&](std::int16_t id) {
              return cards.level(id) == server::economy::kTopSlateLevel;
            }));
  // Compared with the level of the experience actually stored, so the check does not depend on how
  // much a battle gives.
  EXPECT_EQ(lifetime(TaskCounter::kBestLevel),
            rules::levelOfExp(store->loadPlayer(player)->account.exp));
  EXPECT_EQ(lifetime(TaskCounter::kBestFriends), 1);
  ASSERT_EQ(store->removeFriend(player, bob), server::FriendRemoveResult::kRemoved);
  EXPECT_TRUE(tasks.countStanding(*store, cards, player));
  // The counter keeps the highest number of friends seen, so reading the account again with none
  // leaves it at 1.
  EXPECT_EQ(lifetime(TaskCounter::kBestFriends), 1);
  EXPECT_TRUE(tasks.countDraws(*store, player, 10));
  const server::TaskProgress p = *store->taskProgress(player, tasks.today());
  // Exactly 10, although payDraw handed out a slate earlier: draws are counted by countDraws and
  // not by the payment.
  EXPECT_EQ(p.count(TaskCounter::kDraws, false), 10);
  EXPECT_EQ(p.count(TaskCounter::kDraws, true), 10);
  EXPECT_FALSE(tasks.countDraws(*store, 999, 1));
}

TEST_P(AchievementsTest, SpellsAndBattlesInAGuildCountAndABattleThatEarnedNothingCountsNothing) {
  const std::int32_t other = store->openAccount("bob", server::starterKit())->account.playerId;
  // Only the player joins a guild, so the same battle must count as a guild battle for one side
  // and not for the other.
  ASSERT_EQ(store->createGuild(player, {.name = "Guild"}), server::GuildResult::kDone);
  server::BattleRecord record;
  record.taskDay = tasks.today();
  record.sides[0] = {player, "alice", 0, 1, 50, {}, 30, 20, 100, 2, {}};
  record.sides[1] = {other, "bob", 0, 2, 10, {}, -20, 10, 20, 1, {}};
  ASSERT_TRUE(store->finishBattle(record));
  const server::TaskProgress mine = *store->taskProgress(player, tasks.today());
  EXPECT_EQ(mine.count(TaskCounter::kSpellsLaid, false), 2);
  EXPECT_EQ(mine.count(TaskCounter::kGuildBattles, false), 1);
  const server::TaskProgress theirs = *store->taskProgress(other, tasks.today());
  EXPECT_EQ(theirs.count(TaskCounter::kSpellsLaid, false), 1);
  EXPECT_EQ(theirs.count(TaskCounter::kGuildBattles, false), 0);

  // Refused its earnings: the battle pays and counts nothing, chests included.
  const std::int64_t gold = balance(Currency::kGold);
  // The record is used again with only the refusal added, so any difference from the first battle
  // comes from that text. finishBattle also writes to the record, which is how goldDelta can be
  // checked as 0 afterwards.
  record.sides[0].refusal = "claims improbable";
  ASSERT_TRUE(store->finishBattle(record));
  EXPECT_EQ(record.sides[0].goldDelta, 0);
  EXPECT_EQ(balance(Currency::kGold), gold);
  const server::TaskProgress after = *store->taskProgress(player, tasks.today());
  EXPECT_EQ(after.lifetime, mine.lifetime);
  EXPECT_EQ(after.today, mine.today);
  // The 1 comes from the first battle alone; the refused one did not move the chest on.
  EXPECT_EQ(store->chests(player)->smallProgress, 1);
  // The refused battle is still stored, with its reason, and comes first in the list.
  EXPECT_EQ(store->battleRecords(player)->front().sides[0].refusal, "claims improbable");
}

TEST_P(AchievementsTest, AClaimRacedFromTwoServersOnOneDatabaseIsPaidOnce) {
  // One win completes both things raced for below: daily task 2 and stage 1 of achievement 1, each
  // with a target of 1.
  battle(1);
  std::unique_ptr<server::SqlStore> second = target.open();
  ASSERT_TRUE(second);
  const std::int64_t gold = balance(Currency::kGold);
  for (int round = 0; round < 2; ++round) {
    std::atomic<int> paid = 0;
    // Holds both threads until each is ready to claim, so the claims overlap as closely as
    // possible. The 2 must match the number of claimers, or they would wait for ever.
    std::barrier start(2);
    auto claim = [&](server::SqlStore& s) {
      start.arrive_and_wait();
      const std::int16_t c =
          round == 0
              ? tasks.claimDailyTask(s, player, out::FinishDay{.taskId = 2})
              : tasks.claimStage(s, player, out::FinishHonor{.achievementId = 1, .stage = 1});
      if (c == code::kClaimOk) ++paid;
    };
    // Each thread claims through its own store, so only the shared database can decide which one
    // is paid.
    std::thread other([&] { claim(*second); });
    claim(*store);
    other.join();
    EXPECT_EQ(paid, 1) << "round " << round;
  }
  EXPECT_EQ(balance(Currency::kGold), gold + 150 + 100);
}

// A plain TEST, as it reads the shipped tables and needs no store. The two checks for empty tables
// come first because the loops would pass without testing anything.
TEST(AchievementTables, TheShippedTablesHaveARulePerCountedTaskAndAPayableRewardPerStage) {
  server::Achievements tasks;
  tasks.load(KORVEL_RES_DATA);
  ASSERT_FALSE(tasks.achievements().empty());
  ASSERT_FALSE(tasks.dailyTasks().empty());
  for (const rules::AchievementDef& a : tasks.achievements()) {
    // Stage and reward are matched by position, so a missing reward would leave a stage with
    // nothing to pay.
    ASSERT_EQ(a.rewards.size(), a.targets.size()) << "achievement " << a.id;
    for (const rules::StageReward& r : a.rewards) {
      EXPECT_TRUE(server::economy::rewardCurrency(r.name)) << a.id << " " << r.name;
    }
  }
  // Checked in both directions: here each rule must name a task in the table, and further down
  // each task must have a counter. A task added to only one side fails.
  for (const server::economy::TaskRule& rule : server::economy::kDailyTaskRules) {
    EXPECT_TRUE(std::any_of(tasks.dailyTasks().begin(), tasks.dailyTasks().end(),
                            [&](const rules::DailyTaskDef& t) { return t.id == rule.taskId; }))
        << "daily task " << rule.taskId;
  }
  // And the server counts every task of them.
  for (const rules::AchievementDef& a : tasks.achievements()) {
    EXPECT_TRUE(server::economy::achievementCounter(a.id)) << "achievement " << a.id;
  }
  for (const rules::DailyTaskDef& t : tasks.dailyTasks()) {
    EXPECT_TRUE(server::economy::dailyTaskCounter(t.id)) << "daily task " << t.id;
  }
}

}  // namespace

// The TEST_P cases need a backend from GetParam, so they run only for the values the suite is
// instantiated with.
KORVEL_ON_EVERY_BACKEND(AchievementsTest);
