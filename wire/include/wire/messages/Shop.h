// The messages of the shop: activities (13001 … 13004), recharges and gift codes
// (14001 … 14008), gift bags and the monthly card (15001 … 15006).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wire/Message.h"

namespace wire::msg {

namespace out {

// 13001: the values of one activity.
//   short activity kind 1..5
struct GetActivity {
  static constexpr std::int32_t kNumber = kGetActivity;
  static constexpr bool kRequest = true;
  std::int16_t kind = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetActivity&, const GetActivity&) = default;
};

// 13003: claim one item of an activity.
//   short activity kind, short item
struct GetSingleActivity {
  static constexpr std::int32_t kNumber = kGetSingleActivity;
  static constexpr bool kRequest = true;
  std::int16_t kind = 0;
  std::int16_t item = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetSingleActivity&, const GetSingleActivity&) = default;
};

// 14001: open a recharge order.
//   string amount in yuan with two decimals ("6.00"), string account id (from the login)
struct Recharge {
  static constexpr std::int32_t kNumber = kRecharge;
  static constexpr bool kRequest = true;
  std::string amount{};
  std::string accountId{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const Recharge&, const Recharge&) = default;
};

// 14005: the platform says the order was paid.
//   string order id (the one 14002 gave)
struct RechargeFinish {
  static constexpr std::int32_t kNumber = kRechargeFinish;
  static constexpr bool kRequest = true;
  std::string orderId{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const RechargeFinish&, const RechargeFinish&) = default;
};

// 14007: redeem a gift code.
//   string gift code as typed
struct CDKEY {
  static constexpr std::int32_t kNumber = kCDKEY;
  static constexpr bool kRequest = true;
  std::string giftCode{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const CDKEY&, const CDKEY&) = default;
};

// 15001: the gift-bag state. No fields.
using GiftBag = EmptyRequest<kGiftBag>;

// 15003: buy a gift bag (sent by the game's GiftBag(id), not by GiftBag()).
//   short gift bag id
struct BuyGiftBag {
  static constexpr std::int32_t kNumber = kBuyGiftBag;
  static constexpr bool kRequest = true;
  std::int16_t giftBagId = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BuyGiftBag&, const BuyGiftBag&) = default;
};

// 15005: claim today's diamonds of the monthly card. No fields.
using MothlyVIP = EmptyRequest<kMothlyVIP>;

}  // namespace out

namespace in {

// 13002: the values of one activity.
//   short code; for 0: short kind, then valueCount(kind) shorts (1, 9, 6, 8, 8 for kinds 1..5,
//   none for any other kind)
struct GetActivity {
  static constexpr std::int32_t kNumber = kGetActivity;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int16_t kind = 0;
  // Exactly valueCount(kind) of them; another number fails the writer.
  std::vector<std::int16_t> values{};

  static std::size_t valueCount(std::int16_t kind);
  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetActivity&, const GetActivity&) = default;
};

// 13004: the answer to claiming an activity item.
using GetSingleActivity = StatusAnswer<kGetSingleActivity>;

// 14002: the order opened, for the platform's payment.
//   short code; for 0: string callback info, string order id, string sign
struct Recharge {
  static constexpr std::int32_t kNumber = kRecharge;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::string callbackInfo{};
  std::string orderId{};
  std::string sign{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const Recharge&, const Recharge&) = default;
};

// 14006: the paid order was credited.
//   short code; for 0: int diamonds (the new balance), short recharge state
struct RechargeFinish {
  static constexpr std::int32_t kNumber = kRechargeFinish;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t diamonds = 0;
  std::int16_t rechargeState = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const RechargeFinish&, const RechargeFinish&) = default;
};

// 14008: the answer to a gift code.
using CDKEY = StatusAnswer<kCDKEY>;

// 15002: the gift-bag state. The fields follow whatever the code.
//   short code, short monthly card (1: held), int monthly card end (seconds since 1970),
//   4 x short gifts (0: today's monthly-card diamonds claimed, 1 … 3: the three gift bags'
//   states), 6 x short recharge tiers (one flag per tier 6, 30, 68, 128, 328, 648)
struct GiftBag {
  static constexpr std::int32_t kNumber = kGiftBag;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int16_t monthlyCard = 0;
  std::int32_t monthlyCardEnd = 0;
  std::array<std::int16_t, 4> gifts{};
  std::array<std::int16_t, 6> rechargeTiers{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GiftBag&, const GiftBag&) = default;
};

// 15004: the answer to buying a gift bag.
using BuyGiftBag = StatusAnswer<kBuyGiftBag>;
// 15006: the answer to claiming the monthly card's diamonds.
using MonthlyVIP = StatusAnswer<kMonthlyVIP>;

}  // namespace in

}  // namespace wire::msg
