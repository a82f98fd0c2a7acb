// The tutorial in the real headless game against the real server: a new player is walked
// through the whole of it, from the draw screen and the deck book to the scripted battle and
// its result, and lands on the menu with group 1 built; another new player skips it at once.
// Neither sees it again when the game is started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameClientProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

namespace {

constexpr int kFramesPerSecond = 60;
// A touch a quick player makes every half second; a picture is taken once the banners and
// pop-ins of the step have settled.
constexpr int kTouchFrames = kFramesPerSecond / 2;
constexpr int kSettleFrames = 2 * kFramesPerSecond;
// The centre of the deck grid's block (0, 0) and the side of a block.
constexpr double kGridX = 202, kGridY = 362, kBlock = 100;
// Where a touch meets no control of the menu, the book or the battle.
constexpr const char* kNowhere = R"({"cmd":"tap","x":540,"y":1000})";

constexpr const char* kGuide = R"({"class":"LayerGuide"})";
constexpr const char* kHighlight = R"({"name":"guideHighlight"})";
constexpr const char* kTarget = R"({"name":"guideTarget"})";
constexpr const char* kMenu = R"({"class":"LayerMenuUI"})";
constexpr const char* kWaiting = R"({"class":"LayerLoad"})";

struct Point {
  double x, y;
};

class TutorialTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(
        server.start(KORVEL_SERVER_BIN,
                     {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA, "--bot-wait", "1"},
                     dir.file("server.log")))
        << server.log();
  }
  bool startClient(const std::string& account) {
    return client.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(server.port()),
         "--account", account, "--paused", "--fast", "--seed", "7", "--screenshot-dir", dir.path()},
        dir.file(account + ".log"));
  }

  Json::Value ask(const std::string& json) {
    Json::Value answer = client.ask(json);
    EXPECT_TRUE(answer["ok"].asBool()) << json << ": " << answer["error"].asString();
    return answer;
  }
  Json::Value tree() { return ask(R"({"cmd":"tree"})")["tree"]; }
  // The centre of the first visible node the selector matches.
  Point centreOf(const std::string& selector) {
    const Json::Value box = ask(R"({"cmd":"find",)" + selector.substr(1))["box"];
    return {box[0].asDouble() + box[2].asDouble() / 2, box[1].asDouble() + box[3].asDouble() / 2};
  }
  // The frame or image the tutorial's highlight shows now.
  std::string highlightPicture() {
    for (const Json::Value& n : e2e::GameClientProcess::ofType(tree(), "Sprite")) {
      if (n["name"].asString() == "guideHighlight") return n["frame"].asString();
    }
    return "";
  }
  void tapNowhere() {
    ask(kNowhere);
    client.frames(kTouchFrames);
  }
  void tapHighlight() {
    ASSERT_TRUE(client.tap(kHighlight)) << highlightPicture();
    client.frames(kTouchFrames);
  }
  void screenshot(const std::string& name) {
    client.frames(kSettleFrames);
    ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.5})");
  }
  void drag(Point from, Point to) {
    ask(R"({"cmd":"drag","from":[)" + std::to_string(from.x) + "," + std::to_string(from.y) +
        R"(],"to":[)" + std::to_string(to.x) + "," + std::to_string(to.y) + R"(],"steps":8})");
    client.frames(kTouchFrames);
  }
  void chooseName(const std::string& nickname) {
    ASSERT_TRUE(client.waitForServer(R"({"name":"Nickname"})"))
        << client.logLines() << server.log();
    ASSERT_TRUE(client.tap(R"({"name":"Nickname"})"));
    ask(R"({"cmd":"type","text":")" + nickname + "\"}");
    ASSERT_TRUE(client.tap(R"({"frame":"zca.png"})"));
    ASSERT_TRUE(client.waitForServer(kMenu)) << client.logLines() << server.log();
  }
  // The achievements tab asks the server and waits for its answer: the requests sent before
  // it have been served when its screen opens.
  void roundTrip() {
    ASSERT_TRUE(client.tap(R"({"frame":"anniu_chengjiu1.png"})"));
    ASSERT_TRUE(client.waitForServer(R"({"class":"LayerHonor"})")) << client.logLines();
  }
  // The game started again for the same account comes to the menu without the tutorial.
  void restartSeesNoTutorial(const std::string& account) {
    client.stop();
    ASSERT_TRUE(startClient(account));
    ASSERT_TRUE(client.waitForServer(kMenu)) << client.logLines() << server.log();
    client.frames(kFramesPerSecond);
    EXPECT_FALSE(client.found(kGuide)) << "the tutorial came again";
  }
  // The pictures of the slates lying on the deck book's grid.
  std::vector<std::string> groupPictures() {
    std::vector<std::string> pictures;
    for (const Json::Value& s : e2e::GameClientProcess::ofType(tree(), "ItemSlate")) {
      pictures.push_back(s["frame"].asString());
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
  }

  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  e2e::GameClientProcess client;
};

