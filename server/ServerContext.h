// What every session shares: the store, the tables (cards and tasks), the platform secret, the
// starter kit, the directory of logged-in accounts, the battles and the friends. Used from the
// server's one thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Achievements.h"
#include "BattleTimings.h"
#include "CardTable.h"
#include "Friends.h"
#include "GiftBags.h"
#include "Payments.h"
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
  // Chest unlocks take their economy time multiplied by this (shorter for tests).
  double chestSecondsScale = 1;
  RoomDirectory battles{};
  // Recharge orders, signed with the payment key.
  Payments payments{wire::kDefaultPaymentKey};
  // Called after every draw or mofen chest that was paid: the player, the 7001 kind and the
  // number of slates it gave (achievements count draws here).
  std::function<void(std::int32_t playerId, std::int16_t kind, int slates)> afterDraw{};
  Friends friends{};
  // The achievement and daily-task tables, with the clock their day is read from.
  Achievements achievements{};
  // Gift bags and the monthly card, with the clock their days are read from.
  GiftBags giftBags{};
};

}  // namespace server
