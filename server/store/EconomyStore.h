// The store's economy: draws, chests, achievements and daily tasks, gift bags and the
// monthly card, activities.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace server {

class EconomyStore {
 public:
  virtual ~EconomyStore() = default;

  // --- Card draws and mofen chests -----------------------------------------------------------
  struct DrawPayment {
    Currency currency = Currency::kGold;
    std::int64_t price = 0;
    std::string reason;
    // The slates rolled, in order, and the mofen each one turns into when already owned.
    std::vector<std::int16_t> slates;
    std::vector<std::int64_t> mofen;
    // Ledger reason of that mofen.
    std::string mofenReason;
  };
  struct DrawReceipt {
    BalanceResult result = BalanceResult::kFailed;
    // For each slate: it joined the collection (false: it was owned, also from earlier in
    // the same draw, and paid its mofen).
    std::vector<bool> isNew;
    // Every balance after the draw (filled when result is kDone).
    Balances balances{};
  };
  // Pays for a draw and hands over what it rolled in one transaction: the price leaves with a
  // ledger row of the payment's reason; each new slate joins the collection; the mofen of the
  // ones already owned is added up into one credit with its own ledger row. Refused, with
  // nothing written, when the price is not there (kInsufficient) or the lists differ in length.
  virtual DrawReceipt payDraw(std::int32_t playerId, const DrawPayment& payment) = 0;
  // --- Chests ------------------------------------------------------------------------------
  // The player's chest counters and slots; nothing for an unknown player or a storage failure.
  virtual std::optional<ChestState> chests(std::int32_t playerId) = 0;
  // Reads the stored chests, asks `decide` what to do, and applies its change in one
  // transaction: the new counters and slots, the diamonds spent, the slate added (or its
  // mofen), the gold, each balance with a ledger row. Nothing is written when `decide`
  // refuses, the diamonds do not suffice or the store fails.
  virtual ChestOutcome changeChests(std::int32_t playerId, const ChestRule& decide) = 0;
  // --- Achievements and daily tasks (SqliteStoreAchievements.cpp) -------------------------
  // The player's counters (lifetime and of `day`) and claims. Nothing for an unknown player or
  // a storage failure.
  virtual std::optional<TaskProgress> taskProgress(std::int32_t playerId, std::int32_t day) = 0;
  // Applies the steps to the lifetime counters and to those of `day` in one transaction.
  virtual bool countTasks(std::int32_t playerId, std::int32_t day,
                          std::span<const TaskStep> steps) = 0;
  // Brings kBestCups and kCollection up to the account's cups and owned slates.
  virtual bool countStanding(std::int32_t playerId) = 0;
  // Pays an achievement stage once, in one transaction with its ledger row: refused unless
  // the stages before it are claimed, it is not, and the lifetime counter has reached the
  // target. Gold paid counts as kGoldEarned.
  virtual ClaimResult claimAchievementStage(std::int32_t playerId, const TaskClaim& claim) = 0;
  // The same for a daily task of `day`, counted by that day's counter; a claim also counts
  // kDailyTasksDone.
  virtual ClaimResult claimDailyTask(std::int32_t playerId, std::int32_t day,
                                     const TaskClaim& claim) = 0;
  // --- Gift bags and the monthly card (SqliteStoreGiftBags.cpp) ----------------------------
  // The player's gift bags on local calendar day `day`; nothing for an unknown player or a
  // storage failure.
  virtual std::optional<GiftBagState> giftBags(std::int32_t playerId, std::int32_t day) = 0;
  // Charges the pack and hands its contents over in one transaction, each balance with its
  // ledger row and the pack counted as bought. Nothing is written when it is sold out or the
  // diamonds do not suffice.
  virtual GiftPackReceipt buyGiftPack(std::int32_t playerId, const GiftPackPurchase& purchase) = 0;
  // Activates the monthly card, to end at endsAt, with the order the player had credited
  // last: only when it is an order of `yuan` that activated no card before, and no card of
  // the player runs at `now`. The order is marked used in the same transaction.
  virtual CardResult activateMonthlyCard(std::int32_t playerId, std::int32_t yuan, std::int64_t now,
                                         std::int64_t endsAt) = 0;
  // Pays the monthly card's diamonds of `day` once, with a ledger row, while the card runs at
  // `now`: kNotComplete without a running card, kAlreadyClaimed the second time that day.
  virtual ClaimResult claimMonthlyDiamonds(std::int32_t playerId, std::int32_t day,
                                           std::int64_t now, std::int64_t diamonds,
                                           std::string_view reason) = 0;
  // --- Activities and gift codes (SqliteStoreActivities.cpp) -------------------------------
  // The player logged in on local day `day` (YYYYMMDD); the same day again changes nothing.
  virtual bool recordSignIn(std::int32_t playerId, std::int32_t day) = 0;
  // Nothing for an unknown player or a storage failure.
  virtual std::optional<ActivityStanding> activityStanding(std::int32_t playerId) = 0;
  // Pays an activity item once, in one transaction: refused unless `reached` says the standing
  // read inside it earns the item and the item is not paid yet; each reward with a ledger row
  // of the claim's reason, the slate joins the collection (or pays its mofen).
  virtual ActivityReceipt claimActivity(std::int32_t playerId, const ActivityClaim& claim,
                                        const ActivityReached& reached) = 0;
};

}  // namespace server