TEST_F(TutorialTest, ANewPlayerWalksTheWholeTutorialAndLandsOnTheMenuWithHisGroup) {
  ASSERT_TRUE(startClient("pupil"));
  ASSERT_NO_FATAL_FAILURE(chooseName("学徒"));
  ASSERT_TRUE(client.found(kGuide));
  screenshot("tutorial-0.png");

  // Over the menu: the draw tab, the five slates, the deck tab.
  tapHighlight();
  ASSERT_TRUE(client.found(R"({"class":"LayerDraw"})")) << client.logLines();
  tapNowhere();
  for (int i = 0; i < 5; ++i) {
    tapHighlight();
    EXPECT_TRUE(client.found(R"({"class":"LayerShow"})"));
  }
  screenshot("tutorial-6.png");
  EXPECT_EQ(highlightPicture(), "anniu_kazu1.png");
  tapHighlight();
  ASSERT_TRUE(client.found(R"({"class":"LayerBook"})")) << client.logLines();
  tapNowhere();

  // The five slates into group 1, the category buttons between them.
  const Point blocks[] = {{0, 0}, {0, 1}, {1, 0}, {2, 1}, {2, 3}};
  for (int i = 0; i < 5; ++i) {
    const Point at = blocks[i];
    drag(centreOf(kHighlight), {kGridX + kBlock * at.y, kGridY + kBlock * at.x});
    if (i < 3) tapHighlight();
    if (i == 0) screenshot("tutorial-10.png");
  }
  EXPECT_EQ(highlightPicture(), "anniu_zhuye1.png");
  EXPECT_EQ(groupPictures().size(), 5u);

  // Home: the group is saved under the waiting layer, then the battle button.
  tapHighlight();
  ASSERT_TRUE(client.waitForServer(kWaiting, false, 10)) << client.logLines() << server.log();
  EXPECT_EQ(server.log().find("group save"), std::string::npos) << server.log();
  tapNowhere();
  EXPECT_EQ(highlightPicture(), "fight_nor.png");
  tapHighlight();
  ASSERT_TRUE(client.waitForServer(R"({"class":"SceneGame"})", true, 5)) << client.logLines();
  ASSERT_TRUE(client.found(kGuide));

  // The scripted battle: the opponent's move, slate 5 on its block, the end of the turn.
  tapNowhere();
  tapNowhere();
  screenshot("tutorial-22.png");
  drag(centreOf(kHighlight), centreOf(kTarget));
  ASSERT_FALSE(client.found(kTarget)) << "slate 5 did not land on its block " << client.logLines();
  tapHighlight();
  tapNowhere();
  tapNowhere();
  // Slate 66 onto the opponent's spell, then slate 107 into the blocks opened for it.
  drag(centreOf(kHighlight), centreOf(kTarget));
  EXPECT_EQ(highlightPicture(), "kuang3.png") << client.logLines();
  screenshot("tutorial-27.png");
  drag(centreOf(kHighlight), centreOf(kTarget));
  ASSERT_FALSE(client.found(kTarget)) << "slate 107 did not land " << client.logLines();

  // The faked win and its confirm.
  tapNowhere();
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerOver"})", 5)) << client.logLines();
  tapNowhere();
  tapNowhere();
  screenshot("tutorial-31.png");
  tapHighlight();
  ASSERT_TRUE(client.waitForServer(kMenu)) << client.logLines() << server.log();
  ASSERT_TRUE(client.waitForServer(kWaiting, false, 10)) << client.logLines();
  EXPECT_FALSE(client.found(kGuide));
  // The player acts on: the battle messages the server could not place were only logged.
  ASSERT_NO_FATAL_FAILURE(roundTrip());
  EXPECT_NE(server.log().find("sent battle message 6007 outside a battle"), std::string::npos);
  EXPECT_NE(server.log().find("sent battle message 6009 outside a battle"), std::string::npos);

  // Started again: no tutorial, and group 1 holds the five slates.
  ASSERT_NO_FATAL_FAILURE(restartSeesNoTutorial("pupil"));
  ASSERT_TRUE(client.tap(R"({"frame":"anniu_kazu1.png"})"));
  ASSERT_TRUE(client.waitForServer(R"({"class":"LayerBook"})")) << client.logLines();
  // The book opens on group 1.
  EXPECT_TRUE(client.found(R"({"frame":"book_group1_on.png"})"));
  const std::vector<std::string> expected = {"104s.png", "107s.png", "5s.png", "66s.png",
                                             "75s.png"};
  EXPECT_EQ(groupPictures(), expected);
}

TEST_F(TutorialTest, ANewPlayerWhoSkipsAtOnceNeverSeesItAgain) {
  ASSERT_TRUE(startClient("skipper"));
  ASSERT_NO_FATAL_FAILURE(chooseName("跳过者"));
  ASSERT_TRUE(client.skipTutorial()) << client.logLines();
  EXPECT_FALSE(client.found(kGuide));
  // The menu answers, and what it sent before (the tutorial's end) was served.
  ASSERT_NO_FATAL_FAILURE(roundTrip());
  ASSERT_NO_FATAL_FAILURE(restartSeesNoTutorial("skipper"));
}

}  // namespace
