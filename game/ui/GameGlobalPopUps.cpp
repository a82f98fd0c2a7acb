// GameGlobal's pop-ups over every screen: floating texts, the reconnect pop-up and the wait for
// the payment confirmation.
#include <utility>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "net/SocketClient.h"
#include "ui/FloatingText.h"
#include "ui/LayerLoad.h"
#include "ui/LayerPop.h"
#include "ui/ScreenFactories.h"

namespace {

constexpr int kWaitingZ = 100;

}  // namespace

void GameGlobal::PopUpText(int fontSize, eng::Vec2 position, eng::Color3B color, std::string text) {
  FloatingText::show(fontSize, position, color, std::move(text));
}

void GameGlobal::ShowReconnectButton() {
  // One pop-up at a time: a lost connection and the failed send that follows it both ask.
  if (LayerPop::current()) return;
  if (LayerPop* pop = LayerPop::createPop()) eng::Director::getInstance()->pushScene(pop);
}

void GameGlobal::RechargeVerfy() {
  // A refused confirmation stores nothing: cleared first, it can never show an earlier credit.
  rechargeState = 0;
  SocketClient::getInstance()->RechargeFinish();
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) {
    eng::log("RechargeVerfy: no scene to wait on");
    return;
  }
  LayerLoad* waiting = LayerLoad::createLoad(LayerLoad::kWaiting);
  if (!waiting) return;
  waiting->onResponse = [] {
    const std::function<void()>& shop = ScreenFactories::rechargeVerified();
    if (shop) {
      shop();
    } else {
      eng::log("the shop is not part of this build; the recharge answer is only stored");
    }
  };
  scene->addChild(waiting, kWaitingZ);
}
