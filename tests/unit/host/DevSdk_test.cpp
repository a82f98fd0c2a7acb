// The desktop host's stand-in SDK driven through the game's own bridge: its answers arrive on
// later frames and go through the game's callbacks, as the phone's SDK would.
#include "DevSdk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "AutomationCommands.h"
#include "DevLoginBox.h"
#include "DevPayBox.h"
#include "app/GameGlobal.h"
#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Input.h"
#include "eng/Jni.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"
#include "eng/SpriteFrame.h"
#include "eng/TextInput.h"
#include "eng/ui/Button.h"
#include "eng/ui/EditBox.h"
#include "menus/LayerLogin.h"
#include "platform/CUCGameSDK.h"
#include "wire/PaySign.h"
#include "wire/Sid.h"

namespace {

constexpr const char* kSecret = "test-secret";

class DevSdkTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    eng::LogCapture::clear();
  }
  void TearDown() override {
    eng::TextInput::focus(nullptr);
    eng::Jni::getInstance().clear();
    GameGlobal::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::AutoreleasePool::instance().drain();
    eng::Director::destroyInstance();
    eng::Files::instance().setSearchPaths({});
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  static void step() { eng::Director::getInstance()->step(1.0f / 60); }
  // Frames until `done` holds (at most `limit`); the number run, or -1.
  static int stepUntil(const std::function<bool()>& done, int limit = 10) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (done()) return i;
    }
    return -1;
  }
  static std::string& sid() { return GameGlobal::getInstance()->sdkSid; }
  static long logCount(const std::string& part) {
    const auto lines = eng::LogCapture::lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  static bool logHas(const std::string& part) { return logCount(part) > 0; }
  static UCGameSDK::SDKParams initParams() {
    UCGameSDK::SDKParams p;
    p.put("gameId", 548120);
    p.put("enablePayHistory", true);
    p.put("enableUserCharge", false);
    p.put("orientation", 0);
    return p;
  }

  // A running scene, the box's frames in the cache and a stand-in font on the search path
  // (the headless backend reads no pixels and rasterises no text).
  eng::Scene* runSceneWithBoxArt() {
    dir_ = std::filesystem::temp_directory_path() / ("korvel-devsdk-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "fonts");
    std::ofstream(dir_ / host::DevLoginBox::kFont) << "stand-in font";
    eng::Files::instance().setSearchPaths({dir_.string()});
    auto frame = [&](const char* name, float w, float h) {
      eng::SpriteFrameCache::getInstance().addSpriteFrame(
          eng::SpriteFrame::create((dir_ / "atlas.png").string(), eng::Rect(0, 0, w, h)), name);
    };
    frame(host::DevLoginBox::kFieldFrame, 410, 81);
    frame(host::DevLoginBox::kButtonFrame, 600, 150);
    frame(host::DevPayBox::kPayFrame, 300, 110);
    frame(host::DevPayBox::kCancelFrame, 300, 110);
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    step();
    return scene;
  }

  std::filesystem::path dir_;
};

TEST_F(DevSdkTest, InitLeadsToLoginWithASidTheServerCanVerify) {
  host::DevSdk sdk({kSecret, "alice", false});
  sdk.install();
  UCGameSDK::SDKParams params = initParams();
  ASSERT_TRUE(UCGameSDK::CUCGameSDK::initSDK(&params));
  // Nothing answers inside the call.
  EXPECT_FALSE(logHas("sdk: initialised"));
  int frames = stepUntil([] { return !sid().empty(); });
  // init answer, the game's login, the login answer, the sid stored: each a frame of its own.
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), "alice");
  EXPECT_EQ(wire::verifySid(sid(), "another-secret"), std::nullopt);
}

TEST_F(DevSdkTest, InitWithoutAGameIdFails) {
  host::DevSdk sdk({kSecret, "alice", false});
  sdk.install();
  UCGameSDK::SDKParams noId;
  noId.put("orientation", 0);
  for (const UCGameSDK::SDKParams* p : {static_cast<const UCGameSDK::SDKParams*>(nullptr),
                                        static_cast<const UCGameSDK::SDKParams*>(&noId)}) {
    eng::LogCapture::clear();
    UCGameSDK::CUCGameSDK::initSDK(p);
    EXPECT_EQ(stepUntil([] { return !sid().empty(); }), -1);
    EXPECT_TRUE(logHas("initialisation failed"));
  }
}

