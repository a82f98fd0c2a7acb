// The result screen: the banners, light, mark and sound of each outcome, the gains in their
// labels, the confirm button's requests after a bot battle and a player battle, and no touch
// reaching what lies under it.
#include "battle/LayerOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "eng/ui/Button.h"
#include "wire/Message.h"
#include "wire/messages/Battle.h"

namespace {

// Puts the result screen over a plain running scene and judges it by its nodes, the audio history
// and the packets the server peer receives. Each test fills a DataOver with outcome() and hands it
// to show(), which adds the screen and runs 60 frames before the test looks up pictures by frame
// name or nodes by name. The audio history and global() outlive a single pass of a loop, so what a
// case depends on is cleared or set before show(). Passes that share a scene take the screen off
// again before the next one.
class LayerOverTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    runPlainScene();
  }

  // The result word also forms the picture and sound names the tests look up, so "win" leads to
  // frameup_win.png. The default gains serve tests that look only at the outcome.
  static DataOver outcome(const std::string& result, int cups = 12, int golds = 30, int exp = 50) {
    DataOver data;
    data.setResult(result);
    data.setCups(cups);
    data.setGolds(golds);
    data.setExp(exp);
    return data;
  }
  // The screen over the running scene, with its banners and button grown in.
  static LayerOver* show(const DataOver& data) {
    LayerOver* layer = LayerOver::createOver(data);
    EXPECT_NE(layer, nullptr) << data.getResult();
    // An ASSERT cannot be used in a function that returns a value, so a failed creation is handed
    // on as null and each caller asserts on it.
    if (!layer) return nullptr;
    running()->addChild(layer, 50);
    steps(60);
    return layer;
  }
  // Searches everything played since the history was last cleared. Without clearing first, a sound
  // from an earlier outcome would count for the present one.
  static bool played(const std::string& path) {
    const std::vector<std::string> paths = playedPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
  }
};

TEST_F(LayerOverTest, EachOutcomeShowsItsOwnBannersAndSound) {
  struct Case {
    const char* result;
    bool light;
  };
  const std::vector<std::string> all = {"win", "lose", "draw"};
  for (const Case& c : {Case{"win", true}, Case{"lose", false}, Case{"draw", false}}) {
    SCOPED_TRACE(c.result);
    // Cleared before the music starts, so a STOP found below belongs to this pass.
    eng::AudioEngine::getInstance()->clearHistory();
    MySound::getInstance()->playBGM("audio/backbattle.mp3");
    LayerOver* layer = show(outcome(c.result));
    ASSERT_NE(layer, nullptr);
    for (const std::string& other : all) {
      // For "lose" this is true once and false for "win" and "draw", so the three checks below
      // demand the outcome's own pictures and sound and also the absence of the others'.
      const bool mine = other == c.result;
      EXPECT_EQ(eng::query::byFrame(layer, "frameup_" + other + ".png") != nullptr, mine) << other;
      EXPECT_EQ(eng::query::byFrame(layer, "framedown_" + other + ".png") != nullptr, mine)
          << other;
      EXPECT_EQ(played("audio/game_" + other + ".mp3"), mine) << other;
    }
    eng::Node* light = eng::query::byName(layer, "gameLight");
    ASSERT_EQ(light != nullptr, c.light);
    if (light) {
      // Only a change of angle is asked for, not a speed or a direction.
      const float before = light->getRotation();
      steps(60);
      EXPECT_NE(light->getRotation(), before) << "the light turns";
    }
    const auto& calls = eng::AudioEngine::getInstance()->history();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const eng::AudioEngine::Call& call) {
      return call.kind == eng::AudioEngine::Call::Kind::STOP;
    })) << "the battle music stops";
    layer->removeFromParent();
    step();
  }
}

// The end type is read from the global battle result, since outcome() sets none. For a win, 0
// gives renshu.png, 2 gives chaoshi.png and 1 gives no picture. A loss with type 0 shows none
// either, so the type counts only together with a win.
TEST_F(LayerOverTest, AWinIsMarkedByTheRecordsEndType) {
  struct Case {
    const char* result;
    int endType;
    const char* mark;  // null: no picture
  };
  for (const Case& c : {Case{"win", 0, "renshu.png"}, Case{"win", 2, "chaoshi.png"},
                        Case{"win", 1, nullptr}, Case{"lose", 0, nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.result << " with end type " << c.endType);
    global()->battleResult.setEndType(c.endType);
    LayerOver* layer = show(outcome(c.result));
    ASSERT_NE(layer, nullptr);
    for (const char* picture : {"renshu.png", "chaoshi.png"}) {
      // The null test must come first, because a std::string cannot be built from a null pointer.
      const bool shown = c.mark && std::string(c.mark) == picture;
      EXPECT_EQ(eng::query::byFrame(layer, picture) != nullptr, shown) << picture;
    }
    layer->removeFromParent();
    step();
  }
}

TEST_F(LayerOverTest, TheGainsStandInTheirOwnLabels) {
  struct Case {
    int cups, golds, exp;
  };
  // The three gains differ in the second and third case, so swapped labels would be noticed, and
  // -25 checks that lost cups keep their sign.
  for (const Case& c : {Case{0, 0, 0}, Case{12, 30, 50}, Case{-25, 0, 7}}) {
    SCOPED_TRACE(testing::Message() << c.cups << " " << c.golds << " " << c.exp);
    LayerOver* layer = show(outcome("win", c.cups, c.golds, c.exp));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->cupsLabel->getString(), std::to_string(c.cups));
    EXPECT_EQ(layer->goldLabel->getString(), std::to_string(c.golds));
    EXPECT_EQ(layer->expLabel->getString(), std::to_string(c.exp));
    // Top to bottom: cups, gold, experience.
    EXPECT_GT(layer->cupsLabel->getPositionY(), layer->goldLabel->getPositionY());
    EXPECT_GT(layer->goldLabel->getPositionY(), layer->expLabel->getPositionY());
    layer->removeFromParent();
    step();
  }
}

