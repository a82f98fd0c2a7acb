// Gift bags and the monthly card on the server: the state the shop opens with (15002), buying
// a pack with diamonds or activating the monthly card with a credited 30-yuan payment (15003),
// and the card's diamonds of the day (15005). Days are local calendar days of the clock, which
// tests may move.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "CardTable.h"
#include "EconomyStore.h"
#include "wire/messages/Shop.h"

namespace server {

class GiftBags {
 public:
  // Seconds since the epoch.
  using Clock = std::function<std::int64_t()>;
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // 15002 for the player; code kGiftStateStoreFailed (fields zero) when the store cannot say.
  wire::msg::in::GiftBag state(EconomyStore& store, std::int32_t playerId) const;
  // 15003 of gift bag `id`: the code of the answer (server/ResultCodes.h), 0 when bought. A
  // pack's slate the player owns already turns into the mofen of its level in `cards`.
  std::int16_t buy(EconomyStore& store, const CardTable& cards, std::int32_t playerId,
                   std::int16_t id) const;
  // 15005: the code of the answer, 0 when the diamonds were paid.
  std::int16_t claimDiamonds(EconomyStore& store, std::int32_t playerId) const;

 private:
  std::int16_t activateCard(EconomyStore& store, std::int32_t playerId) const;

  Clock clock_ = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
};

}  // namespace server
