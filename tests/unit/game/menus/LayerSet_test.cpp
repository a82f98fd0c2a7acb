// The settings screen: the sound switches that MySound keeps, the gift code, the close
// animation and the logout that leads back to the login layer.
#include "menus/LayerSet.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "app/Settings.h"
#include "menus/LayerLogin.h"
#include "platform/SdkCallbacks.h"
#include "ui/LayerLoad.h"

namespace {

// SetUp prepares the player, the connection and a plain scene but does not build the screen,
// because some tests must first change what it reads. Each test calls open() when that is done and
// then works through set_. The sound tests compare the switches on screen with the state of
// MySound, while the gift code and logout tests follow a tap out to the test peer or a registered
// SDK function and back.
class LayerSetTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
  }
  // settings() is shared by the whole program. The logout test writes the peer's address and port
  // into it, which must not reach the next test.
  void TearDown() override {
    settings() = Settings();
    MenuScreenFixture::TearDown();
  }
  void open() {
    set_ = LayerSet::create();
    ASSERT_NE(set_, nullptr);
    scene_->addChild(set_);
    step();
  }
  void typeCode(const std::string& code) {
    ASSERT_TRUE(eng::input::tapNode(set_->getCodeBox()));
    eng::input::typeText(code);
    step();
  }
  // Each switch is a pair of items of which exactly one is visible. The visible one shows the
  // present state, and tapping it changes to the other.
  void expectSwitches(bool music, bool effects) {
    EXPECT_EQ(set_->getMusicOn()->isVisible(), music);
    EXPECT_EQ(set_->getMusicOff()->isVisible(), !music);
    EXPECT_EQ(set_->getEffectsOn()->isVisible(), effects);
    EXPECT_EQ(set_->getEffectsOff()->isVisible(), !effects);
  }
  static eng::Node* waiting() { return ofType(running(), "LayerLoad"); }

  eng::Scene* scene_ = nullptr;
  LayerSet* set_ = nullptr;
};

TEST_F(LayerSetTest, TheScreenIsLaidOutOverADarkBacking) {
  open();
  eng::LayerColor* backing = set_->getBacking();
  ASSERT_NE(backing, nullptr);
  EXPECT_EQ(backing->getOpacity(), 125);
  EXPECT_EQ(backing->getColor(), eng::Color3B::BLACK);
  ASSERT_NE(eng::query::byFrame(set_, "groundset.png"), nullptr);
  EXPECT_EQ(eng::query::byFrame(set_, "groundset.png")->getPosition(), eng::Vec2(540, 960));
  EXPECT_EQ(set_->getCloseButton()->getPosition(), eng::Vec2(0.895f * 1080, 0.825f * 1920));

  // The other three items are placed from this point: the off items 1.05 item widths to the right,
  // the effects row 150 lower.
  const eng::Vec2 on(0.56f * 1080, 0.685f * 1920);
  const float width = set_->getMusicOn()->getContentSize().width;
  EXPECT_EQ(set_->getMusicOn()->getPosition(), on);
  EXPECT_EQ(set_->getMusicOff()->getPosition(), eng::Vec2(on.x + 1.05f * width, on.y));
  EXPECT_EQ(set_->getEffectsOn()->getPosition(), eng::Vec2(on.x, on.y - 150));
  EXPECT_EQ(set_->getEffectsOff()->getPosition(), eng::Vec2(on.x + 1.05f * width, on.y - 150));

  for (eng::ui::Button* b : {set_->getLogoutButton(), set_->getRedeemButton()}) {
    EXPECT_FLOAT_EQ(b->getScale(), 0.8f);
    EXPECT_TRUE(b->isPressedActionEnabled());
  }
  EXPECT_EQ(set_->getLogoutButton()->getPosition(), eng::Vec2(540, 0.4f * 1920));
  EXPECT_EQ(set_->getRedeemButton()->getPosition(), eng::Vec2(0.75f * 1080, 0.51f * 1920));

  eng::ui::EditBox* box = set_->getCodeBox();
  EXPECT_EQ(box->getPosition(), eng::Vec2(450, 0.505f * 1920));
  EXPECT_EQ(box->getContentSize(), eng::Size(410, 81));
  EXPECT_EQ(box->getMaxLength(), 65);
  EXPECT_FLOAT_EQ(box->getScaleX(), 1.2f);
  EXPECT_FLOAT_EQ(box->getScaleY(), 0.95f);
  EXPECT_EQ(box->getBackgroundOpacity(), 0);
  EXPECT_EQ(box->getInputMode(), eng::ui::EditBox::InputMode::SINGLE_LINE);
  EXPECT_EQ(box->getReturnType(), eng::ui::EditBox::KeyboardReturnType::DONE);
}

