/*
 * Takes a purchase from the signed order to its result on the shop page. start records what is
 * being bought and requests the order, and pay hands it to the SDK; afterVerify runs later and
 * uses pendingPurchase and sdkOrder in GameGlobal to tell which page to update. Pages are looked
 * up again at that point because no pointer is kept across the payment.
 */
#include "shop/ShopPayment.h"

#include <cstdio>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "platform/CUCGameSDK.h"
#include "shop/LayerChong.h"
#include "shop/LayerGiftbag.h"
#include "shop/LayerRecharge.h"

namespace {

constexpr int kWaitingZ = 100;
// Entries of the text table.
constexpr int kRecharged = 53;
constexpr int kBuyFailed = 51;

// Null when there is no scene, the shop is not on it, the page was not built yet, or the node with
// that tag is of another type.
template <class Page>
Page* openPage(int pageTag) {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  eng::Node* shop = scene ? scene->getChildByTag(LayerRecharge::kShopTag) : nullptr;
  return shop ? dynamic_cast<Page*>(shop->getChildByTag(pageTag)) : nullptr;
}

}  // namespace

void ShopPayment::start(eng::Node* owner, int yuan, int purchase) {
  // Must be recorded before the payment leaves this code, since afterVerify chooses its branch by
  // it.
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

// Compares the exact text with two decimals: "30.00" matches the second entry and gives 2, while
// "30" gives 0.
int ShopPayment::tierOfAmount(const std::string& amount) {
  for (size_t i = 0; i < kTierYuan.size(); ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.00", kTierYuan[i]);
    if (amount == text) return static_cast<int>(i) + 1;
  }
  return 0;
}

void ShopPayment::afterVerify() {
  GameGlobal* g = GameGlobal::getInstance();
  // Not paid (cancelled on the pay screen) or not confirmed: nothing changes on screen.
  if (g->rechargeState != 1) return;
  if (g->pendingPurchase == kTier) {
    const int tier = tierOfAmount(g->sdkOrder.amount);
    LayerChong* page = openPage<LayerChong>(LayerRecharge::kChongTag);
    // Tier 2 reads giftValues entry 7. Tier 0 would land on entry 5, which counts the special
    // offers, hence the tier > 0 test below.
    const size_t entry = static_cast<size_t>(5 + tier);
    if (page && tier > 0 && entry < g->giftValues.size() && g->giftValues[entry] == 0) {
      page->hideBadge(tier);
    }
    MenuKit::popUp(MenuKit::text(kRecharged));
    return;
  }
  if (g->pendingPurchase != kMonthlyCard) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return;
  // The card is paid for, but it still has to be requested as bag 1; the page changes only if the
  // server accepts that.
  SocketClient::getInstance()->GiftBag(1);
  // Waits on the scene and not on the gift page, which may not be open.
  MenuKit::waitThen(scene, kWaitingZ, [] {
    if (!SocketClient::getInstance()->isSuccess) {
      MenuKit::popUp(MenuKit::text(kBuyFailed));
      return;
    }
    if (LayerGiftbag* page = openPage<LayerGiftbag>(LayerRecharge::kGiftbagTag)) {
      page->cardActivated();
    }
  });
}