TEST_F(DevSdkTest, WithoutAnAccountLoginWaitsUntilOneIsGiven) {
  host::DevSdk sdk({kSecret, "", false});
  sdk.install();
  UCGameSDK::CUCGameSDK::login();
  EXPECT_EQ(stepUntil([] { return !sid().empty(); }), -1);
  EXPECT_TRUE(sdk.isLoginWaiting());
  std::string error;
  ASSERT_TRUE(sdk.giveAccount("bob", &error)) << error;
  EXPECT_FALSE(sdk.isLoginWaiting());
  EXPECT_TRUE(sid().empty());
  ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), "bob");
}

TEST_F(DevSdkTest, AnAccountGivenEarlyServesTheNextLogin) {
  host::DevSdk sdk({kSecret, "", false});
  sdk.install();
  ASSERT_TRUE(sdk.giveAccount("carol", nullptr));
  EXPECT_EQ(stepUntil([] { return !sid().empty(); }), -1);
  UCGameSDK::CUCGameSDK::login();
  ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), "carol");
}

TEST_F(DevSdkTest, BadAccountNamesAreRefused) {
  host::DevSdk sdk({kSecret, "", false});
  sdk.install();
  UCGameSDK::CUCGameSDK::login();
  step();
  const std::string refused[] = {"", "a b", "x.y", "名字", std::string(33, 'a'), "a\n"};
  for (const std::string& name : refused) {
    std::string error;
    EXPECT_FALSE(sdk.giveAccount(name, &error)) << name;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(sdk.isLoginWaiting());
    EXPECT_EQ(sdk.account(), "");
  }
  EXPECT_EQ(stepUntil([] { return !sid().empty(); }), -1);
  // The longest and the odd characters that are allowed.
  ASSERT_TRUE(sdk.giveAccount(std::string(32, 'z'), nullptr));
  ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), std::string(32, 'z'));
  ASSERT_TRUE(sdk.giveAccount("A-b_9", nullptr));
  EXPECT_EQ(sdk.account(), "A-b_9");
}

TEST_F(DevSdkTest, LogoutForgetsARunTimeAccountButNotTheCommandLinesOne) {
  struct Case {
    const char* commandLine;
    const char* afterLogout;
  };
  for (const Case& c : {Case{"", ""}, Case{"erin", "erin"}}) {
    eng::LogCapture::clear();
    host::DevSdk sdk({kSecret, c.commandLine, false});
    sdk.install();
    ASSERT_TRUE(sdk.giveAccount("dave", nullptr));
    UCGameSDK::CUCGameSDK::logout();
    EXPECT_FALSE(logHas("sdk: logged out"));
    ASSERT_GT(stepUntil([] { return logHas("sdk: logged out"); }), 0);
    EXPECT_EQ(sdk.account(), c.afterLogout);
    // The way back to the loading scene waits on the next frame; drop it.
    eng::Director::destroyInstance();
  }
}

TEST_F(DevSdkTest, PayClosesItsScreenOnALaterFrameAndRefusesAnOrderNotSignedByTheServer) {
  host::DevSdkOptions options{kSecret, "alice", false};
  options.paymentKey = "pay-key";
  options.payAccepts = false;
  host::DevSdk sdk(options);
  sdk.install();
  auto order = [](const std::string& key) {
    wire::PayFields fields = {{"accountId", "alice"},
                              {"amount", "6.00"},
                              {"callbackInfo", "player=1"},
                              {"cpOrderId", "o-17"}};
    UCGameSDK::SDKParams params;
    for (const auto& [name, value] : fields) params.put(name.c_str(), value.c_str());
    params.put("signType", "MD5");
    params.put("sign", wire::paySign(fields, key).c_str());
    return params;
  };
  // The player cancels: the screen closes on a later frame, nothing is paid.
  UCGameSDK::SDKParams signedOrder = order("pay-key");
  UCGameSDK::CUCGameSDK::pay(&signedOrder);
  EXPECT_FALSE(logHas("sdk: pay screen closed"));
  ASSERT_GT(stepUntil([] { return logHas("sdk: pay screen closed"); }), 0);
  EXPECT_TRUE(logHas("payment of order o-17 cancelled"));

  // An order signed with another key is not the game server's: refused, and the screen
  // closes so the game is not left waiting.
  eng::LogCapture::clear();
  UCGameSDK::SDKParams forged = order("another key");
  UCGameSDK::CUCGameSDK::pay(&forged);
  ASSERT_GT(stepUntil([] { return logHas("sdk: pay screen closed"); }), 0);
  EXPECT_TRUE(logHas("pay refused: the order's signature is not the game server's"));
  // The game's confirmation request waits on the next frame; this test stops short of it.
  eng::Director::destroyInstance();

  eng::LogCapture::clear();
  UCGameSDK::CUCGameSDK::pay(nullptr);
  EXPECT_EQ(stepUntil([] { return logHas("sdk: pay screen closed"); }), -1);
  EXPECT_TRUE(logHas("pay refused"));
}

