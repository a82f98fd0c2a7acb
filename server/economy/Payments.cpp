/*
 * Carries a recharge from a signed order to a paid one and then to credited diamonds. The three
 * steps share nothing in memory but the payment key; what links them is the order row in the store
 * each caller passes in, found by its order id. An order is stored before its signature is handed
 * out, a verified notification marks it paid, and only a later confirmation asks the store to
 * credit it.
 */
#include "Payments.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"

namespace server {
namespace {

namespace in = wire::msg::in;

// "K" and 32 random hexadecimal digits: unguessable, so nobody reports another's order.
std::optional<std::string> newOrderId() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  std::string id = "K";
  for (unsigned char b : bytes) {
    // Two digits and the terminating zero: byte 10 becomes "0a", so 16 bytes always give an id of
    // 33 characters.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    id += hex;
  }
  return id;
}

// Whole yuan with two decimals, as the signature covers the text and not the number: 6 gives
// "6.00".
std::string amountText(std::int32_t yuan) {
  char text[24];
  std::snprintf(text, sizeof text, "%d.00", yuan);
  return text;
}

// Clamps a 64-bit balance into what the packet can hold instead of letting it wrap: 3000000000 is
// sent as 2147483647, a negative one as 0.
std::int32_t asInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 2147483647));
}

}  // namespace

wire::PayFields Payments::orderFields(const RechargeOrder& order) {
  return {{"accountId", order.accountId},
          {"amount", amountText(order.yuan)},
          {"callbackInfo", order.callbackInfo},
          {"cpOrderId", order.orderId}};
}

in::Recharge Payments::openOrder(OrderStore& store, std::int32_t playerId,
                                 std::string_view accountName,
                                 const wire::msg::out::Recharge& request) const {
  const economy::RechargeTier* tier = economy::rechargeTier(request.amount);
  if (!tier) {
    logLine("player %d: recharge refused: no tier of amount \"%s\"", playerId,
            request.amount.size() <= 16 ? request.amount.c_str() : "(too long)");
    return {.code = code::kOrderUnknownTier};
  }
  // The account id the platform pays from is the one the player logged in with.
  if (request.accountId != accountName) {
    logLine("player %d: recharge refused: the order names another account", playerId);
    return {.code = code::kOrderWrongAccount};
  }
  std::optional<std::string> id = newOrderId();
  RechargeOrder order;
  // The empty id is only a placeholder: the check of id below comes before the store call, so an
  // order without an id is never stored.
  order.orderId = id.value_or("");
  order.playerId = playerId;
  // The price comes from the matched tier, and the signed amount is written from it, not copied
  // from the request's text.
  order.yuan = tier->yuan;
  order.accountId = request.accountId;
  order.callbackInfo = "player=" + std::to_string(playerId);
  if (!id || !store.openOrder(order)) {
    logLine("player %d: recharge order not stored", playerId);
    return {.code = code::kOrderStoreFailed};
  }
  logLine("player %d: order %s opened for %d yuan", playerId, order.orderId.c_str(), order.yuan);
  return {.code = code::kOrderOk,
          .callbackInfo = order.callbackInfo,
          .orderId = order.orderId,
          .sign = wire::paySign(orderFields(order), key_)};
}

in::RechargeFinish Payments::confirm(OrderStore& store, std::int32_t playerId,
                                     const wire::msg::out::RechargeFinish& request) const {
  // The store gets the function that turns an order into diamonds, so finding, checking and
  // crediting stay one call here.
  std::optional<OrderCredit> credit =
      store.creditOrder(playerId, request.orderId, economy::rechargeDiamonds);
  if (!credit) {
    // Unknown, another player's, or the store failed: one answer, so nobody learns which.
    logLine("player %d: recharge confirmation refused", playerId);
    return {.code = code::kConfirmUnknownOrder};
  }
  if (credit->creditedNow) {
    logLine("player %d: order %s credited %lld diamonds", playerId, request.orderId.c_str(),
            static_cast<long long>(credit->diamonds));
  }
  // State 1 only for the answer that credited: an unpaid order, or one credited before,
  // shows no credit again.
  return {.code = code::kConfirmOk,
          .diamonds = asInt(credit->balance),
          .rechargeState = static_cast<std::int16_t>(credit->creditedNow ? 1 : 0)};
}

NotifyResult Payments::notify(OrderStore& store, const PayNotification& notification) const {
  const wire::PayFields& f = notification.fields;
  for (const char* name : wire::kPayNotifyFields) {
    if (!f.contains(name)) return NotifyResult::kRefused;
  }
  // Every listed name is present by now, so an equal count means no extra field came along. Both
  // an extra field and a wrong signature answer kBadSignature, while a missing field was kRefused
  // above.
  if (f.size() != std::size(wire::kPayNotifyFields) ||
      !wire::payVerify(f, key_, notification.sign)) {
    logLine("payment notification refused: bad signature");
    return NotifyResult::kBadSignature;
  }
  const std::string& orderId = f.at("cpOrderId");
  // Read only after the signature holds; any other status returns before the store is touched.
  if (f.at("orderStatus") != wire::kPayPaidStatus) {
    logLine("payment notification: order %s not paid (status %s)", orderId.c_str(),
            f.at("orderStatus").c_str());
    return NotifyResult::kNotPaid;
  }
  const economy::RechargeTier* tier = economy::rechargeTier(f.at("amount"));
  if (!tier) {
    logLine("payment notification refused: order %s with an amount of no tier", orderId.c_str());
    return NotifyResult::kRefused;
  }
  // "cpOrderId" is the id made here, "orderId" a separate field of the notification. Tier price
  // and account go along so the store can answer kMismatch.
  switch (store.markOrderPaid(orderId, tier->yuan, f.at("accountId"), f.at("orderId"))) {
    case OrderPaidResult::kPaid:
      logLine("payment notification: order %s paid", orderId.c_str());
      return NotifyResult::kPaid;
    case OrderPaidResult::kAlreadyPaid:
      return NotifyResult::kAlreadyPaid;
    case OrderPaidResult::kUnknownOrder:
    case OrderPaidResult::kMismatch:
      logLine("payment notification refused: order %s unknown or not as opened", orderId.c_str());
      return NotifyResult::kRefused;
    case OrderPaidResult::kFailed:
      // Leaves the switch for the shared failure answer below, kept apart from kRefused so the
      // caller can tell a storage failure from a bad order.
      break;
  }
  logLine("payment notification: order %s not stored", orderId.c_str());
  return NotifyResult::kFailed;
}

}  // namespace server
