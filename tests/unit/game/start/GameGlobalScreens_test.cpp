// GameGlobal's way back to the loading scene and the platform login values.
#include <gtest/gtest.h>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "start/SceneLoading.h"
#include "ui/LayerPop.h"

namespace {

using testsupport::LoopbackPeer;

class GameGlobalScreensTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
};

TEST_F(GameGlobalScreensTest, ReturnToLoadingClearsTheAccountAndKeepsTheConnection) {
  LoopbackPeer peer;
  connectTo(peer);
  // The socket number is kept for the end of the test. isConnected() alone would also hold after a
  // quiet reconnect, while an equal number and no new connection at the peer rule that out.
  const int socket = client()->sock;
  runPlainScene();
  GameGlobal* g = global();
  g->selfUser->setUserID(25);
  g->selfUser->setUserName("bob");
  g->selfUser->setGold(300);
  g->sdkSid = "bob.mac";
  g->sdkAccountId = "acc-25";
  // Raised by hand, so that the false expected below has to come from the return itself.
  client()->hasResponse = true;
  // A pop-up over the game goes as well.
  g->ShowReconnectButton();
  step();
  // The pop-up is a second scene on the stack, so going from 2 here to 1 below shows that the game
  // scene under it goes too.
  ASSERT_EQ(director()->getSceneStackSize(), 2u);

  g->ReturnToLoading();
  step();
  EXPECT_EQ(director()->getRunningScene()->getTypeName(), "SceneLoading");
  EXPECT_EQ(director()->getSceneStackSize(), 1u);
  EXPECT_EQ(LayerPop::current(), nullptr);
  EXPECT_EQ(g->selfUser->getUserID(), 0);
  EXPECT_EQ(g->selfUser->getUserName(), "");
  EXPECT_EQ(g->selfUser->getGold(), 300);  // only the account values go
  EXPECT_EQ(g->sdkSid, "");
  EXPECT_EQ(g->sdkAccountId, "");
  EXPECT_FALSE(client()->hasResponse);
  // The tables are read again on entering.
  EXPECT_FALSE(g->allSlates.empty());
  EXPECT_FALSE(g->texts.empty());

  EXPECT_EQ(client()->sock, socket);
  EXPECT_TRUE(client()->isConnected());
  EXPECT_FALSE(peer.accept(0.2));
}

TEST_F(GameGlobalScreensTest, EnterGameStoresThePlatformValues) {
  global()->EnterGame("carol", "token-9");
  EXPECT_EQ(global()->sdkSid, "carol");
  EXPECT_EQ(global()->sdkAccountId, "token-9");
  // Null pointers are accepted and stored as empty strings. Coming after real values, the call
  // also shows that it overwrites what was there.
  global()->EnterGame(nullptr, nullptr);
  EXPECT_EQ(global()->sdkSid, "");
  EXPECT_EQ(global()->sdkAccountId, "");
}

}  // namespace
