// The economy's numbers, all in one place (the README's "Economy" section mirrors this).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Store.h"
#include "wire/DigestText.h"

namespace server::economy {

// Balances of a new account.
inline constexpr std::int64_t kStartDiamond = 100;
inline constexpr std::int64_t kStartGold = 1000;
inline constexpr std::int64_t kStartRanTickets = 3;  // random draw tickets
inline constexpr std::int64_t kStartYinTickets = 1;  // silver draw tickets
inline constexpr std::int64_t kStartJinTickets = 0;  // gold draw tickets
inline constexpr std::int64_t kStartMofen = 0;

// The five slates the tutorial hands over and has the player lay into group 1, which
// therefore starts empty.
inline constexpr std::array<std::int16_t, 5> kTutorialSlates = {5, 75, 66, 104, 107};

// Group 2, the current group of a new account: a deck of cheap level 1 and 2 slates of all
// four elements, so a player who skips the tutorial can battle at once. Slate id, row and
// column of the bottom-left block on the 4 x 9 deck grid.
inline constexpr std::array<wire::DeckPlace, 17> kStarterDeck = {{
    {32, 0, 0},  // 3 x 1
    {22, 1, 0},  // 2 x 1
    {24, 2, 0},  // 2 x 1
    {37, 1, 2},  // 1 x 3
    {28, 0, 3},  // 1 x 2
    {30, 2, 3},  // 1 x 2
    {1, 0, 4},
    {2, 1, 4},
    {4, 2, 4},
    {6, 0, 5},
    {8, 1, 5},
    {16, 2, 5},
    {31, 0, 6},  // 1 x 2
    {52, 2, 6},
    {17, 0, 7},
    {18, 1, 7},
    {21, 0, 8},
}};
inline constexpr int kStarterDeckGroup = 2;

// Ledger reason of the starting balances.
inline constexpr const char* kStarterReason = "starter kit";

// --- Battles ---------------------------------------------------------------------------------
// The ground power of a battle's turns is a rule of the battle (rules/Turns.h).

// What one side of a finished battle earns. Cups never go below zero.
struct BattleReward {
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int32_t gold = 0;
};
// Against another player, by the outcome of that side.
inline constexpr BattleReward kPlayerWin{30, 20, 100};
inline constexpr BattleReward kPlayerLoss{-20, 10, 20};
inline constexpr BattleReward kPlayerDraw{0, 15, 50};
// Against the bot: the server sees none of its moves, only the player's counts at his turn
// ends and the pace they come at (BattleRoom), so it pays little.
inline constexpr BattleReward kBotWin{5, 10, 20};
inline constexpr BattleReward kBotLoss{0, 5, 5};
inline constexpr BattleReward kBotDraw{0, 5, 10};

// --- Recharges -------------------------------------------------------------------------------
// The recharge tiers the shop sells through the payment platform, in yuan, and the diamonds
// each credits; the first credited order of a tier credits twice as many.
struct RechargeTier {
  std::int32_t yuan = 0;
  std::int64_t diamonds = 0;
};
inline constexpr std::array<RechargeTier, 6> kRechargeTiers = {{
    {6, 60},
    {30, 300},
    {68, 680},
    {128, 1280},
    {328, 3280},
    {648, 6480},
}};
inline constexpr std::int64_t kFirstPurchaseFactor = 2;

// --- Gift bags and the monthly card (15001 … 15006) -----------------------------------------
// The packs' prices and contents and the card's days and diamonds are rules/GiftBags.h's (the
// shop shows the same numbers). Ledger reasons of what the server adds to them:
inline constexpr const char* kGiftSlateAgainReason = "gift pack slates owned already";
inline constexpr const char* kMonthlyCardReason = "monthly card diamonds of the day";

// --- Card draws and mofen chests (7001) ------------------------------------------------------
inline constexpr int kSlateLevels = 5;

// One kind of 7001: what it costs, how many slates it rolls and how likely each level is.
struct DrawOffer {
  std::int16_t kind = 0;
  Currency currency = Currency::kGold;
  std::int64_t price = 0;
  int slates = 0;
  // Relative chances of levels 1 … 5. A level the card table holds no slate of is never
  // rolled; within the rolled level every slate is equally likely.
  std::array<int, kSlateLevels> levelWeights{};
  // Ledger reason of the payment.
  const char* reason = "";
};

// The prices are what the draw screen and the mofen shop require before they send. The mofen
// a chest returns on average stays below its price, so mofen cannot be farmed from chests.
inline constexpr std::array<DrawOffer, 11> kDrawOffers = {{
    {1, Currency::kGold, 100, 1, {50, 30, 15, 5, 0}, "card draw: one slate for gold"},
    {2, Currency::kDiamond, 50, 1, {20, 35, 30, 12, 3}, "card draw: one slate for diamonds"},
    {3, Currency::kGold, 1000, 10, {50, 30, 15, 5, 0}, "card draw: ten slates for gold"},
    {4, Currency::kDiamond, 1000, 10, {20, 35, 30, 12, 3}, "card draw: ten slates for diamonds"},
    {5, Currency::kRan, 1, 1, {40, 30, 20, 8, 2}, "card draw: random ticket"},
    {6, Currency::kYin, 1, 1, {0, 40, 40, 17, 3}, "card draw: silver ticket"},
    {7, Currency::kJin, 1, 1, {0, 0, 50, 40, 10}, "card draw: gold ticket"},
    {8, Currency::kMofen, 10, 1, {60, 35, 5, 0, 0}, "mofen shop: copper chest"},
    {9, Currency::kMofen, 50, 2, {20, 45, 30, 5, 0}, "mofen shop: silver chest"},
    {10, Currency::kMofen, 150, 3, {0, 30, 45, 22, 3}, "mofen shop: gold chest"},
    {11, Currency::kMofen, 500, 3, {0, 0, 40, 45, 15}, "mofen shop: purple chest"},
}};

// Kinds 1 … 7 are card draws; 8 … 11 the mofen shop's chests.
inline constexpr std::int16_t kLastCardDrawKind = 7;

// A slate drawn that the player already owns (or that came earlier in the same draw) turns
// into the mofen of its level (rules::mofenOfLevel, which the card display shows too); the
// ledger reason of that mofen:
inline constexpr const char* kDrawnAgainReason = "slates drawn again";
// --- Chests ----------------------------------------------------------------------------------
// Every finished battle (won, lost or drawn, against a player or the bot) adds one to the
// small chest counter, up to kSmallProgressCap; every won battle adds one to the gold chest
// counter, up to kGoldProgressCap. A claim empties the counter it used.
inline constexpr int kSmallProgressCap = 8;
inline constexpr int kGoldProgressCap = 3;
// The chest kinds: 1 copper, 2 silver, 3 gold.
inline constexpr int kChestKinds = 3;
struct ChestKind {
  // The counter a claim needs: the small one for copper and silver, the gold one for gold.
  bool usesGoldProgress = false;
  int progressNeeded = 0;
  // Seconds the unlock takes.
  std::int64_t unlockSeconds = 0;
  // The one slate a chest holds is drawn from the card table's slates of these levels.
  int lowestLevel = 0;
  int highestLevel = 0;
  std::int32_t gold = 0;
};
inline constexpr std::array<ChestKind, kChestKinds> kChests = {{
    {false, 5, 30 * 60, 1, 2, 50},    // copper: 5 battles, 30 minutes
    {false, 8, 3 * 3600, 2, 3, 150},  // silver: 8 battles, 3 hours
    {true, 3, 8 * 3600, 3, 5, 400},   // gold: 3 wins, 8 hours
}};
// A chest's slate the player owns already turns into the mofen of its level
// (rules::mofenOfLevel), as a drawn one does.
// Opening a chest before its unlock has ended costs 0.6 diamond per minute left, truncated.
inline constexpr float kDiamondsPerMinute = 0.6f;
// --- Friends ---------------------------------------------------------------------------------
// Gold one friend gives another once a local calendar day; sending costs the sender nothing,
// and a gift not collected on the day it was sent lapses.
inline constexpr std::int64_t kFriendGiftGold = 50;
// The most friends a player may have (the friend list must fit one answer).
inline constexpr std::size_t kMaxFriends = 50;
// The most waiting requests one answer lists, the oldest first.
inline constexpr std::size_t kMaxListedRequests = 50;

// --- Achievements and daily tasks -------------------------------------------------------
// Targets and rewards come from honor.csv, reward.csv and day.csv (--data); this says what
// each task of those tables counts. A task the server does not count stays at 0.
struct TaskRule {
  int taskId = 0;
  TaskCounter counter = TaskCounter::kBattles;
};
// The README's task table says the same in words.
inline constexpr std::array<TaskRule, 19> kAchievementRules = {{
    {1, TaskCounter::kWins},
    {2, TaskCounter::kBattles},
    {3, TaskCounter::kBestWinStreak},
    {4, TaskCounter::kCollection},
    {5, TaskCounter::kFiveStars},
    {6, TaskCounter::kBestBattleBlocks},
    {7, TaskCounter::kBlocks},
    {8, TaskCounter::kSlatesPlaced},
    {9, TaskCounter::kSpellsLaid},
    {10, TaskCounter::kBestCups},
    {11, TaskCounter::kBestLevel},
    {12, TaskCounter::kBestFriends},
    {13, TaskCounter::kGiftsSent},
    {14, TaskCounter::kChestsOpened},
    {15, TaskCounter::kDraws},
    {16, TaskCounter::kDailyTasksDone},
    {17, TaskCounter::kGoldEarned},
    {18, TaskCounter::kGuildBattles},
    {19, TaskCounter::kGiftsCollected},
}};
// Daily tasks count what happened since local midnight.
inline constexpr std::array<TaskRule, 5> kDailyTaskRules = {{
    {1, TaskCounter::kBattles},
    {2, TaskCounter::kWins},
    {3, TaskCounter::kGiftsSent},
    {4, TaskCounter::kDraws},
    {5, TaskCounter::kSlatesPlaced},
}};
// The level of the slates achievement 5 counts.
inline constexpr int kTopSlateLevel = 5;
// --- Activities (13001 … 13004) --------------------------------------------------------------
// The kinds the game asks for: 1 first recharge, 2 daily sign-in, 3 level-up rewards,
// 4 recharge rebate, 5 victory rewards.
inline constexpr int kActivityFirstRecharge = 1;
inline constexpr int kActivitySignIn = 2;
inline constexpr int kActivityLevelUp = 3;
inline constexpr int kActivityRechargeRebate = 4;
inline constexpr int kActivityVictories = 5;
// One item of an activity: earned once the player's count reaches `needed` (sign-in days,
// level, yuan recharged in all, battles won), and what it pays, once.
struct ActivityReward {
  std::int64_t needed = 0;
  Currency currency = Currency::kGold;
  std::int64_t amount = 0;
};
// Day k of the sign-in (from 0) is earned on the (k + 1)-th local day the player logs in on;
// the days with a gift picture (1, 3, 6, 9) pay diamonds or tickets, the others gold.
inline constexpr std::array<ActivityReward, 9> kSignInRewards = {{
    {1, Currency::kDiamond, 20},
    {2, Currency::kGold, 200},
    {3, Currency::kRan, 2},
    {4, Currency::kGold, 300},
    {5, Currency::kGold, 400},
    {6, Currency::kDiamond, 50},
    {7, Currency::kGold, 500},
    {8, Currency::kGold, 600},
    {9, Currency::kJin, 1},
}};
// By level (rules::levelOfExp); the gold is the number the items show.
inline constexpr std::array<ActivityReward, 6> kLevelUpRewards = {{
    {2, Currency::kGold, 300},
    {4, Currency::kGold, 500},
    {6, Currency::kGold, 700},
    {8, Currency::kGold, 900},
    {10, Currency::kGold, 1000},
    {15, Currency::kGold, 1000},
}};
// By the yuan of every credited recharge together; the diamonds are the number the items show.
inline constexpr std::array<ActivityReward, 7> kRechargeRebates = {{
    {30, Currency::kDiamond, 100},
    {100, Currency::kDiamond, 500},
    {200, Currency::kDiamond, 1000},
    {500, Currency::kDiamond, 2500},
    {1000, Currency::kDiamond, 5000},
    {2000, Currency::kDiamond, 7500},
    {5000, Currency::kDiamond, 10000},
}};
// By battles won in the account's whole life: tickets for the first three (their pictures
// say which), then the gold the items show.
inline constexpr std::array<ActivityReward, 7> kVictoryRewards = {{
    {1, Currency::kRan, 2},
    {5, Currency::kYin, 2},
    {10, Currency::kJin, 1},
    {20, Currency::kGold, 1000},
    {50, Currency::kGold, 2000},
    {100, Currency::kGold, 3000},
    {200, Currency::kGold, 5000},
}};
// The first recharge (one credited order) pays diamonds and a slate (its mofen when owned).
inline constexpr std::int64_t kFirstRechargeDiamonds = 200;
inline constexpr std::int16_t kFirstRechargeSlate = 41;
// --- Gift codes (14007) ------------------------------------------------------------------------
// A redeemed code's rewards arrive as a mail.
inline constexpr const char* kGiftCodeMailTitle = "礼包码奖励";
inline constexpr const char* kGiftCodeMailText = "你兑换的礼包码奖励到了，点击领取收下吧。";
// --- Mail, battle records and the ranking ----------------------------------------------------
// The mail every account finds in its box once: a welcome with a gift.
inline constexpr const char* kWelcomeTitle = "欢迎来到Korvel";
inline constexpr const char* kWelcomeText =
    "欢迎来到Korvel！#*#这是给新玩家的见面礼，点击领取收下吧。祝你对战愉快！";
inline constexpr std::int64_t kWelcomeGold = 500;
inline constexpr std::int64_t kWelcomeDiamond = 20;
inline constexpr std::int64_t kWelcomeRanTickets = 2;
// The newest mails the mail box lists (fewer when their titles fill a packet).
inline constexpr int kMailListLength = 30;
// The newest battles the battle records list.
inline constexpr int kReplayListLength = 20;
// The ranking: ten players a page, the top 100 ranked.
inline constexpr int kRankPageRows = 10;
inline constexpr int kRankedPlayers = 100;
// --- Guilds ----------------------------------------------------------------------------------
// Members a guild holds at most; the guild list shows this many guilds, most cups first.
inline constexpr int kGuildMaxMembers = 30;
inline constexpr int kGuildListRows = 20;
// A guild's name (in characters, a Chinese one counting one) and notice at most.
inline constexpr std::size_t kGuildNameCharacters = 12;
inline constexpr std::size_t kGuildNoticeCharacters = 100;
// A guild's level: 1, and one more for every kGuildCupsPerLevel cups its members hold
// together, up to kGuildMaxLevel.
inline constexpr std::int64_t kGuildCupsPerLevel = 1000;
inline constexpr int kGuildMaxLevel = 10;
// Jobs: 1 the founder's, 4 a newcomer's (a smaller number is a higher job).
inline constexpr int kGuildFounderJob = 1;
inline constexpr int kGuildNewcomerJob = 4;

}  // namespace server::economy