class SoundSwitchesTest : public LayerSetTest,
                          public testing::WithParamInterface<std::pair<bool, bool>> {};

TEST_P(SoundSwitchesTest, TheShownItemsFollowMySound) {
  const auto [music, effects] = GetParam();
  // Both values are set before open(), since the screen takes the state of its switches from
  // MySound when it is built.
  MySound::getInstance()->setEnableBGM(music);
  MySound::getInstance()->setEnableEffect(effects);
  open();
  expectSwitches(music, effects);
}

// All four combinations are run, so a switch that follows the wrong one of the two values is
// caught.
INSTANTIATE_TEST_SUITE_P(Switches, SoundSwitchesTest,
                         testing::Values(std::pair{true, true}, std::pair{false, true},
                                         std::pair{true, false}, std::pair{false, false}),
                         [](const testing::TestParamInfo<std::pair<bool, bool>>& p) {
                           // The first part must become a std::string, because two C strings
                           // cannot be joined with a plus sign.
                           return std::string(p.param.first ? "MusicOn" : "MusicOff") +
                                  (p.param.second ? "EffectsOn" : "EffectsOff");
                         });

TEST_F(LayerSetTest, TheMusicSwitchStopsAndRestartsTheMenuMusic) {
  MySound* sound = MySound::getInstance();
  sound->playBGM("audio/backmain.mp3");
  // The id identifies one playback, so it tells below whether the music was stopped, left alone or
  // started anew.
  const int first = sound->bgmId;
  open();
  // The visible "on" item is the one that turns the music off.
  ASSERT_TRUE(eng::input::tapNode(set_->getMusicOn()));
  EXPECT_EQ(eng::AudioEngine::getInstance()->getState(first), eng::AudioEngine::State::NONE);
  EXPECT_FALSE(sound->enableBGM);
  expectSwitches(false, true);
  // Nothing plays while music is off.
  sound->playBGM("audio/backmain.mp3");
  // An unchanged id shows that the refused call started no new playback.
  EXPECT_EQ(sound->bgmId, first);

  ASSERT_TRUE(eng::input::tapNode(set_->getMusicOff()));
  EXPECT_TRUE(sound->enableBGM);
  // The stopped playback is not resumed; switching on starts a new one under a new id.
  EXPECT_NE(sound->bgmId, first);
  EXPECT_EQ(eng::AudioEngine::getInstance()->getState(sound->bgmId),
            eng::AudioEngine::State::PLAYING);
  EXPECT_EQ(playedPaths().back(), "audio/backmain.mp3");
  expectSwitches(true, true);
}

TEST_F(LayerSetTest, TheEffectsSwitchSilencesTheEffects) {
  MySound* sound = MySound::getInstance();
  open();
  ASSERT_TRUE(eng::input::tapNode(set_->getEffectsOn()));
  EXPECT_FALSE(sound->enableEffect);
  expectSwitches(true, false);
  // Cleared after the tap, so only the playEffect call below can add to the history.
  eng::AudioEngine::getInstance()->clearHistory();
  sound->playEffect("audio/1.mp3");
  EXPECT_TRUE(playedPaths().empty());

  ASSERT_TRUE(eng::input::tapNode(set_->getEffectsOff()));
  EXPECT_TRUE(sound->enableEffect);
  expectSwitches(true, true);
  sound->playEffect("audio/1.mp3");
  // Exactly one entry: the history was not cleared again, so the tap that turned the effects on
  // made no sound of its own.
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/1.mp3"});
}

TEST_F(LayerSetTest, AnEmptyCodeSendsNothing) {
  open();
  ASSERT_TRUE(eng::input::tapNode(set_->getRedeemButton()));
  step();
  // A waiting layer here would stay up for good, as no request went out that could be answered.
  EXPECT_EQ(waiting(), nullptr);
  EXPECT_TRUE(peer_.quietFor(0.1));
}

// One answer to a gift code. The map goes from a text-table index to the frame on which that text
// is first seen, so {61, 60} means entry 61 comes up on frame 60.
struct CodeCase {
  bool accepted;
  // The text-table entries floated and the frame each comes up on after the answer.
  std::map<size_t, int> texts;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << (c.accepted ? "accepted" : "refused"); }

