// The reconnect pop-up: it comes up once however many failures ask for it, blocks the game
// under it, and its button sends the kept packet again on a new connection and goes away.
#include "ui/LayerPop.h"

#include <gtest/gtest.h>

#include <vector>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "eng/Event.h"
#include "eng/Input.h"

namespace {

using testsupport::LoopbackPeer;

class LayerPopTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
    game_ = runPlainScene();
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  // The pop-up on screen, pushed the way a failed send pushes it.
  static LayerPop* showPopUp() {
    global()->ShowReconnectButton();
    step();
    return dynamic_cast<LayerPop*>(director()->getRunningScene());
  }

  eng::Scene* game_ = nullptr;
};

TEST_F(LayerPopTest, ComesUpOverTheGameWithItsPictures) {
  LayerPop* pop = showPopUp();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(director()->getSceneStackSize(), 2u);
  eng::ui::Button* button = pop->getButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getFrameName(), "yxqda.png");
  EXPECT_EQ(button->getPosition(), eng::Vec2(540, 384));
  EXPECT_EQ(button->getLocalZOrder(), 100);
  bool background = false;
  for (eng::Node* child : pop->getChildren()) {
    if (child->getFrameName() == "dsads22222.png") {
      background = true;
      EXPECT_EQ(child->getPosition(), eng::Vec2(540, 960));
      EXPECT_EQ(child->getLocalZOrder(), 99);
    }
  }
  EXPECT_TRUE(background);
}

TEST_F(LayerPopTest, OnlyOnePopUpForSeveralFailures) {
  global()->ShowReconnectButton();
  global()->ShowReconnectButton();
  step();
  global()->ShowReconnectButton();
  step();
  EXPECT_EQ(director()->getSceneStackSize(), 2u);
}

TEST_F(LayerPopTest, SwallowsEveryTouchButTheButtons) {
  int reached = 0;
  auto* l = eng::EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](eng::Touch*, eng::Event*) {
    ++reached;
    return true;
  };
  // Asked after every listener of the scene graph.
  director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
  ASSERT_NE(showPopUp(), nullptr);
  for (eng::Vec2 p : {eng::Vec2(10, 10), eng::Vec2(540, 960), eng::Vec2(540, 1800)}) {
    eng::input::tap(p);
  }
  EXPECT_EQ(reached, 0);
  director()->popScene();
  step();
  eng::input::tap(eng::Vec2(10, 10));
  EXPECT_EQ(reached, 1);
}

TEST_F(LayerPopTest, TheButtonResendsTheKeptPacketOnceOnANewConnectionAndLeaves) {
  LoopbackPeer peer;
  connectTo(peer);
  // The packet whose send failed (a battle search by player 25).
  global()->selfUser->setUserID(25);
  failASend(peer);
  const std::vector<uint8_t> kept = {12, 0, 0, 0, 0x71, 0x17, 0, 0, 25, 0, 0, 0};

  LayerPop* pop = showPopUp();
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(eng::input::tapNode(pop->getButton()));
  EXPECT_FALSE(pop->getButton()->isEnabled());
  // A second press on the way out does nothing more.
  eng::input::tapNode(pop->getButton());

  ASSERT_TRUE(peer.accept());  // the new connection
  auto again = peer.readPacket();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, kept);
  EXPECT_TRUE(peer.quietFor(0.2));
  EXPECT_TRUE(client()->unsentPacket().empty());

  step();
  EXPECT_EQ(director()->getRunningScene(), game_);
  EXPECT_EQ(director()->getSceneStackSize(), 1u);
  // With the pop-up gone, the next failure brings up a new one.
  EXPECT_NE(showPopUp(), nullptr);
}

TEST_F(LayerPopTest, NoPopUpWithoutItsPictures) {
  eng::SpriteFrameCache::getInstance().removeSpriteFrames();
  EXPECT_EQ(LayerPop::createPop(), nullptr);
  global()->ShowReconnectButton();
  step();
  EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

}  // namespace
