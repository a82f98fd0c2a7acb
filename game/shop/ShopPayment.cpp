/*
 * Carries a purchase from order to pay screen: start notes what is bought and asks the server for
 * an order, and once that is accepted pay copies the order from GameGlobal into the SDK's
 * parameters.
 */
#include "shop/ShopPayment.h"

#include <cstdio>

#include "app/GameGlobal.h"
#include "eng/Log.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "platform/CUCGameSDK.h"

namespace {

constexpr int kWaitingZ = 100;
// Entries of the text table.
constexpr int kBuyFailed = 51;

}  // namespace

void ShopPayment::start(eng::Node* owner, int yuan, int purchase) {
  // Kept globally because LayerRecharge::afterVerify reads it later to tell a tier from the card.
  GameGlobal::getInstance()->pendingPurchase = purchase;
  SocketClient::getInstance()->Recharge(yuan);
  MenuKit::waitThen(owner, kWaitingZ, [] {
    // A refused order never reaches the pay screen.
    if (!SocketClient::getInstance()->isSuccess) {
      MenuKit::popUp(MenuKit::text(kBuyFailed));
      return;
    }
    pay();
  });
}

bool ShopPayment::pay() {
  GameGlobal* g = GameGlobal::getInstance();
  UCGameSDK::SDKParams params;
  params.put("callbackInfo", g->sdkOrder.callbackInfo);
  params.put("amount", g->sdkOrder.amount);
  params.put("cpOrderId", g->sdkOrder.cpOrderId);
  params.put("accountId", g->sdkAccountId);
  params.put("signType", "MD5");
  params.put("sign", g->sdkOrder.sign);
  return UCGameSDK::CUCGameSDK::pay(&params);
}

// The whole text must match: "68.00" equals the third tier and gives 3, while "68" gives 0.
int ShopPayment::tierOfAmount(const std::string& amount) {
  for (size_t i = 0; i < kTierYuan.size(); ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.00", kTierYuan[i]);
    if (amount == text) return static_cast<int>(i) + 1;
  }
  return 0;
}
