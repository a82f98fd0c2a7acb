// The chests' part of the SQL store that other parts of it call: the battle result adds to
// the chest counters inside its own transaction.
#pragma once

#include <cstdint>

#include "SqlConnection.h"

namespace server {

// Adds a finished battle of that outcome (1 win, 2 loss, 3 draw) to the player's chest
// counters, on a connection inside its open write transaction. False on a storage failure.
bool addChestProgress(SqlConnection* db, std::int32_t playerId, int outcome);

}  // namespace server