namespace server {

class CardTable;

namespace economy {
// The welcome mail above.
NewMail welcomeMail();
// What a side earns: outcome 1 win, 2 loss, 3 draw (nothing for anything else).
BattleReward battleReward(int outcome, bool botBattle);
// The tier of an amount as the game sends it ("6.00", "30.00", ...); nothing for another text.
const RechargeTier* rechargeTier(std::string_view amount);
// The diamonds a credited order of that many yuan gives (0 for an amount that is no tier).
std::int64_t rechargeDiamonds(std::int32_t yuan, bool firstOfTier);
// The offer of a 7001 kind; null for a kind there is none of.
const DrawOffer* drawOffer(int kind);
// The kind 1..3, or null for any other number.
const ChestKind* chestKind(int kind);
// The two chest counters after a battle of that outcome (1 win, 2 loss, 3 draw).
void addChestProgress(int outcome, std::int16_t& small, std::int16_t& gold);
// Diamonds to open a chest at once with that many seconds of its unlock left (0 once ended).
std::int32_t chestOpenCost(std::int64_t secondsLeft);

// What a task of those tables counts; nothing for a task the server does not count.
std::optional<TaskCounter> achievementCounter(int achievementId);
std::optional<TaskCounter> dailyTaskCounter(int taskId);
// The balance a reward name of reward.csv pays into ("gold", "dianmond", "jin", "yin",
// "suiji", "mofen"); nothing for another name.
std::optional<Currency> rewardCurrency(std::string_view name);
// A guild's level for its members' cups together.
int guildLevel(std::int64_t cups);
}  // namespace economy

// The kit above: the collection is the tutorial slates and the starter deck.
StarterKit starterKit();

// Whether the kit fits the card table: every slate is in it, every group would pass the
// group-save checks, the current group is 1..3 and no balance is negative. The server does not
// start with a kit that does not.
bool checkStarterKit(const StarterKit& kit, const CardTable& cards);

}  // namespace server
