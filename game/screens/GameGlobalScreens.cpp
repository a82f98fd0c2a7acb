// GameGlobal's shared operations on screens: floating texts, the reconnect pop-up, the way
// back to the loading scene, the platform login values and the payment confirmation.
#include <utility>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "net/SocketClient.h"
#include "screens/LayerLoad.h"
#include "screens/LayerPop.h"
#include "screens/SceneLoading.h"
#include "screens/SceneMenu.h"
#include "screens/ScreenFactories.h"

namespace {

// Floating texts stay above the screens and below the waiting layers.
constexpr int kPopUpTextZ = 90;
constexpr float kRise = 300;
constexpr float kRiseSeconds = 1.0f;
constexpr int kWaitingZ = 100;
// Shown on the menu when the server no longer has the battle the player was in.
constexpr const char* kBattleEndedText = "对战已结束";
constexpr int kBattleEndedFontSize = 50;

}  // namespace

void GameGlobal::PopUpText(int fontSize, eng::Vec2 position, eng::Color3B color, std::string text) {
  popUpTextOn(eng::Director::getInstance()->getRunningScene(), fontSize, position, color,
              std::move(text));
}

void GameGlobal::popUpTextOn(eng::Scene* scene, int fontSize, eng::Vec2 position,
                             eng::Color3B color, std::string text) {
  if (!scene) {
    eng::log("PopUpText: no scene to show \"%s\" on", text.c_str());
    return;
  }
  eng::Label* label =
      eng::Label::createWithTTF(std::move(text), game::kFontTTF, static_cast<float>(fontSize));
  if (!label) return;
  label->setColor(color);
  label->setPosition(position);
  scene->addChild(label, kPopUpTextZ);
  label->runAction(eng::Sequence::create(eng::MoveBy::create(kRiseSeconds, eng::Vec2(0, kRise)),
                                         eng::RemoveSelf::create(), nullptr));
}

void GameGlobal::ShowReconnectButton() {
  // One pop-up at a time: a lost connection and the failed send that follows it both ask.
  if (LayerPop::current()) return;
  if (LayerPop* pop = LayerPop::createPop()) eng::Director::getInstance()->pushScene(pop);
}

void GameGlobal::LeaveEndedBattle() {
  // Outside the battle scene there is nothing to leave.
  if (inBattle != 1) return;
  eng::Director* director = eng::Director::getInstance();
  SceneMenu* menu = SceneMenu::createMenu();
  if (!menu) return;
  eng::log("the server no longer has this battle; back to the menu");
  for (size_t i = 1; i < director->getSceneStackSize(); ++i) director->popScene();
  director->replaceScene(menu);
  popUpTextOn(menu, kBattleEndedFontSize, {game::kCentreX, game::kCentreY}, eng::Color3B::WHITE,
              kBattleEndedText);
}

void GameGlobal::ReturnToLoading() {
  eng::Director* director = eng::Director::getInstance();
  // Whatever is stacked over the running scene (a pop-up) goes too.
  for (size_t i = 1; i < director->getSceneStackSize(); ++i) director->popScene();
  director->replaceScene(SceneLoading::createLoading());
  SocketClient::getInstance()->hasResponse = false;
  selfUser->setUserID(0);
  selfUser->setUserName("");
  sdkSid.clear();
  sdkAccountId.clear();
}

void GameGlobal::EnterGame(const char* sid, const char* accountId) {
  sdkSid = sid ? sid : "";
  sdkAccountId = accountId ? accountId : "";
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
