// The shop's payments through the platform: a recharge tier or the monthly card asks the
// server for a signed order, hands it to the SDK's pay screen and, once the player has left
// that screen the server is asked whether the order was paid (GameGlobal::RechargeVerfy); the
// shop shows the outcome (LayerRecharge::afterVerify).
#pragma once

#include <array>
#include <string>

#include "eng/Node.h"

class ShopPayment {
 public:
  // GameGlobal::pendingPurchase of a recharge tier and of the monthly card.
  static constexpr int kTier = 1;
  static constexpr int kMonthlyCard = 2;
  // The recharge tiers in yuan, for the recharge page's buttons 1 … 6.
  static constexpr std::array<int, 6> kTierYuan = {6, 30, 68, 128, 328, 648};

  // Starts a payment of `yuan` for `purchase`: the order is asked for with the waiting layer
  // on owner's scene, and an accepted order goes to the SDK's pay screen.
  static void start(eng::Node* owner, int yuan, int purchase);
  // The SDK's pay screen for the order in GameGlobal::sdkOrder; whether the SDK was there.
  static bool pay();
  // The tier 1 … 6 of an amount as the order carries it ("30.00"); 0 for any other text.
  static int tierOfAmount(const std::string& amount);
};
