// The waiting layer: it takes its own answer's raise of the response flag once and releases
// its screen (an unrelated answer leaves it up), or gives up after 20 s; the search layer leaves
// the flag to its owner and stays; both block every touch while they are up.
#include "ui/LayerLoad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "ReceivedPacket.h"
#include "eng/Event.h"
#include "eng/Input.h"
#include "eng/SceneQuery.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Social.h"

namespace {

// Exercises LayerLoad through the response flag that SocketClient, the message handlers and the
// layers share. A test usually sends a request if it needs one, creates a layer, sets its
// callbacks, adds it to scene_, then raises the flag directly or through received::dispatch and
// steps frames, because the layer reacts on a frame and not at the raise itself. Layers that may
// leave the scene are held in a RefPtr, so they can still be examined once the scene has let go of
// them. The atlas has to be loaded before a layer is created, or createLoad returns null.
class LayerLoadTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
    scene_ = runPlainScene();
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  static void addUser(std::vector<std::unique_ptr<DataUser>>& list, int id) {
    auto user = std::make_unique<DataUser>();
    user->setUserID(id);
    list.push_back(std::move(user));
  }
  // A listener under the layers that counts the touches that reach it.
  void listenUnderneath() {
    eng::Node* below = eng::Node::create();
    scene_->addChild(below, 0);
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](eng::Touch*, eng::Event*) {
      ++touchesBelow_;
      return true;
    };
    // Scene graph priority offers a touch to the nodes on top first, so a layer at z order 100 can
    // swallow it before this node at 0 counts it.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
  }

  // A layer of `mode` on the scene that counts the answers it takes.
  eng::RefPtr<LayerLoad> waitingLayer(int mode, int* answers) {
    // A test that needs a particular awaited answer sends its request before calling this. A null
    // layer is handed back as it is, for the caller's ASSERT_TRUE to report. The callback keeps
    // the answers pointer, so the counter must outlive the layer.
    eng::RefPtr<LayerLoad> layer = LayerLoad::createLoad(mode);
    if (layer) {
      layer->onResponse = [answers] { ++*answers; };
      scene_->addChild(layer.get(), 100);
    }
    return layer;
  }
  bool slowTextShown() const {
    return eng::query::byText(scene_, "网络较慢，请稍后重试") != nullptr;
  }

  eng::Scene* scene_ = nullptr;
  int touchesBelow_ = 0;
};

TEST_F(LayerLoadTest, OnlyTheAnswerOfItsRequestReleasesItAndOtherRaisesAreLeftToThePolls) {
  client()->getEmail();  // 4001, answered by 4002
  int answers = 0;
  eng::RefPtr<LayerLoad> layer = waitingLayer(LayerLoad::kWaiting, &answers);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->awaited(), (std::vector<std::int32_t>{4002}));

  // A raise outside any handler, and an answer nobody here asked for.
  client()->hasResponse = true;
  received::dispatch(wire::msg::in::SendGroupSlate{{0}});
  // Neither raise comes from 4002, so three frames must pass without the layer taking one.
  steps(3);
  EXPECT_EQ(answers, 0);
  EXPECT_NE(layer->getParent(), nullptr);

  received::dispatch(wire::msg::in::GetMail{});
  step();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(layer->getParent(), nullptr);
  // The other raises are still there for the screens that poll the flag.
  EXPECT_TRUE(client()->hasResponse);
  // The flag remembers which answer raised it. The layer took back only 4002's raise, so 3002's is
  // still recorded and the flag as a whole stays up.
  EXPECT_TRUE(client()->hasResponse.raisedBy({3002}));
  EXPECT_FALSE(client()->hasResponse.raisedBy({4002}));
}

