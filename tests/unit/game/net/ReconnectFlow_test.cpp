// What the player meets when the connection drops, with the reports AppDelegate installs:
// the text and the one reconnect pop-up, the waiting layer of a request lost with the old
// connection taken down after the resume (and kept for a request sent again), and a refused
// resume (1012) taking the player back to the loading scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "eng/Input.h"
#include "eng/SceneQuery.h"
#include "net/CEncodeDecode.h"
#include "ui/LayerLoad.h"
#include "ui/LayerPop.h"
#include "ui/ScreenFactories.h"
#include "wiring/AppDelegate.h"

namespace {

using testsupport::LoopbackPeer;

class ReconnectFlowTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
    game_ = runPlainScene();
    AppDelegate::installConnectionReports();
    global()->selfUser->setUserID(25);
    global()->sdkSid = "bob.mac";
    connectTo(peer_);
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  static bool shown(eng::Node* root, const std::string& text) {
    return eng::query::byText(root, text) != nullptr;
  }
  static LayerPop* popUp() { return dynamic_cast<LayerPop*>(director()->getRunningScene()); }
  // The peer leaves and the client notices: the text floats on the game, the pop-up comes up.
  void loseTheConnection() {
    peer_.closeClient();
    ASSERT_TRUE(stepUntil([] { return popUp() != nullptr; }));
  }
  // The player presses the pop-up's button; the peer takes the new connection and its resume.
  void reconnect() {
    ASSERT_NE(popUp(), nullptr);
    ASSERT_TRUE(eng::input::tapNode(popUp()->getButton()));
    ASSERT_TRUE(peer_.accept());
    auto resume = peer_.readPacket();
    ASSERT_TRUE(resume);
    EXPECT_EQ(LoopbackPeer::intAt(*resume, 4), 1011);
  }
  // A deck-group switch (3003) with the waiting layer the deck screen puts up for it.
  eng::RefPtr<LayerLoad> switchGroup(int* answers) {
    client()->changeGroup(2);
    eng::RefPtr<LayerLoad> layer = LayerLoad::createLoad(LayerLoad::kWaiting);
    layer->onResponse = [answers] { ++*answers; };
    game_->addChild(layer.get(), 100);
    return layer;
  }

  // The server's 3004 for it.
  void answerTheSwitch() {
    std::vector<uint8_t> code;
    LoopbackPeer::putShort(code, 0);
    ASSERT_TRUE(peer_.write(LoopbackPeer::packet(3004, code)));
  }

  LoopbackPeer peer_;
  eng::Scene* game_ = nullptr;
};

TEST_F(ReconnectFlowTest, ALossAndAFailedSendFloatTheTextAndBringUpOnePopUp) {
  loseTheConnection();
  EXPECT_TRUE(shown(game_, "Reconnecting....."));
  EXPECT_EQ(director()->getSceneStackSize(), 2u);

  client()->getEmail();  // a send on the lost connection
  steps(2);
  EXPECT_EQ(director()->getSceneStackSize(), 2u);
  EXPECT_FALSE(client()->unsentPacket().empty());
}

TEST_F(ReconnectFlowTest, TheWaitingLayerOfARequestLostWithTheConnectionGoesAfterTheResume) {
  int answers = 0;
  eng::RefPtr<LayerLoad> waiting = switchGroup(&answers);
  ASSERT_TRUE(peer_.readPacket());  // received by the server, never answered
  eng::RefPtr<LayerLoad> search = LayerLoad::createLoad(LayerLoad::kSearching);
  game_->addChild(search.get(), 10);
  loseTheConnection();

  reconnect();
  ASSERT_TRUE(stepUntil([&] { return waiting->getParent() == nullptr; }));
  EXPECT_TRUE(shown(game_, "网络已恢复，请重新操作"));
  EXPECT_EQ(search->getParent(), game_);
  EXPECT_EQ(director()->getRunningScene(), game_);
  // Nothing was sent again behind the player's back.
  EXPECT_TRUE(peer_.quietFor(0.2));
  steps(3);
  EXPECT_EQ(answers, 0);

  // The player asks again, and this time the answer comes.
  eng::RefPtr<LayerLoad> again = switchGroup(&answers);
  auto request = peer_.readPacket();
  ASSERT_TRUE(request);
  EXPECT_EQ(LoopbackPeer::intAt(*request, 4), 3003);
  answerTheSwitch();
  ASSERT_TRUE(stepUntil([&] { return answers == 1; }));
  EXPECT_EQ(again->getParent(), nullptr);
}

