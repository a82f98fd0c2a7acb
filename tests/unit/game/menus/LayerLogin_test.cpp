// The login layer: the SDK's login first, the token login once the SDK has handed over its
// login id, then the menu, the nickname layer or the button again by the server's answer.
#include "menus/LayerLogin.h"

#include <gtest/gtest.h>

#include <ostream>

#include "MenuScreenFixture.h"
#include "menus/LayerMenuUI.h"
#include "menus/LayerNickname.h"
#include "ui/LayerLoad.h"

namespace {

class LayerLoginTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    ScreenFactories::menuBars() = [] { return LayerMenuUI::create(); };
    registerSdk("login", &sdkLogins_);
    connect();
    scene_ = runPlainScene();
    login_ = LayerLogin::create();
    ASSERT_NE(login_, nullptr);
    scene_->addChild(login_);
    step();
  }

  // Presses the button and lets the SDK hand over its login id: the token login goes out.
  void logIn(const std::string& sid) {
    ASSERT_TRUE(eng::input::tapNode(login_->getLoginButton()));
    global()->sdkSid = sid;
    steps(31);
    std::vector<uint8_t> token = request(1009);
    ASSERT_GT(token.size(), 10u);
    EXPECT_EQ(std::string(token.begin() + 10, token.end()), sid);
  }
  void answerToken(int16_t c, int32_t id) {
    std::vector<uint8_t> body = code(c);
    if (c == 0 || c == 3) {
      Peer::putInt(body, id);
      Peer::putString(body, "acc-" + std::to_string(id));
    }
    answer(1010, body);
  }
  LayerLoad* waiting() const { return dynamic_cast<LayerLoad*>(ofType(login_, "LayerLoad")); }

  eng::Scene* scene_ = nullptr;
  LayerLogin* login_ = nullptr;
  int sdkLogins_ = 0;
};

TEST_F(LayerLoginTest, WaitsForTheSdkLoginIdBeforeSendingTheTokenLogin) {
  EXPECT_EQ(login_->getLoginButton()->getPosition(), eng::Vec2(540, 0.26f * 1920));
  EXPECT_EQ(login_->getLoginButton()->getFrameName(), "LoginBar.png");
  ASSERT_TRUE(eng::input::tapNode(login_->getLoginButton()));
  EXPECT_EQ(sdkLogins_, 1);

  // The SDK has not answered yet (or the player cancelled): the poll keeps waiting.
  steps(120);
  EXPECT_TRUE(peer_.quietFor(0.2));
  EXPECT_EQ(waiting(), nullptr);

  global()->sdkSid = "dora.mac";
  steps(31);  // one poll of 0.5 s
  std::vector<uint8_t> token = request(1009);
  EXPECT_EQ(std::string(token.begin() + 10, token.end()), "dora.mac");
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(waiting()->getLocalZOrder(), 100);
  // The poll has stopped: no second token login.
  steps(60);
  EXPECT_TRUE(peer_.quietFor(0.2));
}

TEST_F(LayerLoginTest, AKnownPlayerLandsOnTheMenuOnceThePlayerDataAndChestsAreIn) {
  logIn("erin.mac");
  answerToken(0, 41);
  sendPlayerData("Erin");
  request(10001);  // the groups ask for the chests
  // Still waiting: the chest answer is what releases the layer.
  steps(10);
  EXPECT_EQ(runningType(), "Scene");
  sendChests();
  ASSERT_TRUE(stepUntil([] { return runningType() == "SceneMenu"; }));
  EXPECT_EQ(global()->selfUser->getUserID(), 41);
  EXPECT_NE(labelWith("Erin"), nullptr);
}

struct RefusedOrNew {
  int16_t code;
  bool nickname;  // the nickname layer comes up instead of the button staying
};
void PrintTo(const RefusedOrNew& c, std::ostream* os) { *os << "code " << c.code; }

class LayerLoginAnswerTest : public LayerLoginTest,
                             public testing::WithParamInterface<RefusedOrNew> {};

TEST_P(LayerLoginAnswerTest, ANewPlayerChoosesANameAndARefusedOneMayTryAgain) {
  const RefusedOrNew c = GetParam();
  logIn("fay.mac");
  answerToken(c.code, 52);
  ASSERT_TRUE(stepUntil([this] { return waiting() == nullptr; }));
  step();
  EXPECT_EQ(runningType(), "Scene");
  auto* nickname = dynamic_cast<LayerNickname*>(ofType(login_, "LayerNickname"));
  EXPECT_EQ(nickname != nullptr, c.nickname);
  EXPECT_EQ(login_->getLoginButton()->isVisible(), !c.nickname);
  if (c.nickname) return;

  // The button works again.
  EXPECT_EQ(global()->selfUser->getUserID(), 0);
  ASSERT_TRUE(eng::input::tapNode(login_->getLoginButton()));
  EXPECT_EQ(sdkLogins_, 2);
  steps(31);
  request(1009);
}

INSTANTIATE_TEST_SUITE_P(Answers, LayerLoginAnswerTest,
                         testing::Values(RefusedOrNew{3, true}, RefusedOrNew{1, false}),
                         [](const testing::TestParamInfo<RefusedOrNew>& p) {
                           return "Code" + std::to_string(p.param.code) +
                                  (p.param.nickname ? "NewPlayer" : "Refused");
                         });

}  // namespace
