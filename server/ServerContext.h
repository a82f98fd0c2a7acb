// What every session shares: the store, the tables, the platform secret, the starter kit,
// the directory of logged-in accounts, the battles and the friends. Used from the server's one
// thread only.
#pragma once

#include <string>

#include "BattleTimings.h"
#include "CardTable.h"
#include "Friends.h"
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
  Friends friends{};
};

}  // namespace server
