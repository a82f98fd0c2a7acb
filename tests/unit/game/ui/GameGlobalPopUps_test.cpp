// GameGlobal's pop-ups: the floating text and the wait for the payment confirmation.
#include <gtest/gtest.h>

#include <string>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "ReceivedPacket.h"
#include "eng/Label.h"
#include "eng/SceneQuery.h"
#include "ui/LayerLoad.h"

namespace {

using testsupport::LoopbackPeer;

// Drives GameGlobal's pop-ups by stepping frames by hand and searching the scene tree for what
// they put up or took down. In the payment tests RechargeVerfy puts a LayerLoad on the running
// scene, received::answerLastRequest() supplies the answer, and one further frame lets the layer
// take it and leave. SetUp loads the menu atlas once the base fixture is ready, because LayerLoad
// cannot be created without its pictures.
class GameGlobalPopUpsTest : public AppScreenFixture {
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

TEST_F(GameGlobalPopUpsTest, PopUpTextRisesThreeHundredPointsInASecondThenGoes) {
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

  // 30 frames of 1/60 s are half the rise, so y is 960 + 150 = 1110; after 59 frames it is 960 +
  // 300 * 59 / 60 = 1255.
  steps(30);
  EXPECT_NEAR(label->getPositionY(), 1110, 0.5);
  EXPECT_EQ(label->getPositionX(), 540);
  steps(29);
  // Looked up again before label is read, since the raw pointer would dangle if the text had
  // already gone.
  ASSERT_NE(eng::query::byText(scene, "名字太长"), nullptr);
  EXPECT_NEAR(label->getPositionY(), 1255, 0.5);
  steps(2);
  EXPECT_EQ(eng::query::byText(scene, "名字太长"), nullptr);
}

TEST_F(GameGlobalPopUpsTest, PopUpTextWithoutAScreenIsDropped) {
  global()->PopUpText(50, eng::Vec2(540, 960), eng::Color3B::WHITE, "Reconnecting.....");
  EXPECT_TRUE(logHas("no scene"));
}

TEST_F(GameGlobalPopUpsTest, RechargeVerfyAsksForTheOrderAndHandsTheAnswerToTheShop) {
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
  // The length fills bytes 0 to 3, so the message number starts at 4, the player's id at 8, the
  // string's length at 12 and its 8 characters at 14.
  EXPECT_EQ(LoopbackPeer::intAt(*request, 4), 14005);
  EXPECT_EQ(LoopbackPeer::intAt(*request, 8), 25);
  EXPECT_EQ(LoopbackPeer::shortAt(*request, 12), 8);
  EXPECT_EQ(std::string(request->begin() + 14, request->end()), "order-77");

  eng::Node* waiting = findType(scene, "LayerLoad");
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->getParent(), scene);
  EXPECT_EQ(waiting->getLocalZOrder(), 100);
  // Frames passing without an answer must not call the shop.
  steps(5);
  EXPECT_EQ(shopCalls, 0);

  // The answer's handler raises the flag.
  received::answerLastRequest();
  step();
  EXPECT_EQ(findType(scene, "LayerLoad"), nullptr);
  EXPECT_EQ(shopCalls, 1);
}

TEST_F(GameGlobalPopUpsTest, RechargeVerfyWithoutAShopStillReleasesTheScreen) {
  eng::Scene* scene = runPlainScene();
  global()->RechargeVerfy();  // no connection: nothing goes out
  ASSERT_NE(findType(scene, "LayerLoad"), nullptr);
  // No rechargeVerified is set in this test, so the layer has to leave even though there is no
  // shop to tell.
  received::answerLastRequest();
  step();
  EXPECT_EQ(findType(scene, "LayerLoad"), nullptr);
  EXPECT_TRUE(logHas("shop"));
}

}  // namespace