TEST_F(DevSdkTest, InAWindowThePayScreenCoversTheGameUntilThePlayerCancels) {
  eng::Scene* scene = runSceneWithBoxArt();
  int under = 0;
  eng::ui::Button* game = eng::ui::Button::create(host::DevLoginBox::kButtonFrame, "", "",
                                                  eng::ui::Widget::TextureResType::PLIST);
  ASSERT_NE(game, nullptr);
  game->setPosition(eng::Vec2(200, 200));
  game->addClickEventListener([&](eng::Ref*) { ++under; });
  scene->addChild(game);

  host::DevSdkOptions options{kSecret, "alice", true};
  options.paymentKey = "pay-key";
  options.payBox = true;
  host::DevSdk sdk(options);
  sdk.install();
  const wire::PayFields fields = {{"accountId", "alice"},
                                  {"amount", "68.00"},
                                  {"callbackInfo", "player=1"},
                                  {"cpOrderId", "o-5"}};
  UCGameSDK::SDKParams order;
  for (const auto& [name, value] : fields) order.put(name.c_str(), value);
  order.put("signType", "MD5");
  order.put("sign", wire::paySign(fields, "pay-key"));
  UCGameSDK::CUCGameSDK::pay(&order);
  ASSERT_GT(stepUntil([&] { return sdk.payBox() != nullptr; }), 0);
  auto* amount = dynamic_cast<eng::Label*>(eng::query::byName(scene, "DevPayAmount"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getString(), "支付 ¥68.00");
  // The game under the screen gets no touch; the screen stays until a button is pressed.
  eng::input::tap(eng::Vec2(200, 200));
  step();
  EXPECT_EQ(under, 0);
  EXPECT_FALSE(logHas("sdk: pay screen closed"));
  ASSERT_TRUE(eng::input::tapNode(eng::query::byName(scene, "DevPayCancel")));
  ASSERT_GT(stepUntil([] { return logHas("sdk: pay screen closed"); }), 0);
  EXPECT_TRUE(logHas("payment of order o-5 cancelled"));
  EXPECT_EQ(sdk.payBox(), nullptr);
  EXPECT_EQ(eng::query::byName(scene, "DevPayBox"), nullptr);
  eng::Director::destroyInstance();
}

TEST_F(DevSdkTest, InAWindowTheLoginBoxAsksForTheAccount) {
  eng::Scene* scene = runSceneWithBoxArt();
  host::DevSdk sdk({kSecret, "", true});
  sdk.install();
  UCGameSDK::CUCGameSDK::login();
  step();
  ASSERT_NE(sdk.loginBox(), nullptr);
  EXPECT_EQ(eng::query::byName(scene, "DevLoginBox"), sdk.loginBox());
  // Asked again while it is up: still one box.
  UCGameSDK::CUCGameSDK::login();
  step();
  EXPECT_EQ(sdk.loginBox()->getParent(), scene);

  auto* field = dynamic_cast<eng::ui::EditBox*>(eng::query::byName(scene, "DevLoginAccount"));
  eng::Node* button = eng::query::byName(scene, "DevLoginButton");
  ASSERT_TRUE(field && button);
  ASSERT_TRUE(eng::input::tapNode(field));
  eng::input::typeText("no good");
  ASSERT_TRUE(eng::input::tapNode(button));
  EXPECT_FALSE(eng::query::byName(scene, "DevLoginMessage")->getDisplayText().empty());
  EXPECT_TRUE(sdk.isLoginWaiting());

  field->setText("frank");
  ASSERT_TRUE(eng::input::tapNode(button));
  EXPECT_EQ(sdk.loginBox(), nullptr);
  EXPECT_EQ(eng::query::byName(scene, "DevLoginBox"), nullptr);
  ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), "frank");
}

TEST_F(DevSdkTest, TheAutomationLoginCommandGivesTheAccount) {
  eng::FrameLoop loop;
  host::AutomationCommands commands(loop);
  auto run = [&](const char* account) {
    Json::Value c(Json::objectValue);
    c["cmd"] = "login";
    if (account) c["account"] = account;
    return commands.run(c);
  };
  EXPECT_FALSE(run("gina")["ok"].asBool());  // no dev SDK yet

  host::DevSdk sdk({kSecret, "", false});
  sdk.install();
  commands.setAccountHandler([&](const std::string& name, std::string* why, bool* answered) {
    return sdk.giveAccount(name, why, answered);
  });
  UCGameSDK::CUCGameSDK::login();
  step();
  EXPECT_FALSE(run(nullptr)["ok"].asBool());
  Json::Value bad = run("not valid");
  EXPECT_FALSE(bad["ok"].asBool());
  EXPECT_TRUE(bad["error"].isString());
  Json::Value good = run("gina");
  ASSERT_TRUE(good["ok"].asBool());
  EXPECT_TRUE(good["answered"].asBool());
  ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), "gina");
  // With no login waiting it only keeps the account.
  EXPECT_FALSE(run("hana")["answered"].asBool());
  EXPECT_EQ(sdk.account(), "hana");
}