TEST_F(ReconnectFlowTest, ARequestSentAgainKeepsItsWaitingLayerUntilItsAnswer) {
  loseTheConnection();
  // The player's request fails on the lost connection and is kept.
  int answers = 0;
  eng::RefPtr<LayerLoad> waiting = switchGroup(&answers);
  ASSERT_FALSE(client()->unsentPacket().empty());

  reconnect();
  auto again = peer_.readPacket();
  ASSERT_TRUE(again);
  EXPECT_EQ(LoopbackPeer::intAt(*again, 4), 3003);
  steps(30);
  EXPECT_EQ(waiting->getParent(), game_);
  EXPECT_FALSE(shown(game_, "网络已恢复，请重新操作"));

  answerTheSwitch();
  ASSERT_TRUE(stepUntil([&] { return answers == 1; }));
  EXPECT_EQ(waiting->getParent(), nullptr);
  EXPECT_TRUE(peer_.quietFor(0.2));
}

TEST_F(ReconnectFlowTest, ARefusedResumeGoesBackToLoadingOnTheSameConnection) {
  loseTheConnection();
  reconnect();
  std::vector<uint8_t> code;
  LoopbackPeer::putShort(code, 1);
  ASSERT_TRUE(peer_.write(LoopbackPeer::packet(1012, code)));
  ASSERT_TRUE(stepUntil([] {
    eng::Scene* s = director()->getRunningScene();
    return s && s->getTypeName() == "SceneLoading";
  }));
  EXPECT_EQ(director()->getSceneStackSize(), 1u);
  EXPECT_EQ(global()->selfUser->getUserID(), 0);
  EXPECT_EQ(global()->sdkSid, "");
  EXPECT_TRUE(client()->isConnected());
  EXPECT_FALSE(peer_.accept(0.2));
}

TEST_F(ReconnectFlowTest, AResumeRefusalWithoutItsCodeIsRefused) {
  struct Case {
    std::vector<uint8_t> body;
    bool backToLoading;
  };
  for (const Case& c : {Case{{}, false}, Case{{1}, false}, Case{{2, 0}, true}}) {
    SCOPED_TRACE(c.body.size());
    std::vector<uint8_t> packet;
    LoopbackPeer::putInt(packet, 1012);
    packet.insert(packet.end(), c.body.begin(), c.body.end());
    CEncodeDecode decoded(reinterpret_cast<const char*>(packet.data()), packet.size());
    step();
    EXPECT_EQ(director()->getRunningScene()->getTypeName() == "SceneLoading", c.backToLoading);
    EXPECT_EQ(global()->selfUser->getUserID() == 0, c.backToLoading);
  }
}

TEST_F(ReconnectFlowTest, ABattleTheServerNoLongerHasIsLeftForTheMenuAndElsewhereNothingChanges) {
  auto battleGone = [] {
    std::vector<uint8_t> packet;
    LoopbackPeer::putInt(packet, 1012);
    LoopbackPeer::putShort(packet, 3);
    CEncodeDecode decoded(reinterpret_cast<const char*>(packet.data()), packet.size());
    step();
  };
  // Outside the battle scene: the player stays where he is, still logged in.
  global()->inBattle = 0;
  battleGone();
  EXPECT_EQ(director()->getRunningScene(), game_);
  EXPECT_EQ(global()->selfUser->getUserID(), 25);
  // In it: the menu, with the word that the battle is over.
  ScreenFactories::menuBars() = [] { return eng::Layer::create(); };
  global()->inBattle = 1;
  battleGone();
  ASSERT_TRUE(
      stepUntil([] { return director()->getRunningScene()->getTypeName() == "SceneMenu"; }));
  EXPECT_TRUE(shown(director()->getRunningScene(), "对战已结束"));
  EXPECT_EQ(global()->selfUser->getUserID(), 25);
  EXPECT_TRUE(client()->isConnected());
}

}  // namespace
