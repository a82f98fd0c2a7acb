/*
 * Answers for the gift bag shop: what a player has bought, a purchase, and the monthly card with
 * its daily diamonds. The methods keep no player data; each takes what it needs from the rules
 * tables and the clock, makes one store call and maps the result to an answer code. Packs are paid
 * in diamonds, whereas the card is activated against a credited payment, so buy sends the card's
 * id down a separate path. The object's only state is the clock, which must be callable whenever a
 * method runs.
 */
#include "GiftBags.h"

#include <algorithm>
#include <limits>

#include "Achievements.h"
#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "rules/CardTable.h"
#include "rules/GiftBags.h"

namespace server {
namespace {

// 64 bits wide, so the card's length in seconds is computed in 64 bits too. The card runs for
// fixed days of 86,400 s, while daily claims go by local calendar day.
constexpr std::int64_t kDaySeconds = 24 * 3600;

std::int16_t flag(bool on) { return on ? 1 : 0; }

std::int32_t boughtOf(const GiftBagState& state, int pack) {
  auto found = state.bought.find(pack);
  return found == state.bought.end() ? 0 : found->second;
}

// A pack of the rules table as the store charges it.
GiftPackPurchase purchaseOf(const rules::GiftPack& pack) {
  // An ordinary pack is limited by its own purchases alone, to one. Currencies the pack does not
  // give stay in the list with their table value.
  GiftPackPurchase purchase{.packId = pack.id,
                            .limitPacks = {pack.id},
                            .limit = 1,
                            .price = pack.diamonds,
                            .grants = {{Currency::kGold, pack.gold},
                                       {Currency::kMofen, pack.mofen},
                                       {Currency::kRan, pack.ranTickets},
                                       {Currency::kYin, pack.yinTickets},
                                       {Currency::kJin, pack.jinTickets}},
                            .slates = {},
                            .mofen = {},
                            .reason = pack.reason,
                            .mofenReason = economy::kGiftSlateAgainReason};
  // Special offers share one limit: listing all their ids makes a purchase of any of them count
  // against the same kSpecialOfferLimit.
  if (pack.specialOffer) {
    purchase.limitPacks.clear();
    for (const rules::GiftPack& other : rules::kGiftPacks) {
      if (other.specialOffer) purchase.limitPacks.push_back(other.id);
    }
    purchase.limit = rules::kSpecialOfferLimit;
  }
  return purchase;
}

}  // namespace

wire::msg::in::GiftBag GiftBags::state(EconomyStore& store, std::int32_t playerId) const {
  // Read once, so the day asked of the store and the check of the card's end belong to the same
  // moment.
  const std::int64_t now = clock_();
  const std::optional<GiftBagState> stored = store.giftBags(playerId, localDay(now));
  if (!stored) {
    logLine("player %d: gift bags cannot be read", playerId);
    return {.code = code::kBagStateStoreFailed};
  }
  // The end is exclusive: a card whose end equals now no longer runs.
  const bool cardRuns = stored->cardEndsAt > now;
  std::int32_t offers = 0;
  for (const rules::GiftPack& pack : rules::kGiftPacks) {
    if (pack.specialOffer) offers += boughtOf(*stored, pack.id);
  }
  // The claimed flag shows only while the card runs, so a claim made earlier on the day the card
  // ends is hidden once it is over. The last gift entry is a count, not a flag: 1 and 2 bought
  // special offers add up to 3, cut to the limit. The end is capped to fit its 32-bit field.
  wire::msg::in::GiftBag answer{
      .code = code::kBagStateOk,
      .monthlyCard = flag(cardRuns),
      .monthlyCardEnd = cardRuns
                            ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                  stored->cardEndsAt, std::numeric_limits<std::int32_t>::max()))
                            : 0,
      .gifts = {flag(cardRuns && stored->cardClaimedToday), flag(boughtOf(*stored, 2) > 0),
                flag(boughtOf(*stored, 3) > 0),
                static_cast<std::int16_t>(std::min(offers, rules::kSpecialOfferLimit))},
      .rechargeTiers = {}};
  // Bounded by both arrays, so tiers the message has no room for are left out and spare entries
  // stay 0.
  for (size_t i = 0; i < economy::kRechargeTiers.size() && i < answer.rechargeTiers.size(); ++i) {
    answer.rechargeTiers[i] = flag(stored->creditedYuan.count(economy::kRechargeTiers[i].yuan) > 0);
  }
  return answer;
}

std::int16_t GiftBags::buy(EconomyStore& store, const CardTable& cards, std::int32_t playerId,
                           std::int16_t id) const {
  // Has to come before the pack lookup, because the card is not bought with diamonds.
  if (id == rules::kMonthlyCardId) return activateCard(store, playerId);
  const rules::GiftPack* pack = rules::giftPack(id);
  if (!pack) return code::kBagUnknownPack;
  GiftPackPurchase purchase = purchaseOf(*pack);
  // Skips zero entries and slates the card table does not hold. Both lists grow together, so
  // slates and mofen stay paired by index.
  for (std::int16_t slate : pack->slates) {
    const rules::CardRow* row = slate == 0 ? nullptr : cards.row(slate);
    if (!row) continue;
    purchase.slates.push_back(slate);
    purchase.mofen.push_back(rules::mofenOfLevel(row->level));
  }
  return [&] {
    switch (store.buyGiftPack(playerId, purchase).result) {
      case GiftPackResult::kBought:
        return code::kBagOk;
      case GiftPackResult::kSoldOut:
        return code::kBagSoldOut;
      case GiftPackResult::kInsufficient:
        return code::kBagTooFewDiamonds;
      case GiftPackResult::kOverflow:
      // An overflow, an unknown player and a failure all end in the store-failed code.
      case GiftPackResult::kUnknownPlayer:
      case GiftPackResult::kFailed:
        break;
    }
    return code::kBagStoreFailed;
  }();
}

std::int16_t GiftBags::activateCard(EconomyStore& store, std::int32_t playerId) const {
  // One reading gives both start and end, so the card lasts exactly its set length.
  const std::int64_t now = clock_();
  switch (store.activateMonthlyCard(playerId, rules::kMonthlyCardYuan, now,
                                    now + rules::kMonthlyCardDays * kDaySeconds)) {
    case CardResult::kActivated:
      return code::kBagOk;
    case CardResult::kNoOrder:
      return code::kBagNoCardOrder;
    case CardResult::kAlreadyHeld:
      return code::kBagCardHeld;
    case CardResult::kFailed:
      break;
  }
  return code::kBagStoreFailed;
}

std::int16_t GiftBags::claimDiamonds(EconomyStore& store, std::int32_t playerId) const {
  // The day and the instant come from one reading, so a claim at midnight cannot mix one day with
  // the time of the next.
  const std::int64_t now = clock_();
  switch (store.claimMonthlyDiamonds(playerId, localDay(now), now, rules::kMonthlyCardDailyDiamonds,
                                     economy::kMonthlyCardReason)) {
    case ClaimResult::kPaid:
      return code::kCardDiamondsOk;
    case ClaimResult::kNotComplete:
      return code::kCardDiamondsNoCard;
    case ClaimResult::kAlreadyClaimed:
      return code::kCardDiamondsClaimed;
    case ClaimResult::kOverflow:
    case ClaimResult::kUnknownPlayer:
    case ClaimResult::kFailed:
      break;
  }
  return code::kCardDiamondsStoreFailed;
}

}  // namespace server
