// GameGlobal's way back to the loading scene, and the platform login values it starts from.
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "net/SocketClient.h"
#include "start/SceneLoading.h"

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
