// The activities on the server: their item states, derived from what the server knows of the
// player (the days he logged in on, his level, his credited recharges, his victories), the
// state answer (13001 → 13002) and the claim of one item (13003 → 13004), paid once. What the
// items pay and when they are earned is the economy table's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Store.h"

namespace wire {
class Reader;
}

namespace server {

struct FeatureTables;
class SessionLink;
class Store;
class CardTable;

namespace activities {

// The values 13002 carries for the kind, as the standing makes them (each item 0 not earned,
// 1 claimable, 2 claimed; the rebate and the victories lead with the player's count); nothing
// for a kind there is none of.
std::optional<std::vector<std::int16_t>> valuesOf(const ActivityStanding& standing, int kind);

// What claiming item `item` of the kind pays; nothing for an item there is none of. The
// first recharge's slate is left out when the card table does not hold it.
std::optional<ActivityClaim> claimOf(int kind, int item, const CardTable& cards);
// Whether the standing earns that item (an item claimOf knows).
bool reached(const ActivityStanding& standing, int kind, int item);

// An activity request of the session's player, read from its body: false when malformed.
bool onMessage(Store& store, const FeatureTables& tables, SessionLink& link, std::int32_t playerId,
               std::int32_t number, wire::Reader& body);
// The player logged in (or asked for the sign-in) today: the day counts for the sign-in.
void signIn(Store& store, const FeatureTables& tables, std::int32_t playerId);

}  // namespace activities
}  // namespace server
