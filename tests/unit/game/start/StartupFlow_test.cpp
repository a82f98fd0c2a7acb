// From launch to the login: the preloading scene with its six atlases and the SDK start, the
// loading scene with its connection, tables, 22 atlases and sounds, then the token login or
// the login layer; the background and foreground; and the way back to the loading scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "app/Settings.h"
#include "eng/Input.h"
#include "eng/Jni.h"
#include "eng/ParticleSystem.h"
#include "eng/SceneQuery.h"
#include "menus/SceneMenu.h"
#include "platform/CUCGameSDK.h"
#include "platform/SDKParams.h"
#include "start/LayerEdit.h"
#include "ui/LayerLoad.h"
#include "ui/LayerPop.h"
#include "wiring/AppDelegate.h"

namespace {

using testsupport::LoopbackPeer;

// Bare names: atlasLoaded() puts "Item/" in front and ".plist" behind, so "layermain" is looked up
// as "Item/layermain.plist".
const std::vector<std::string> kMenuAtlases = {"layerfriend",   "layermain",  "layerdraw",
                                               "layerrecharge", "layerbook1", "layerbook2"};

// Builds 3 + 11 + 8 = 22 names, the same number finishLoading() waits for. Items 5, 6 and 7 stand
// in the first list, which is why the last loop leaves them out; a change here has to keep the
// total in step with that 22.
std::vector<std::string> slateAtlases() {
  std::vector<std::string> names = {"slateitem7", "slateitem5", "slateitem6"};
  for (int i = 1; i <= 11; ++i) names.push_back("bookitem" + std::to_string(i));
  for (int i : {1, 2, 3, 4, 8, 9, 10, 11}) names.push_back("slateitem" + std::to_string(i));
  return names;
}

// Drives the real AppDelegate against a loopback server, stepping frames until the wanted scene
// runs. The login and nickname screens are replaced by empty named layers whose counters show
// which one was asked for and how often.
class StartupFlowTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    // Address and port have to be in place before the launch, because the loading scene connects
    // with them. The port comes from peer_, which is already constructed when SetUp runs.
    settings().serverAddress = "127.0.0.1";
    settings().serverPort = static_cast<uint16_t>(peer_.port());
    // Takes the place of the Java side and records the arguments of each initSDK call. The handler
    // captures this fixture, so TearDown has to clear the bridge before the fixture is gone.
    eng::Jni::getInstance().registerStaticMethod(
        UCGameSDK::kBridgeClass, "initSDK",
        [this](const std::vector<eng::JniString>& args) { sdkInits_.push_back(args); });
    ScreenFactories::loginLayer() = [this] { return named("login", logins_); };
    ScreenFactories::nicknameLayer() = [this] { return named("nickname", nicknames_); };
    ScreenFactories::menuBars() = [] { return eng::Layer::create(); };
  }
  void TearDown() override {
    eng::Jni::getInstance().clear();
    // The settings outlive the fixture; without this reset the next test would start with this
    // peer's port.
    settings() = Settings();
    AppScreenFixture::TearDown();
  }

  static eng::Node* named(const char* name, int& count) {
    ++count;
    eng::Layer* layer = eng::Layer::create();
    layer->setName(name);
    return layer;
  }
  // Gives an empty string while no scene runs, so it can be polled from the first frame on.
  static std::string runningType() {
    eng::Scene* s = director()->getRunningScene();
    return s ? s->getTypeName() : "";
  }
  // Searches the running scene afresh on each call, because a scene change brings a new layer. The
  // result is null before the first scene and in scenes without a LayerEdit.
  static LayerEdit* loadingLayer() {
    eng::Scene* s = director()->getRunningScene();
    if (!s) return nullptr;
    return dynamic_cast<LayerEdit*>(eng::query::findFirst(
        s, [](const eng::Node* n) { return n->getTypeName() == "LayerEdit"; }));
  }
  // Launches and steps until the loading layer has run its bar to the end.
  void launchToTheEndOfLoading() {
    // The order follows the launch: the connection is accepted once the loading scene runs, and
    // only then is the loading waited out. Tests that need the sid set in between do these steps
    // themselves.
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([] { return runningType() == "SceneLoading"; }));
    ASSERT_TRUE(peer_.accept());
    finishLoading();
  }
  static void finishLoading() {
    ASSERT_TRUE(stepUntil([] {
      LayerEdit* edit = loadingLayer();
      // The count reaches 22 before the bar has made its final run, so the hidden bar is needed as
      // well to know that the login step has been reached.
      return edit && edit->getLoadedCount() == 22 && !edit->getBar()->isVisible();
    }));
  }
  static bool atlasLoaded(const std::string& name) {
    return eng::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("Item/" + name +
                                                                             ".plist");
  }

  // Declared before app_, so it is destroyed after it.
  LoopbackPeer peer_;
  AppDelegate app_;
  std::vector<std::vector<eng::JniString>> sdkInits_;
  int logins_ = 0;
  int nicknames_ = 0;
};

