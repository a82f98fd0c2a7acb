// GameGlobal's ways out of the running scene: back to the loading scene, and out of a battle
// the server no longer has; and the platform login values the login starts from.
#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "menus/SceneMenu.h"
#include "net/SocketClient.h"
#include "start/SceneLoading.h"
#include "ui/FloatingText.h"

namespace {

// Shown on the menu when the server no longer has the battle the player was in.
constexpr const char* kBattleEndedText = "对战已结束";
constexpr int kBattleEndedFontSize = 50;

}  // namespace

void GameGlobal::LeaveEndedBattle() {
  // Outside the battle scene there is nothing to leave.
  if (inBattle != 1) return;
  eng::Director* director = eng::Director::getInstance();
  SceneMenu* menu = SceneMenu::createMenu();
  if (!menu) return;
  eng::log("the server no longer has this battle; back to the menu");
  for (size_t i = 1; i < director->getSceneStackSize(); ++i) director->popScene();
  director->replaceScene(menu);
  FloatingText::showOn(menu, kBattleEndedFontSize, {game::kCentreX, game::kCentreY},
                       eng::Color3B::WHITE, kBattleEndedText);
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
