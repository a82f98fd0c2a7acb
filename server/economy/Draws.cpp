/*
 * Turns a draw request into a weighted roll, a payment and an answer. drawSlates looks up the
 * offer, rolls the slates before any money moves, and hands price, slates and their mofen to
 * store.payDraw in a single call. A refusal at any step gives an answer with a code and no
 * balances. moneyRefreshOf is also used for the balances after an opened chest.
 */
#include "Draws.h"

#include <algorithm>
#include <array>

#include "Log.h"
#include "ResultCodes.h"
#include "rules/CardTable.h"
#include "rules/Random.h"

namespace server {
namespace {

DrawResult refused(std::int32_t playerId, std::int16_t kind, std::int16_t code) {
  logLine("player %d: draw of kind %d refused (code %d)", playerId, kind, code);
  return DrawResult{.answer = {.code = code}, .balances = std::nullopt};
}

std::int16_t codeOf(BalanceResult result) {
  switch (result) {
    case BalanceResult::kDone:
      return code::kDrawOk;
    case BalanceResult::kInsufficient:
      return code::kDrawCannotPay;
    case BalanceResult::kOverflow:
    case BalanceResult::kUnknownPlayer:
    case BalanceResult::kFailed:
      break;
  }
  return code::kDrawStoreFailed;
}

}  // namespace

// Groups the slates by level, then makes two draws per slate: one for the level by weight, one for
// the slate within it. The same slate can come up more than once.
std::vector<std::int16_t> rollSlates(const CardTable& cards, const economy::DrawOffer& offer) {
  std::array<std::vector<std::int16_t>, economy::kSlateLevels> byLevel;
  for (const rules::CardRow& row : cards.rows()) {
    if (row.level >= 1 && row.level <= economy::kSlateLevels) {
      byLevel[static_cast<size_t>(row.level - 1)].push_back(
          static_cast<std::int16_t>(row.card.slateId));
    }
  }
  int total = 0;
  for (size_t level = 0; level < byLevel.size(); ++level) {
    // A level without slates adds no weight, so its share falls to the others in proportion. A
    // negative weight counts as 0.
    if (!byLevel[level].empty()) total += std::max(offer.levelWeights[level], 0);
  }
  std::vector<std::int16_t> slates;
  if (total <= 0) return slates;
  for (int k = 0; k < offer.slates; ++k) {
    int roll = static_cast<int>(rules::drawBelow(static_cast<size_t>(total)));
    // Walks the levels, taking off each weight until the roll goes below 0. With weights 70, 25
    // and 5 a roll of 80 leaves 10, then -15, so level 2 is taken. The skipped levels must be
    // those left out of the total, or a roll could run past the last level and add no slate.
    for (size_t level = 0; level < byLevel.size(); ++level) {
      if (byLevel[level].empty()) continue;
      roll -= std::max(offer.levelWeights[level], 0);
      if (roll >= 0) continue;
      const std::vector<std::int16_t>& pool = byLevel[level];
      slates.push_back(pool[rules::drawBelow(pool.size())]);
      break;
    }
  }
  return slates;
}

DrawResult drawSlates(Store& store, const FeatureTables& tables, std::int32_t playerId,
                      std::int16_t kind) {
  const economy::DrawOffer* offer = economy::drawOffer(kind);
  if (!offer) return refused(playerId, kind, code::kDrawUnknownKind);
  EconomyStore::DrawPayment payment{.currency = offer->currency,
                                    .price = offer->price,
                                    .reason = offer->reason,
                                    .slates = rollSlates(tables.cards, *offer),
                                    .mofen = {},
                                    .mofenReason = economy::kDrawnAgainReason};
  // Checked before payDraw, so a draw that can give nothing is never charged.
  if (payment.slates.empty()) return refused(playerId, kind, code::kDrawNothingToRoll);
  for (std::int16_t slate : payment.slates) {
    // Pairs with slates by index. The slates were rolled from this same table, which is why the
    // row is used without a null check.
    payment.mofen.push_back(rules::mofenOfLevel(tables.cards.row(slate)->level));
  }
  const EconomyStore::DrawReceipt receipt = store.payDraw(playerId, payment);
  const std::int16_t code = codeOf(receipt.result);
  if (code != code::kDrawOk) return refused(playerId, kind, code);
  // An optional hook, run only once the payment is done.
  if (tables.afterDraw) {
    tables.afterDraw(store, playerId, kind, static_cast<int>(payment.slates.size()));
  }
  return DrawResult{.answer = {.code = code::kDrawOk, .cardIndexes = payment.slates},
                    .balances = moneyRefreshOf(receipt.balances)};
}

wire::msg::in::MoneyRefresh moneyRefreshOf(const Balances& balances) {
  // The schema keeps every balance within 0 … int32 max.
  auto of = [&](Currency c) { return static_cast<std::int32_t>(balances[static_cast<size_t>(c)]); };
  return {.code = 0,
          .diamond = of(Currency::kDiamond),
          .gold = of(Currency::kGold),
          .jinCount = of(Currency::kJin),
          .yinCount = of(Currency::kYin),
          .ranCount = of(Currency::kRan),
          .mofen = of(Currency::kMofen)};
}

}  // namespace server