TEST_F(DevSdkTest, TheLoginBoxCoversTheGameKeepsTheKeyboardAndFollowsTheRunningScene) {
  eng::Scene* scene = runSceneWithBoxArt();
  // A game button where the game's login button sits, below the box's panel.
  int gamePresses = 0;
  auto* gameButton = eng::ui::Button::create(host::DevLoginBox::kButtonFrame, "", "",
                                             eng::ui::Widget::TextureResType::PLIST);
  ASSERT_NE(gameButton, nullptr);
  gameButton->setPosition(eng::Vec2(540, 499));
  gameButton->addClickEventListener([&](eng::Ref*) { ++gamePresses; });
  scene->addChild(gameButton);

  host::DevSdk sdk({kSecret, "", true});
  sdk.install();
  UCGameSDK::CUCGameSDK::login();
  step();
  ASSERT_NE(sdk.loginBox(), nullptr);
  EXPECT_TRUE(sdk.loginBox()->hasKeyboard());
  eng::input::tap(eng::Vec2(540, 499));
  EXPECT_EQ(gamePresses, 0);
  // Typed straight away, without a click on the field first.
  eng::input::typeText("fr");

  eng::Scene* next = eng::Scene::create();
  eng::Director::getInstance()->replaceScene(next);
  step();
  step();
  ASSERT_NE(sdk.loginBox(), nullptr);
  EXPECT_EQ(sdk.loginBox()->getScene(), next);
  EXPECT_TRUE(sdk.loginBox()->hasKeyboard());
  eng::input::typeText("ank");
  eng::input::pressReturn();
  EXPECT_EQ(sdk.loginBox(), nullptr);
  ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
  EXPECT_EQ(wire::verifySid(sid(), kSecret), "frank");
}

// A login the game asked for on its own carries on when its login layer came up on the same
// scene, before or after the answer; one asked by that layer's button, or a layer on another
// scene, is left to the game. Pressing the layer's button asks the SDK to log in again.
TEST_F(DevSdkTest, ABoxAnswerCarriesOnTheGamesOwnLoginOnlyWhenNobodyElseWill) {
  enum class Layer { ASKED_WITH_ITS_BUTTON, UP_BEFORE_THE_ANSWER, UP_AFTER_IT, ON_A_NEW_SCENE };
  struct Case {
    Layer layer;
    bool carriedOn;
  };
  const Case cases[] = {{Layer::ASKED_WITH_ITS_BUTTON, false},
                        {Layer::UP_BEFORE_THE_ANSWER, true},
                        {Layer::UP_AFTER_IT, true},
                        {Layer::ON_A_NEW_SCENE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layer));
    eng::Scene* scene = runSceneWithBoxArt();
    eng::LogCapture::clear();
    {
      host::DevSdk sdk({kSecret, "", true});
      sdk.install();
      // Kept while it waits to be put up.
      eng::RefPtr<LayerLogin> layer(LayerLogin::create());
      ASSERT_TRUE(layer);
      if (c.layer == Layer::ASKED_WITH_ITS_BUTTON) {
        scene->addChild(layer.get());
        ASSERT_TRUE(eng::input::tapNode(layer->getLoginButton()));
      } else {
        UCGameSDK::CUCGameSDK::login();
      }
      step();
      ASSERT_NE(sdk.loginBox(), nullptr);
      if (c.layer == Layer::UP_BEFORE_THE_ANSWER) scene->addChild(layer.get());
      eng::input::typeText("ivy");
      eng::input::pressReturn();
      step();
      if (c.layer == Layer::UP_AFTER_IT) scene->addChild(layer.get());
      if (c.layer == Layer::ON_A_NEW_SCENE) {
        eng::Scene* next = eng::Scene::create();
        next->addChild(layer.get());
        eng::Director::getInstance()->replaceScene(next);
      }
      ASSERT_GT(stepUntil([] { return !sid().empty(); }), 0);
      // Short of the layer's first poll (0.5 s), which would send the token login.
      for (int i = 0; i < 5; ++i) step();
      EXPECT_EQ(logHas("the game's login carries on"), c.carriedOn);
      EXPECT_EQ(logCount("dev sdk: ivy logs in"), c.carriedOn ? 2 : 1);
    }
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
}

}  // namespace