TEST_F(LayerLoadTest, ItFollowsTheRequestsTheHandlersOfItsAnswersSend) {
  client()->getDayData();  // 9003: its answer asks for the achievements, whose answer raises
  int answers = 0;
  eng::RefPtr<LayerLoad> layer = waitingLayer(LayerLoad::kWaiting, &answers);
  ASSERT_TRUE(layer);
  received::dispatch(wire::msg::in::GetDailyAchieve{});
  // The handler of 9004 sends the next request without raising the flag, so the layer stays and
  // adds 9002 to what it awaits.
  steps(2);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(layer->awaited(), (std::vector<std::int32_t>{9004, 9002}));
  received::dispatch(wire::msg::in::GetAchieve{});
  step();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(client()->hasResponse);
}

TEST_F(LayerLoadTest, AnswersItIsGivenAreTheOnesItWaitsFor) {
  // Without an explicit list this request would make the layer wait for 4002; the list given below
  // replaces that instead of adding to it.
  client()->getEmail();
  eng::RefPtr<LayerLoad> layer = LayerLoad::createLoad(LayerLoad::kWaiting, {6002, 6006});
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->awaited(), (std::vector<std::int32_t>{6002, 6006}));
}

TEST_F(LayerLoadTest, AnAnswerThatCameFirstIsConsumedOnTheFirstFrame) {
  GameGlobal* g = global();
  addUser(g->friendList, 11);
  addUser(g->friendList, 12);
  addUser(g->waitingList, 21);
  // No request has been sent here, so the layer has no particular answer to wait for and a plain
  // raise releases it, unlike in the first test.
  client()->hasResponse = true;  // raised before anybody waited

  eng::RefPtr<LayerLoad> layer = LayerLoad::createLoad(0);  // kept to look at after it left
  ASSERT_TRUE(layer);
  std::vector<std::string> calls;
  layer->onResponse = [&] {
    calls.push_back("response");
    EXPECT_FALSE(client()->hasResponse);  // lowered before the continuation runs
  };
  // Builds a callback that records its list as text: ids 11 and 12 with number 0 become "friends
  // 0: 11 12". The name is captured by value because the returned lambda outlives the parameter.
  auto list = [&calls](const char* name) {
    return [&calls, name](std::vector<DataUser> users, int number) {
      std::string call = std::string(name) + " " + std::to_string(number) + ":";
      for (DataUser& u : users) {
        call += " " + std::to_string(u.getUserID());
        u.setUserID(0);  // a copy: GameGlobal's list keeps its ids
      }
      calls.push_back(call);
    };
  };
  layer->onFriends = list("friends");
  layer->onWaiting = list("waiting");
  layer->onFound = list("found");
  scene_->addChild(layer.get(), 100);

  step();
  // The order is part of the check: onResponse runs first, then the three lists. The empty found
  // list is still delivered, with nothing after its colon.
  EXPECT_EQ(calls, (std::vector<std::string>{"response", "friends 0: 11 12", "waiting 1: 21",
                                             "found 2:"}));
  EXPECT_FALSE(client()->hasResponse);
  EXPECT_EQ(layer->getParent(), nullptr);
  EXPECT_EQ(eng::query::findFirst(
                scene_, [](const eng::Node* n) { return n->getTypeName() == "LayerLoad"; }),
            nullptr);
  EXPECT_EQ(g->friendList[0]->getUserID(), 11);

  // A later answer is somebody else's.
  client()->hasResponse = true;
  // The RefPtr keeps the layer alive but it is off the scene, so the new raise must neither add a
  // fifth call nor be lowered.
  steps(3);
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_TRUE(client()->hasResponse);
}

