// The card draw and the mofen chests (7001): the kind's price is charged, its slates are
// rolled by the level weights of the economy table over the card table, new ones join the
// collection and those the player already owns (or drew twice at once) turn into mofen, all in
// one transaction. The answer is 7002 with the slates in the order rolled and, after a paid
// draw, 2007 with every balance.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CardTable.h"
#include "Economy.h"
#include "FeatureTables.h"
#include "Store.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace server {

struct DrawResult {
  wire::msg::in::DrawCard answer;
  // The balances after a draw that was paid; nothing after a refusal.
  std::optional<wire::msg::in::MoneyRefresh> balances;
};

// The slates of one draw of `offer`, rolled with the process's drand48 generator (so a
// seeded test repeats them); empty when the card table holds no slate of a level the offer
// can roll.
std::vector<std::int16_t> rollSlates(const CardTable& cards, const economy::DrawOffer& offer);

// Serves playerId's 7001 of `kind`; a refusal is logged with its code.
DrawResult drawSlates(Store& store, const FeatureTables& tables, std::int32_t playerId,
                      std::int16_t kind);

// The 2007 of these balances.
wire::msg::in::MoneyRefresh moneyRefreshOf(const Balances& balances);

}  // namespace server
