// GameGlobal's operations on screens: the floating text, the way back to the loading scene,
// the platform login values and the payment confirmation.
#include <gtest/gtest.h>

#include <string>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "ReceivedPacket.h"
#include "eng/Label.h"
#include "eng/SceneQuery.h"
#include "start/SceneLoading.h"
#include "ui/LayerLoad.h"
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
  static eng::Node* findType(eng::Node* root, const std::string& type) {
    return eng::query::findFirst(root,
                                 [&](const eng::Node* n) { return n->getTypeName() == type; });
  }
};

TEST_F(GameGlobalScreensTest, PopUpTextRisesThreeHundredPointsInASecondThenGoes) {
  eng::Scene* scene = runPlainScene();
  global()->PopUpText(50, eng::Vec2(540, 960), eng::Color3B(255, 0, 0), "名字太长");
  auto* label = dynamic_cast<eng::Label*>(eng::query::byText(scene, "名字太长"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getParent(), scene);
  EXPECT_EQ(label->getLocalZOrder(), 90);
  EXPECT_EQ(label->getFontSize(), 50);
  EXPECT_EQ(label->getColor(), eng::Color3B(255, 0, 0));
  EXPECT_TRUE(label->getFontFile().ends_with("fonts/TYCYJ.ttf"));
  EXPECT_EQ(label->getPosition(), eng::Vec2(540, 960));

  steps(30);
  EXPECT_NEAR(label->getPositionY(), 1110, 0.5);
  EXPECT_EQ(label->getPositionX(), 540);
  steps(29);
  ASSERT_NE(eng::query::byText(scene, "名字太长"), nullptr);
  EXPECT_NEAR(label->getPositionY(), 1255, 0.5);
  steps(2);
  EXPECT_EQ(eng::query::byText(scene, "名字太长"), nullptr);
}

TEST_F(GameGlobalScreensTest, PopUpTextWithoutAScreenIsDropped) {
  global()->PopUpText(50, eng::Vec2(540, 960), eng::Color3B::WHITE, "Reconnecting.....");
  EXPECT_TRUE(logHas("no scene"));
}

TEST_F(GameGlobalScreensTest, ReturnToLoadingClearsTheAccountAndKeepsTheConnection) {
  LoopbackPeer peer;
  connectTo(peer);
  const int socket = client()->sock;
  runPlainScene();
  GameGlobal* g = global();
  g->selfUser->setUserID(25);
  g->selfUser->setUserName("bob");
  g->selfUser->setGold(300);
  g->sdkSid = "bob.mac";
  g->sdkAccountId = "acc-25";
  client()->hasResponse = true;
  // A pop-up over the game goes as well.
  g->ShowReconnectButton();
  step();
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
  global()->EnterGame(nullptr, nullptr);
  EXPECT_EQ(global()->sdkSid, "");
  EXPECT_EQ(global()->sdkAccountId, "");
}

TEST_F(GameGlobalScreensTest, RechargeVerfyAsksForTheOrderAndHandsTheAnswerToTheShop) {
  LoopbackPeer peer;
  connectTo(peer);
  eng::Scene* scene = runPlainScene();
  GameGlobal* g = global();
  g->selfUser->setUserID(25);
  g->sdkOrder.cpOrderId = "order-77";
  int shopCalls = 0;
  ScreenFactories::rechargeVerified() = [&] { ++shopCalls; };

  g->RechargeVerfy();
  auto request = peer.readPacket();
  ASSERT_TRUE(request);
  EXPECT_EQ(LoopbackPeer::intAt(*request, 4), 14005);
  EXPECT_EQ(LoopbackPeer::intAt(*request, 8), 25);
  EXPECT_EQ(LoopbackPeer::shortAt(*request, 12), 8);
  EXPECT_EQ(std::string(request->begin() + 14, request->end()), "order-77");

  eng::Node* waiting = findType(scene, "LayerLoad");
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->getParent(), scene);
  EXPECT_EQ(waiting->getLocalZOrder(), 100);
  steps(5);
  EXPECT_EQ(shopCalls, 0);

  // The answer's handler raises the flag.
  received::answerLastRequest();
  step();
  EXPECT_EQ(findType(scene, "LayerLoad"), nullptr);
  EXPECT_EQ(shopCalls, 1);
}

TEST_F(GameGlobalScreensTest, RechargeVerfyWithoutAShopStillReleasesTheScreen) {
  eng::Scene* scene = runPlainScene();
  global()->RechargeVerfy();  // no connection: nothing goes out
  ASSERT_NE(findType(scene, "LayerLoad"), nullptr);
  received::answerLastRequest();
  step();
  EXPECT_EQ(findType(scene, "LayerLoad"), nullptr);
  EXPECT_TRUE(logHas("shop"));
}

}  // namespace
