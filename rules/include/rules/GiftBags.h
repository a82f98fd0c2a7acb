// The shop's gift bags: the monthly card, bought through the payment platform, and the five
// packs paid with diamonds, with what each holds. The shop checks a pack's price before it
// asks; the server charges it and hands the contents over; both read them here.
#pragma once

#include <array>
#include <cstdint>

namespace rules {

// Gift bag 1: the monthly card. It costs a 30-yuan payment, runs kMonthlyCardDays days from
// its activation and pays kMonthlyCardDailyDiamonds once every local calendar day it runs.
inline constexpr int kMonthlyCardId = 1;
inline constexpr int kMonthlyCardYuan = 30;
inline constexpr int kMonthlyCardDays = 30;
inline constexpr std::int64_t kMonthlyCardDailyDiamonds = 100;

// The three special offers (packs 4, 5 and 6) sell out together once this many were bought.
inline constexpr int kSpecialOfferLimit = 5;

struct GiftPack {
  int id = 0;
  std::int64_t diamonds = 0;  // the price
  std::int64_t gold = 0;
  std::int64_t mofen = 0;
  std::int64_t ranTickets = 0;  // random draw tickets
  std::int64_t yinTickets = 0;  // silver draw tickets
  std::int64_t jinTickets = 0;  // gold draw tickets
  // Slate ids of the card table, 0 for none; one the player owns already turns into its mofen.
  std::array<std::int16_t, 3> slates{};
  // Packs 2 and 3 sell once each; the special offers share kSpecialOfferLimit.
  bool specialOffer = false;
  // The ledger reason of the payment and of everything the pack gives.
  const char* reason = "";
};

inline constexpr std::array<GiftPack, 5> kGiftPacks = {{
    {2, 149, 2000, 0, 3, 0, 0, {}, false, "gift pack 2"},
    {3, 199, 3000, 50, 0, 2, 0, {}, false, "gift pack 3"},
    {4, 499, 5000, 100, 0, 3, 2, {}, true, "special offer 4"},
    {5, 1999, 10000, 300, 0, 0, 5, {10, 39}, true, "special offer 5"},
    {6, 3999, 20000, 800, 0, 0, 10, {11, 20, 46}, true, "special offer 6"},
}};

// The pack of that id (2 … 6); null for any other id, the monthly card's included.
const GiftPack* giftPack(int id);

}  // namespace rules
