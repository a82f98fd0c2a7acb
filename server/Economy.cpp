/*
 * Holds the rules for what players earn, pay and start with, mostly as lookups in constant tables.
 * The functions keep no state; addChestProgress changes only the two counters its caller passes
 * in. A lookup that finds nothing answers with null, nullopt, zero or a default value, which the
 * caller has to expect. starterKit assembles what a new player receives, and checkStarterKit tests
 * such a kit against the card table and the group checks.
 */
#include "Economy.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "CardTable.h"
#include "GroupRules.h"
#include "Log.h"
#include "ResultCodes.h"
#include "wire/Md5.h"

namespace server {

namespace economy {

NewMail welcomeMail() {
  return NewMail{kWelcomeTitle,
                 kWelcomeText,
                 {{Currency::kGold, kWelcomeGold},
                  {Currency::kDiamond, kWelcomeDiamond},
                  {Currency::kRan, kWelcomeRanTickets}}};
}

// Outcome 1 is a win, 2 a loss and 3 a draw, each with its own reward against the bot. Another
// value, such as the 0 a seat starts with, gives a default BattleReward.
BattleReward battleReward(int outcome, bool botBattle) {
  switch (outcome) {
    case 1:
      return botBattle ? kBotWin : kPlayerWin;
    case 2:
      return botBattle ? kBotLoss : kPlayerLoss;
    case 3:
      return botBattle ? kBotDraw : kPlayerDraw;
    default:
      return {};
  }
}

// The amount must match the tier's text exactly: a tier of 6 matches "6.00", but not "6" or "6.0".
// The pointer refers to the constant table, so the caller does not own it.
const RechargeTier* rechargeTier(std::string_view amount) {
  for (const RechargeTier& tier : kRechargeTiers) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.00", tier.yuan);
    if (amount == text) return &tier;
  }
  return nullptr;
}

// A sum that is no tier yields 0 diamonds, first purchase or not.
std::int64_t rechargeDiamonds(std::int32_t yuan, bool firstOfTier) {
  for (const RechargeTier& tier : kRechargeTiers) {
    if (tier.yuan != yuan) continue;
    return firstOfTier ? tier.diamonds * kFirstPurchaseFactor : tier.diamonds;
  }
  return 0;
}

const DrawOffer* drawOffer(int kind) {
  for (const DrawOffer& offer : kDrawOffers) {
    if (offer.kind == kind) return &offer;
  }
  return nullptr;
}

// Kinds count from 1 and the table from 0, so kind 1 is kChests[0]. The range check must precede
// the cast, which would turn a negative index into a huge one.
const ChestKind* chestKind(int kind) {
  if (kind < 1 || kind > kChestKinds) return nullptr;
  return &kChests[static_cast<size_t>(kind - 1)];
}

// A win advances both counters, a loss or draw only the small one. The sum is made and capped as
// int before narrowing, so a full counter stays at its cap instead of wrapping.
void addChestProgress(int outcome, std::int16_t& small, std::int16_t& gold) {
  if (outcome < 1 || outcome > 3) return;
  small = static_cast<std::int16_t>(std::min<int>(small + 1, kSmallProgressCap));
  if (outcome == 1) gold = static_cast<std::int16_t>(std::min<int>(gold + 1, kGoldProgressCap));
}

// The cast drops the fraction, so a part of a diamond is not charged. Keep the float type and the
// order of operations: either can shift the result at a boundary such as 100 s.
std::int32_t chestOpenCost(std::int64_t secondsLeft) {
  if (secondsLeft <= 0) return 0;
  // In single precision, as the game shows it: 99 s cost nothing, 100 s one diamond.
  return static_cast<std::int32_t>(static_cast<float>(secondsLeft) / 60 * kDiamondsPerMinute);
}

namespace {

// Templated on the length so that the achievement and daily tables, whatever their sizes, share
// one search; the first rule with the id wins.
template <std::size_t N>
std::optional<TaskCounter> counterOf(const std::array<TaskRule, N>& rules, int taskId) {
  for (const TaskRule& rule : rules) {
    if (rule.taskId == taskId) return rule.counter;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TaskCounter> achievementCounter(int achievementId) {
  return counterOf(kAchievementRules, achievementId);
}

std::optional<TaskCounter> dailyTaskCounter(int taskId) {
  return counterOf(kDailyTaskRules, taskId);
}

// Names are compared byte for byte, unusual spellings included. Correcting one here would make
// rewards that use it come back as nullopt.
std::optional<Currency> rewardCurrency(std::string_view name) {
  struct Name {
    std::string_view name;
    Currency currency;
  };
  static constexpr Name kNames[] = {{"gold", Currency::kGold}, {"dianmond", Currency::kDiamond},
                                    {"jin", Currency::kJin},   {"yin", Currency::kYin},
                                    {"suiji", Currency::kRan}, {"mofen", Currency::kMofen}};
  for (const Name& n : kNames) {
    if (n.name == name) return n.currency;
  }
  return std::nullopt;
}

// Levels start at 1 and rise with each full kGuildCupsPerLevel: one cup short of it is still level
// 1, exactly that many is level 2. Negative cups count as 0, and the cap is applied in 64 bits
// before narrowing.
int guildLevel(std::int64_t cups) {
  const std::int64_t level = 1 + std::max<std::int64_t>(cups, 0) / kGuildCupsPerLevel;
  return static_cast<int>(std::min<std::int64_t>(level, kGuildMaxLevel));
}

}  // namespace economy

// The collection joins the tutorial slates with those of the starter deck, so that the deck uses
// only slates the player owns.
StarterKit starterKit() {
  using namespace economy;
  StarterKit kit;
  kit.balances[static_cast<int>(Currency::kDiamond)] = kStartDiamond;
  kit.balances[static_cast<int>(Currency::kGold)] = kStartGold;
  kit.balances[static_cast<int>(Currency::kJin)] = kStartJinTickets;
  kit.balances[static_cast<int>(Currency::kYin)] = kStartYinTickets;
  kit.balances[static_cast<int>(Currency::kRan)] = kStartRanTickets;
  kit.balances[static_cast<int>(Currency::kMofen)] = kStartMofen;
  kit.collection.assign(kTutorialSlates.begin(), kTutorialSlates.end());
  for (const wire::DeckPlace& place : kStarterDeck) kit.collection.push_back(place.slateId);
  // unique removes only neighbouring equals, so the sort must come first; a slate in both lists
  // then stays once. checkStarterKit also requires this order.
  std::sort(kit.collection.begin(), kit.collection.end());
  kit.collection.erase(std::unique(kit.collection.begin(), kit.collection.end()),
                       kit.collection.end());
  // Groups are numbered from 1 but stored from 0, while currentGroup keeps the number itself.
  kit.groups[kStarterDeckGroup - 1].assign(kStarterDeck.begin(), kStarterDeck.end());
  kit.currentGroup = kStarterDeckGroup;
  kit.reason = kStarterReason;
  return kit;
}

// Stops at the first rule the kit breaks, logs it and returns false. The kit itself is not
// changed.
bool checkStarterKit(const StarterKit& kit, const CardTable& cards) {
  for (std::int16_t slate : kit.collection) {
    if (!cards.contains(slate)) {
      logLine("starter kit: slate %d is not in the card table", slate);
      return false;
    }
  }
  if (!std::is_sorted(kit.collection.begin(), kit.collection.end())) {
    logLine("starter kit: the collection is not in id order");
    return false;
  }
  if (kit.currentGroup < 1 || kit.currentGroup > kGroupCount) {
    logLine("starter kit: current group %d is not 1 to 3", kit.currentGroup);
    return false;
  }
  // Balances are held in 64 bits but must fit a non-negative 32-bit integer.
  for (std::int64_t balance : kit.balances) {
    if (balance < 0 || balance > std::numeric_limits<std::int32_t>::max()) {
      logLine("starter kit: a starting balance is out of range");
      return false;
    }
  }
  // Each group is checked, not just the current one. The digest is built from the same 1, number
  // and places that go into GroupSave; if the two differed, the digest would no longer describe
  // the group being checked.
  for (int g = 0; g < kGroupCount; ++g) {
    const std::vector<wire::DeckPlace>& group = kit.groups[static_cast<size_t>(g)];
    const auto number = static_cast<std::int16_t>(g + 1);
    // Checked as if a player had sent it.
    const std::string digest = wire::md5Hex(wire::groupSaveDigestText(1, number, group));
    const std::int16_t verdict =
        checkGroupSave(GroupSave{1, number, group, digest}, kit.collection, cards);
    if (verdict != code::kGroupOk) {
      logLine("starter kit: group %d does not pass the group checks (code %d)", g + 1, verdict);
      return false;
    }
  }
  return true;
}

}  // namespace server