TEST_F(StartupFlowTest, LaunchLoadsEverythingAndShowsTheLoginLayerWithoutAnSdkLogin) {
  ASSERT_TRUE(app_.applicationDidFinishLaunching());
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(director()->isDisplayStats());
  EXPECT_EQ(director()->getWinSize(), eng::Size(1080, 1920));
  EXPECT_EQ(director()->getResolutionPolicy(), eng::ResolutionPolicy::SHOW_ALL);

  step();
  ASSERT_EQ(runningType(), "ScenePreLoading");
  EXPECT_NE(eng::query::byFrame(director()->getRunningScene(), "2sxs2xws2s.png"), nullptr);
  ASSERT_TRUE(stepUntil([] { return runningType() == "SceneLoading"; }));
  for (const std::string& name : kMenuAtlases) EXPECT_TRUE(atlasLoaded(name)) << name;

  // The SDK is started once, with the game's id.
  ASSERT_EQ(sdkInits_.size(), 1u);
  ASSERT_EQ(sdkInits_[0].size(), 1u);
  UCGameSDK::SDKParams expected;
  expected.put("gameId", settings().gameId);
  expected.put("enablePayHistory", true);
  expected.put("enableUserCharge", false);
  expected.put("orientation", 0);
  // The comparison is on the serialized text, so a missing, extra or changed parameter fails it.
  EXPECT_EQ(sdkInits_[0][0], expected.to_string());

  // The loading scene connects, shows the fire and reads the tables.
  ASSERT_TRUE(peer_.accept());
  eng::Scene* loading = director()->getRunningScene();
  auto* fire = dynamic_cast<eng::ParticleSystem*>(eng::query::byFrame(loading, "z.plist"));
  ASSERT_NE(fire, nullptr);
  // The middle of the 1080 by 1920 design size checked above.
  EXPECT_EQ(fire->getPosition(), eng::Vec2(540, 960));
  EXPECT_EQ(fire->getTextureRect(), eng::Rect(0, 0, 32, 32));
  EXPECT_TRUE(fire->getTexture()->getPath().ends_with("particle-fire.png"));
  EXPECT_FALSE(global()->allSlates.empty());
  EXPECT_FALSE(global()->texts.empty());
  EXPECT_FALSE(global()->achievementList.empty());
  EXPECT_FALSE(global()->dailyTaskList.empty());
  ASSERT_NE(loadingLayer(), nullptr);
  EXPECT_EQ(loadingLayer()->getLocalZOrder(), 1);

  finishLoading();
  for (const std::string& name : slateAtlases()) EXPECT_TRUE(atlasLoaded(name)) << name;

  std::vector<std::string> preloaded;
  for (const auto& call : eng::AudioEngine::getInstance()->history()) {
    if (call.kind != eng::AudioEngine::Call::Kind::PRELOAD) continue;
    EXPECT_TRUE(call.found) << call.path;
    // Cuts the path at its last "audio/", so the comparison doesn't depend on the folder the
    // resources lie in.
    preloaded.push_back(call.path.substr(call.path.rfind("audio/")));
  }
  std::vector<std::string> sounds = {"audio/backmain.mp3", "audio/backbattle.mp3",
                                     "audio/game_lose.mp3", "audio/game_win.mp3",
                                     "audio/last3.mp3"};
  for (int i = 1; i <= 10; ++i) sounds.push_back("audio/" + std::to_string(i) + ".mp3");
  // Comparing whole vectors checks the order too, and that each of the 5 + 10 = 15 sounds is
  // preloaded once.
  EXPECT_EQ(preloaded, sounds);

  EXPECT_EQ(logins_, 1);
  EXPECT_EQ(nicknames_, 0);
  EXPECT_NE(loadingLayer()->getChildByName("login"), nullptr);
  // Nothing goes to the server before the player logs in.
  EXPECT_TRUE(peer_.quietFor(0.2));
}

TEST_F(StartupFlowTest, AnSdkLoginBeforeTheEndSendsTheTokenLoginAndWaits) {
  ASSERT_TRUE(app_.applicationDidFinishLaunching());
  ASSERT_TRUE(stepUntil([] { return runningType() == "SceneLoading"; }));
  ASSERT_TRUE(peer_.accept());
  // The SDK's login callback stores the sid while the atlases load.
  global()->sdkSid = "carol.mac";
  finishLoading();

  auto token = peer_.readPacket();
  ASSERT_TRUE(token);
  EXPECT_EQ(LoopbackPeer::intAt(*token, 4), 1009);
  // The packet's number is the int at offset 4 and the text runs from byte 10 to the end, so
  // "carol.mac" with its 9 characters makes a packet of 19 bytes.
  EXPECT_EQ(std::string(token->begin() + 10, token->end()), "carol.mac");
  EXPECT_EQ(logins_, 0);
  LayerEdit* edit = loadingLayer();
  eng::Node* waiting = eng::query::findFirst(
      edit, [](const eng::Node* n) { return n->getTypeName() == "LayerLoad"; });
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->getLocalZOrder(), 100);

  // A new player: an id and no name yet.
  std::vector<uint8_t> body;
  // The body is read in this order: a short result, the int user id, the account string. The 3
  // goes with a player who still needs a name; the next test sends 0 for a known one.
  LoopbackPeer::putShort(body, 3);
  LoopbackPeer::putInt(body, 31);
  LoopbackPeer::putString(body, "acc-31");
  ASSERT_TRUE(peer_.write(LoopbackPeer::packet(1010, body)));
  ASSERT_TRUE(stepUntil([this] { return nicknames_ > 0; }, 5));
  EXPECT_EQ(nicknames_, 1);
  EXPECT_EQ(logins_, 0);
  EXPECT_NE(edit->getChildByName("nickname"), nullptr);
  EXPECT_EQ(eng::query::findFirst(
                edit, [](const eng::Node* n) { return n->getTypeName() == "LayerLoad"; }),
            nullptr);
}

