// Treasure chests: the rules of the chest requests on the stored state, and the serving of
// those requests (10001 the state, 10003 claim, 10005 start the unlock, 10007 open an
// unlocked chest, 10009 open at once for diamonds). Every answer is the chest state; an opened
// chest's slate follows it as 2010 and the new balances as 2007, so the game's list of new
// slates holds exactly that slate when it shows what the chest gave.
#pragma once

#include <cstdint>
#include <span>

#include "CardTable.h"
#include "FeatureTables.h"
#include "SessionLink.h"
#include "Store.h"

namespace server {

// What an opened chest grants.
struct ChestGrant {
  std::int16_t slateId = 0;
  // Paid instead of the slate when the player owns it already.
  std::int32_t duplicateMofen = 0;
  std::int32_t gold = 0;
};

// A chest of kind 1..3 holds one slate drawn from the card table's slates of the kind's levels
// (any slate when the table has none of them) and the kind's gold.
ChestGrant drawChestGrant(const CardTable& cards, int kind);
// Seconds an unlock of that kind takes, scaled (at least one second; a shorter scale is for
// tests).
std::int64_t chestUnlockSeconds(int kind, double scale);

// The rules, on the stored state at `now` (seconds since the epoch). A refusal names why.
// A chest of `kind` into the first free slot, when its counter allows; the counter empties.
ChestDecision claimChest(const ChestState& state, int kind);
// Starts the unlock of the chest in slot 1..3, when no chest is unlocking or unlocked and not
// yet opened.
ChestDecision startUnlock(const ChestState& state, int slot, std::int64_t now,
                          std::int64_t unlockSeconds);
// Opens the chest in slot 1..3 whose unlock has ended.
ChestDecision openUnlocked(const ChestState& state, int slot, std::int64_t now,
                           const ChestGrant& grant);
// Opens the chest in slot 1..3 whose unlock was started, for the diamonds the time left costs
// (computed here, whatever the player offered; an offer below it is refused).
ChestDecision openAtOnce(const ChestState& state, int slot, std::int32_t offeredCost,
                         std::int64_t now, const ChestGrant& grant);

// Serves one of the chest requests of the logged-in player (packet: the number, the player id
// and the body). False when the packet does not read as its request.
bool serveChests(Store& store, const FeatureTables& tables, SessionLink& link,
                 std::int32_t playerId, std::int32_t number, std::span<const std::uint8_t> packet);

}  // namespace server
