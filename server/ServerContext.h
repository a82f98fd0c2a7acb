// What every session shares: the store, the tables (cards and tasks), the platform secret, the
// starter kit, the directory of logged-in accounts and the battles. Used from the server's one
// thread only.
#pragma once

#include <string>

#include "Achievements.h"
#include "BattleTimings.h"
#include "CardTable.h"
#include "RoomDirectory.h"
#include "SessionDirectory.h"
#include "Store.h"
#include "WordFilter.h"
#include "wire/Defaults.h"

namespace server {

struct ServerContext {
  Store& store;
  const CardTable& cards;
  const WordFilter& filter;
  std::string platformSecret;
  StarterKit starter;
  SessionDirectory directory{};
  // The six-letter word of the turn-end digest.
  std::string turnWord = wire::kDefaultTurnWord;
  BattleTimings timings{};
  RoomDirectory battles{};
  // The achievement and daily-task tables, with the clock their day is read from.
  Achievements achievements{};
};

}  // namespace server