TEST_F(StartupFlowTest, LoginDataThatStopsHalfWayIsGivenUpWithTheReconnectPopUp) {
  ASSERT_TRUE(app_.applicationDidFinishLaunching());
  ASSERT_TRUE(stepUntil([] { return runningType() == "SceneLoading"; }));
  ASSERT_TRUE(peer_.accept());
  global()->sdkSid = "carol.mac";
  finishLoading();
  ASSERT_TRUE(peer_.readPacket());
  // A known player's login, then player data whose packet never ends.
  std::vector<uint8_t> login;
  LoopbackPeer::putShort(login, 0);
  LoopbackPeer::putInt(login, 31);
  LoopbackPeer::putString(login, "acc-31");
  ASSERT_TRUE(peer_.write(LoopbackPeer::packet(1010, login)));
  std::vector<uint8_t> info = LoopbackPeer::packet(2002, std::vector<uint8_t>(40, 0));
  // The cut has to come after packet() has framed the 40 bytes. A shorter body passed to packet()
  // would arrive as a complete packet.
  info.resize(info.size() / 2);
  ASSERT_TRUE(peer_.write(info));

  // The pop-up comes only when the waiting layer gives up, so the limit is taken from its own
  // constant with two seconds to spare.
  ASSERT_TRUE(stepUntil([] { return runningType() == "LayerPop"; }, LayerLoad::kGiveUpSeconds + 2));
  EXPECT_EQ(logins_, 1);
  // The pop-up's button connects afresh, where the next login is whole.
  ASSERT_TRUE(eng::input::tapNode(LayerPop::current()->getButton()));
  // The first connection was accepted at the start of the test, so this one can only be the
  // pop-up's new connection.
  EXPECT_TRUE(peer_.accept());
}

TEST_F(StartupFlowTest, TheBackgroundPausesTheSoundAndSendsNothingOutsideABattle) {
  launchToTheEndOfLoading();
  // The menu is put up directly, with no login answered, to have a running scene that is not a
  // battle.
  director()->replaceScene(SceneMenu::createMenu());
  step();
  ASSERT_EQ(runningType(), "SceneMenu");
  MySound::getInstance()->playBGM("audio/backmain.mp3");
  // The id is read while the music plays, so both checks below ask about the same sound.
  const int music = MySound::getInstance()->bgmId;

  app_.applicationDidEnterBackground();
  EXPECT_FALSE(director()->isAnimating());
  EXPECT_EQ(eng::AudioEngine::getInstance()->getState(music), eng::AudioEngine::State::PAUSED);
  EXPECT_TRUE(peer_.quietFor(0.2));

  app_.applicationWillEnterForeground();
  EXPECT_TRUE(director()->isAnimating());
  EXPECT_EQ(eng::AudioEngine::getInstance()->getState(music), eng::AudioEngine::State::PLAYING);
}

TEST_F(StartupFlowTest, ALostConnectionBringsUpTheReconnectPopUpFromLaunchOn) {
  launchToTheEndOfLoading();
  peer_.closeClient();
  ASSERT_TRUE(stepUntil([] { return runningType() == "LayerPop"; }));
}

TEST_F(StartupFlowTest, ReturnToLoadingShowsTheLoginLayerAgainOnTheSameConnection) {
  launchToTheEndOfLoading();
  ASSERT_EQ(logins_, 1);
  LayerEdit* first = loadingLayer();
  global()->selfUser->setUserID(25);
  global()->selfUser->setUserName("bob");
  global()->sdkSid = "bob.mac";

  global()->ReturnToLoading();
  // The old layer already has 22 loads and a hidden bar, so finishLoading() would return at once
  // on it. Waiting for a different layer makes it measure the second loading; first is only
  // compared, never used, after the return.
  ASSERT_TRUE(stepUntil([first] { return loadingLayer() && loadingLayer() != first; }));
  finishLoading();
  // One login layer from the launch and one from the second loading.
  EXPECT_EQ(logins_, 2);
  EXPECT_EQ(global()->selfUser->getUserID(), 0);
  EXPECT_FALSE(peer_.accept(0.2));
  EXPECT_TRUE(peer_.quietFor(0.2));
}

}  // namespace