class GiftCodeTest : public LayerSetTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(GiftCodeTest, ACodeIsSentAndItsAnswerToldInTexts) {
  const CodeCase c = GetParam();
  open();
  typeCode("SPRING-2024");
  EXPECT_EQ(set_->getGiftCode(), "SPRING-2024");
  ASSERT_TRUE(eng::input::tapNode(set_->getRedeemButton()));
  std::vector<uint8_t> sent = request(14007);
  // As in the nickname request, the string starts at byte 14 and fills the rest of the packet.
  EXPECT_EQ(std::string(sent.begin() + 14, sent.end()), "SPRING-2024");
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(waiting()->getLocalZOrder(), 200);

  // The answer (its handler comes with the reward messages).
  client()->isSuccess = c.accepted;
  // The result flag is set first because the answer is handled according to it.
  received::answerLastRequest();
  std::map<size_t, int> shown;
  // 150 frames are two and a half seconds. That covers the second text at frame 60 and leaves time
  // for any text that should not come.
  for (int frame = 0; frame < 150; ++frame) {
    step();
    for (size_t t : {59u, 60u, 61u}) {
      // emplace leaves an existing entry alone, so the map keeps the first frame of a text
      // although it is seen on many.
      if (labelWith(global()->texts[t])) shown.emplace(t, frame);
    }
  }
  EXPECT_EQ(waiting(), nullptr);
  // Comparing whole maps also fails on an extra text, such as the accepted text after a refusal.
  EXPECT_EQ(shown, c.texts);
}

// The second text comes when the first has floated away (1 s).
INSTANTIATE_TEST_SUITE_P(Answers, GiftCodeTest,
                         testing::Values(CodeCase{true, {{59, 0}, {61, 60}}},
                                         CodeCase{false, {{60, 0}}}),
                         [](const testing::TestParamInfo<CodeCase>& p) {
                           return std::string(p.param.accepted ? "Accepted" : "Refused");
                         });

TEST_F(LayerSetTest, ClosingDropsTheBackingAtOnceAndTheScreenAfterItsShrink) {
  open();
  // The backing leaves its parent during the tap, and the reference keeps it alive for the check.
  eng::RefPtr<eng::LayerColor> backing = set_->getBacking();
  eng::AudioEngine::getInstance()->clearHistory();
  ASSERT_TRUE(eng::input::tapNode(set_->getCloseButton()));
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/treasure.mp3"});
  // No frame runs between the tap and these two checks: the backing is gone at once, while the
  // screen is still there for its animation.
  EXPECT_EQ(backing->getParent(), nullptr);
  EXPECT_EQ(set_->getParent(), scene_);
  steps(6);
  // The screen first grows beyond its full size and then shrinks, so after 6 frames it is still
  // larger than normal. By frame 14 it has to be gone.
  EXPECT_GT(set_->getScale(), 1.0f);
  steps(8);
  // Searched by type because set_ must not be used once the scene has let go of the screen.
  EXPECT_EQ(ofType(scene_, "LayerSet"), nullptr);
}

TEST_F(LayerSetTest, LogoutGoesBackToTheLoginLayer) {
  // Points the program at the test peer, so the login layer that comes up after the logout has a
  // server on this machine.
  settings().serverAddress = "127.0.0.1";
  settings().serverPort = static_cast<uint16_t>(peer_.port());
  ScreenFactories::loginLayer() = [] { return LayerLogin::create(); };
  int logouts = 0;
  // Stands in for the platform's logout: it counts the call and reports success at once. The way
  // back to the login layer runs through that report.
  registerSdk("logout", &logouts, [] { platform::onLogoutSucceeded(); });
  global()->selfUser->setUserName("Jo");
  global()->sdkSid = "jo.mac";
  open();
  ASSERT_TRUE(eng::input::tapNode(set_->getLogoutButton()));
  EXPECT_EQ(logouts, 1);
  ASSERT_TRUE(stepUntil([] { return ofType(running(), "LayerLogin") != nullptr; }));
  EXPECT_EQ(runningType(), "SceneLoading");
  // The player's id, name and SDK session must all be emptied, or the next login would start with
  // the data of the last player.
  EXPECT_EQ(global()->selfUser->getUserID(), 0);
  EXPECT_EQ(global()->selfUser->getUserName(), "");
  EXPECT_TRUE(global()->sdkSid.empty());
}

}  // namespace
