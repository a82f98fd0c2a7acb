// The answers of the gift bags and the monthly card: the shop's state (15002), a bag bought
// (15004, with the pack's slates for the card display) and the card's diamonds (15006).
#include <ctime>

#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "net/SocketClient.h"
#include "rules/GiftBags.h"
#include "wire/messages/Shop.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(long y, long m, long d) {
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The local calendar day of a time, counted in days.
long localDayNumber(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return daysFromCivil(local.tm_year + 1900L, local.tm_mon + 1L, local.tm_mday);
}

void GiftBag(const std::optional<wire::msg::in::GiftBag>& state) {
  if (state) {
    std::vector<int>& values = GameGlobal::getInstance()->giftValues;
    values.clear();
    values.push_back(state->monthlyCard);
    // Calendar days from today to the card's last day: a card ending tomorrow has one left.
    values.push_back(state->monthlyCard != 0
                         ? static_cast<int>(localDayNumber(state->monthlyCardEnd) -
                                            localDayNumber(eng::Clock::now()))
                         : 0);
    for (std::int16_t gift : state->gifts) values.push_back(gift);
    for (std::int16_t tier : state->rechargeTiers) values.push_back(tier);
  }
  SocketClient::getInstance()->hasResponse = true;
}

void BuyGiftBag(const std::optional<wire::msg::in::BuyGiftBag>& answer) {
  GameGlobal* g = GameGlobal::getInstance();
  if (answer) {
    // The pack's slates, for the card display; the server added them to the collection.
    if (const rules::GiftPack* pack = rules::giftPack(g->giftBagAsked)) {
      g->newSlates.clear();
      for (std::int16_t slate : pack->slates) {
        if (slate != 0) g->receiveSlate(slate);
      }
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

void MonthlyVIP(const std::optional<wire::msg::in::MonthlyVIP>&) {
  SocketClient::getInstance()->hasResponse = true;
}

}  // namespace

void addGiftBagHandlers(MessageTable& table) {
  table.answer<wire::msg::in::GiftBag>(GiftBag);
  table.answer<wire::msg::in::BuyGiftBag>(BuyGiftBag);
  table.answer<wire::msg::in::MonthlyVIP>(MonthlyVIP);
}