TEST_F(LayerLoadTest, WaitsForASlowAnswer) {
  eng::RefPtr<LayerLoad> layer = LayerLoad::createLoad(0);
  ASSERT_TRUE(layer);
  int answers = 0;
  layer->onResponse = [&] { ++answers; };
  scene_->addChild(layer.get(), 100);
  // 600 frames are 10 s, half of the time after which the layer would give up.
  steps(600);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(layer->getParent(), scene_);
  client()->hasResponse = true;
  step();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(LayerLoadTest, OnlyTheWaitingLayerGivesUpAfterTwentySeconds) {
  struct Case {
    int mode;
    bool givesUp;
  };
  for (Case c : {Case{LayerLoad::kWaiting, true}, Case{LayerLoad::kSearching, false}}) {
    SCOPED_TRACE(c.mode);
    // Clears what the previous round left on the scene, so its text cannot be mistaken for this
    // round's.
    scene_->removeAllChildren();
    int answers = 0;
    eng::RefPtr<LayerLoad> layer = waitingLayer(c.mode, &answers);
    ASSERT_TRUE(layer);
    int givenUp = 0;
    layer->onGiveUp = [&givenUp] { ++givenUp; };
    // The two checks stand six frames either side of 20 s, so rounding in the summed frame times
    // cannot change the result. The second comes soon after the limit because the text lasts only
    // about a second.
    steps(1194);  // 19.9 s
    EXPECT_EQ(layer->getParent(), scene_);
    EXPECT_FALSE(slowTextShown());
    steps(12);  // 20.1 s
    EXPECT_EQ(layer->getParent() == nullptr, c.givesUp);
    EXPECT_EQ(slowTextShown(), c.givesUp);
    steps(60 * 30, 1.0f / 60);  // half a minute more
    EXPECT_EQ(layer->getParent() == nullptr, c.givesUp);
    EXPECT_EQ(givenUp, c.givesUp ? 1 : 0);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(client()->hasResponse);
  }
}

TEST_F(LayerLoadTest, AnAnswerAfterTheTimeOutIsHandledAndFindsNoWaitingLayer) {
  testsupport::LoopbackPeer peer;
  connectTo(peer);
  int answers = 0;
  eng::RefPtr<LayerLoad> layer = waitingLayer(LayerLoad::kWaiting, &answers);
  ASSERT_TRUE(layer);
  // One-second frames reach the limit in 20 steps, leaving the text newly shown for the check
  // below.
  steps(20, 1.0f);
  ASSERT_EQ(layer->getParent(), nullptr);
  EXPECT_TRUE(slowTextShown());
  steps(61);  // the text floats away within a second
  EXPECT_FALSE(slowTextShown());

  // A new player's token login: its handler stores the id and raises the flag.
  std::vector<uint8_t> body;
  testsupport::LoopbackPeer::putShort(body, 3);
  testsupport::LoopbackPeer::putInt(body, 31);
  testsupport::LoopbackPeer::putString(body, "acc-31");
  ASSERT_TRUE(peer.write(testsupport::LoopbackPeer::packet(1010, body)));
  // The packet travels through a socket, so the frame it arrives on is not fixed; the stored id
  // shows that its handler has run.
  ASSERT_TRUE(stepUntil([] { return global()->selfUser->getUserID() == 31; }));
  steps(3);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(client()->hasResponse);  // left for whoever waits next
}

TEST_F(LayerLoadTest, DismissWaitingTakesDownWaitingLayersOnlyAndRunsNothing) {
  int answers = 0;
  eng::RefPtr<LayerLoad> top = waitingLayer(LayerLoad::kWaiting, &answers);
  eng::RefPtr<LayerLoad> search = waitingLayer(LayerLoad::kSearching, &answers);
  eng::Node* panel = eng::Node::create();
  scene_->addChild(panel, 5);
  eng::RefPtr<LayerLoad> nested = LayerLoad::createLoad(LayerLoad::kWaiting);
  ASSERT_TRUE(top && search && nested);
  nested->onResponse = [&answers] { ++answers; };
  int givenUp = 0;
  nested->onGiveUp = [&givenUp] { ++givenUp; };
  // Placed one level deeper than the others, so the count of 2 shows that dismissWaiting searches
  // below the scene's direct children.
  panel->addChild(nested.get(), 100);
  step();

  EXPECT_EQ(LayerLoad::dismissWaiting(scene_), 2);
  EXPECT_EQ(top->getParent(), nullptr);
  EXPECT_EQ(nested->getParent(), nullptr);
  EXPECT_EQ(search->getParent(), scene_);
  // Dismissing a layer does run its onGiveUp; it is onResponse that must stay silent, even when
  // the flag is raised afterwards.
  EXPECT_EQ(givenUp, 1);
  client()->hasResponse = true;
  steps(3);
  EXPECT_EQ(answers, 0);
  // With only the search layer left there is nothing to dismiss, and a null root also counts as 0.
  EXPECT_EQ(LayerLoad::dismissWaiting(scene_), 0);
  EXPECT_EQ(LayerLoad::dismissWaiting(nullptr), 0);
}

TEST_F(LayerLoadTest, TheSearchLayerLeavesTheFlagToItsOwner) {
  // A raw pointer is enough here, because this layer never leaves the scene that owns it.
  LayerLoad* layer = LayerLoad::createLoad(1);
  ASSERT_NE(layer, nullptr);
  bool ran = false;
  layer->onResponse = [&] { ran = true; };
  scene_->addChild(layer, 10);
  client()->hasResponse = true;
  steps(30);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_EQ(layer->getParent(), scene_);
  eng::Node* searching = eng::query::byFrame(layer, "ssds.png");
  ASSERT_NE(searching, nullptr);
  // Centred across the 1080 width and at 0.8 of the 1920 height: 0.8 * 1920 = 1536.
  EXPECT_EQ(searching->getPosition(), eng::Vec2(540, 1536));
}

TEST_F(LayerLoadTest, BothModesDimTheScreenTurnTheSpinnerAndSwallowTouches) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    scene_->removeAllChildren();
    touchesBelow_ = 0;
    // Needed again in each round, since removeAllChildren took the earlier listening node away.
    listenUnderneath();
    LayerLoad* layer = LayerLoad::createLoad(mode);
    ASSERT_NE(layer, nullptr);
    scene_->addChild(layer, 100);
    step();

    eng::Node* dim = eng::query::findFirst(
        layer, [](const eng::Node* n) { return n->getTypeName() == "LayerColor"; });
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 125);
    EXPECT_EQ(dim->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getContentSize(), eng::Size(1080, 1920));
    eng::Node* spinner = eng::query::byFrame(layer, "HelloWorld.png");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getPosition(), eng::Vec2(540, 960));
    // Measured from here because the frame already stepped may have turned the spinner; 90 frames
    // are 1.5 s, so -90 degrees means 60 degrees a second.
    const float start = spinner->getRotation();
    steps(90);  // a quarter of a turn, the other way
    EXPECT_NEAR(spinner->getRotation() - start, -90, 0.5);

    // The centre and two opposite corners, to show that the whole screen is blocked and not just
    // the area around the spinner.
    for (eng::Vec2 p : {eng::Vec2(540, 960), eng::Vec2(10, 10), eng::Vec2(1070, 1910)}) {
      eng::input::tap(p);
    }
    EXPECT_EQ(touchesBelow_, 0);
    layer->removeFromParent();
    step();
    eng::input::tap(eng::Vec2(540, 960));
    EXPECT_EQ(touchesBelow_, 1);  // with the layer gone the touch gets through
  }
}

TEST_F(LayerLoadTest, RefusesAnUnknownModeAndMissingPictures) {
  EXPECT_EQ(LayerLoad::createLoad(2), nullptr);
  EXPECT_EQ(LayerLoad::createLoad(-1), nullptr);
  // Done last, so the refusals above come from the mode alone, while the one below is for a valid
  // mode whose pictures are gone.
  eng::SpriteFrameCache::getInstance().removeSpriteFrames();
  EXPECT_EQ(LayerLoad::createLoad(0), nullptr);
}

}  // namespace
