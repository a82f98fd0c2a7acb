// The store's recharge orders and gift codes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace server {

class OrderStore {
 public:
  virtual ~OrderStore() = default;

  // --- Recharge orders ---------------------------------------------------------------------
  // Stores a new open order (its createdAt is set); false when the id is taken or on failure.
  virtual bool openOrder(RechargeOrder& order) = 0;
  virtual std::optional<RechargeOrder> findOrder(std::string_view orderId) = 0;
  // The platform reports the order paid: only an open order whose amount and account match
  // moves to paid; the same report again is kAlreadyPaid and changes nothing.
  virtual OrderPaidResult markOrderPaid(std::string_view orderId, std::int32_t yuan,
                                        std::string_view accountId,
                                        std::string_view platformOrderId) = 0;
  // Confirms playerId's order in one transaction: a paid order is credited once with the
  // diamonds diamondsFor(yuan, firstOfTier) gives (firstOfTier: no order of that amount was
  // credited to the player before), with a ledger row; an open or already credited order
  // credits nothing. Nothing when the order is unknown or not the player's, or on failure.
  virtual std::optional<OrderCredit> creditOrder(
      std::int32_t playerId, std::string_view orderId,
      const std::function<std::int64_t(std::int32_t yuan, bool firstOfTier)>& diamondsFor) = 0;
  virtual AddCodeResult addGiftCode(const GiftCode& code) = 0;
  // Redeems a code for the player in one transaction, at `now` (seconds since the epoch): once
  // per account, within its uses and before its expiry; the rewards go out as a mail of that
  // title and text.
  virtual Redemption redeemGiftCode(std::int32_t playerId, std::string_view code, std::int64_t now,
                                    const NewMail& mail) = 0;
};

}  // namespace server
