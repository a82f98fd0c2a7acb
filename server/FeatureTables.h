// What the features read besides the store: the card and task tables, the word filter, the
// platform secret, the starter kit, the rules' settings. Filled before the server serves and
// never changed after, so the store workers read it beside the event thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Achievements.h"
#include "BattleTimings.h"
#include "CardTable.h"
#include "GiftBags.h"
#include "Payments.h"
#include "Store.h"
#include "WordFilter.h"
#include "wire/Defaults.h"

namespace server {

struct FeatureTables {
  const CardTable& cards;
  const WordFilter& filter;
  std::string platformSecret;
  StarterKit starter;
  // The six-letter word of the turn-end digest.
  std::string turnWord = wire::kDefaultTurnWord;
  BattleTimings timings{};
  // Chest unlocks take their economy time multiplied by this (shorter for tests).
  double chestSecondsScale = 1;
  // Recharge orders, signed with the payment key.
  Payments payments{wire::kDefaultPaymentKey};
  // Called on the thread of the store work after every draw or mofen chest that was paid, with
  // that work's store: the player, the 7001 kind and the number of slates it gave
  // (achievements count draws here).
  std::function<void(Store& store, std::int32_t playerId, std::int16_t kind, int slates)>
      afterDraw{};
  // The achievement and daily-task tables, with the clock their day is read from.
  Achievements achievements{};
  // Gift bags and the monthly card, with the clock their days are read from.
  GiftBags giftBags{};
};

}  // namespace server