TEST_F(LayerOverTest, ConfirmingReportsTheBotsDeckOnlyAfterABotBattle) {
  connect();
  ScreenFactories::menuBars() = [] { return eng::Node::create(); };
  // This number has to come back as the room of the bot's packet below.
  global()->oppoUser.setRoomNum(7);
  global()->intialBotCard();
  for (bool bot : {true, false}) {
    SCOPED_TRACE(bot ? "bot battle" : "player battle");
    global()->isBotBattle = bot;
    // The first pass ends in SceneMenu, so each pass starts on a fresh scene, and the step makes
    // it the running one before show() uses it.
    director()->replaceScene(eng::Scene::create());
    step();
    LayerOver* layer = show(outcome("lose"));
    ASSERT_NE(layer, nullptr);
    // Taken before the tap, so both lookups after it search the scene the screen stood on.
    eng::Scene* battle = running();
    ASSERT_TRUE(eng::input::tapNode(eng::query::byName(layer, "confirmButton")));
    step();
    EXPECT_EQ(ofType(battle, "LayerOver"), nullptr) << "the screen goes at once";
    EXPECT_NE(ofType(battle, "LayerLoad"), nullptr) << "the wait for the chests";
    if (bot) {
      const std::vector<uint8_t> deck = request(6015);
      // The packet's first four bytes are cut off before decoding. The result is optional, so a
      // packet that cannot be decoded stops the test before its fields are read.
      const std::optional<wire::msg::out::BotCardPacket> sent =
          wire::msg::decode<wire::msg::out::BotCardPacket>(
              std::span<const uint8_t>(deck).subspan(4));
      ASSERT_TRUE(sent);
      EXPECT_EQ(sent->room, 7);
      EXPECT_EQ(sent->slates.size(), 14u);
    }
    request(10001);
    sendChests();
    // The chests' answer crosses a real socket: frames run until it has, in wall time.
    EXPECT_TRUE(stepUntil([] { return runningType() == "SceneMenu"; })) << runningType();
    EXPECT_TRUE(peer_.quietFor(0.05)) << "nothing more was sent";
  }
}

TEST_F(LayerOverTest, TouchesOutsideTheButtonDoNothing) {
  connect();
  // A button under the screen, as the battle's own are.
  int pressed = 0;
  eng::ui::Button* under =
      eng::ui::Button::create("yxqda.png", "yxqdl.png", "", eng::ui::Widget::TextureResType::PLIST);
  ASSERT_NE(under, nullptr);
  under->setPosition(eng::Vec2(200, 1800));
  // A tap raises more than one touch event; counting only ENDED makes one press count as one.
  under->addTouchEventListener([&pressed](eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED) ++pressed;
  });
  running()->addChild(under);
  LayerOver* layer = show(outcome("win"));
  ASSERT_NE(layer, nullptr);
  eng::Node* confirm = eng::query::byName(layer, "confirmButton");
  ASSERT_NE(confirm, nullptr);
  const eng::Vec2 button = eng::input::centreOf(confirm);
  // The points are the covered button itself, the middle, a corner, and a spot 200 above the
  // confirm button's centre, close to it but meant to miss.
  for (const eng::Vec2& at : {eng::input::centreOf(under), eng::Vec2(540, 1100), eng::Vec2(5, 5),
                              eng::Vec2(button.x, button.y + 200)}) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    eng::input::tap(at);
    step();
    EXPECT_EQ(pressed, 0) << "a touch went under the screen";
    // Compared with the pointer, so the very same screen must still stand, not a new one of its
    // type.
    EXPECT_EQ(ofType(running(), "LayerOver"), layer);
  }
  EXPECT_TRUE(layer->touchBegan);
  EXPECT_TRUE(peer_.quietFor(0.05)) << "nothing was sent";
}

}  // namespace
