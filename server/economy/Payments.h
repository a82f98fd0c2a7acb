// Recharges through the payment platform, as the game server sees them: opening a signed
// order for a known tier (14001 → 14002), taking the platform's signed notification that an
// order was paid, and crediting a paid order once when the game asks (14005 → 14006).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "OrderStore.h"
#include "wire/PaySign.h"
#include "wire/messages/Shop.h"

namespace server {

// What the platform reports about one payment: the fields it signs (wire::kPayNotifyFields),
// and its signature.
struct PayNotification {
  wire::PayFields fields;
  std::string sign;
};

enum class NotifyResult { kPaid, kAlreadyPaid, kNotPaid, kBadSignature, kRefused, kFailed };

class Payments {
 public:
  explicit Payments(std::string paymentKey) : key_(std::move(paymentKey)) {}

  // 14001 from playerId, whose account name is accountName.
  wire::msg::in::Recharge openOrder(OrderStore& store, std::int32_t playerId,
                                    std::string_view accountName,
                                    const wire::msg::out::Recharge& request) const;
  // 14005 from playerId.
  wire::msg::in::RechargeFinish confirm(OrderStore& store, std::int32_t playerId,
                                        const wire::msg::out::RechargeFinish& request) const;
  // The platform's notification: the signature first, then the order, its amount and account.
  NotifyResult notify(OrderStore& store, const PayNotification& notification) const;

  // The fields of an order as the platform is given them and signs them back.
  static wire::PayFields orderFields(const RechargeOrder& order);

 private:
  std::string key_;
};

}  // namespace server
