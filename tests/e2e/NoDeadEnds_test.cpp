// A new player walks the running game as it is: the real server, the real headless client
// (--paused, so twenty seconds of the game's time pass in a moment) and a relay between them
// that the test can cut. Every control of the home page, the menu bars and the settings gets
// a tap, and after each one the game must answer it and come back to a state where the next
// control can be tapped: no waiting layer past its time, no tab stuck lit over a screen it did
// not open. A cut connection, a server that lost the account and one that lost the battle the
// player was in must all end with the player free to go on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameClientProcess.h"
#include "LoopbackProxy.h"
#include "ServerProcess.h"
#include "TempDir.h"

namespace {

constexpr int kFramesPerSecond = 60;
// A waiting layer gives up after 20 s of the game's time; this much later it must be gone.
constexpr int kWaitingLimitFrames = 21 * kFramesPerSecond;
constexpr int kStepFrames = 6;
// The game's time runs far ahead of the server's while frames run back to back. Where an
// answer may still come, each step of frames waits this long for it, for this many frames.
constexpr auto kStepPause = std::chrono::milliseconds(20);
constexpr int kPacedFrames = 5 * kFramesPerSecond;

// `selector` (a JSON object's text) with "cmd" put first.
std::string command(const char* cmd, const std::string& selector) {
  return std::string(R"({"cmd":")") + cmd + "\"," + selector.substr(1);
}

int countWaitingLayers(const Json::Value& node) {
  int count = 0;
  if (node["type"].asString() == "LayerLoad") {
    // The battle search's layer (with its "searching" picture) stands as long as the search.
    bool search = false;
    for (const Json::Value& child : node["children"]) {
      if (child["frame"].asString() == "ssds.png") search = true;
    }
    if (!search) ++count;
  }
  for (const Json::Value& child : node["children"]) count += countWaitingLayers(child);
  return count;
}

class NoDeadEndsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    std::filesystem::create_directory(shots);
    startServer("korvel.db");
    ASSERT_TRUE(proxy.start(server.port()));
    ASSERT_TRUE(client.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(proxy.port()),
         "--paused", "--screenshot-dir", shots},
        dir.file("client.log")));
  }

  // A server on a database of its own in the test's folder (a new name: an empty one).
  void startServer(const std::string& database, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--db", dir.file(database), "--data", KORVEL_RES_DATA};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN, args, dir.file("server.log"))) << server.log();
  }

  Json::Value ask(const std::string& json) {
    Json::Value answer = client.ask(json);
    EXPECT_TRUE(answer["ok"].asBool()) << json << ": " << answer["error"].asString();
    return answer;
  }
  bool tap(const std::string& selector) {
    return client.ask(command("tap", selector))["ok"].asBool();
  }
  bool found(const std::string& selector) {
    return client.ask(command("find", selector))["found"].asBool();
  }
  void frames(int n) { client.frames(n); }
  std::uint64_t frameCount() { return ask(R"({"cmd":"frames"})")["frames"].asUInt64(); }
  // The game's log lines since the last call, one per line.
  std::string logLines() { return client.logLines(); }
  int waitingLayers() { return countWaitingLayers(ask(R"({"cmd":"tree"})")["tree"]); }
  // Runs the next step of a wait that has run `ran` frames: small steps, each after a pause
  // for the server, for the first kPacedFrames, then a second at a time. The frames run.
  int step(int ran) {
    if (ran >= kPacedFrames) {
      frames(kFramesPerSecond);
      return kFramesPerSecond;
    }
    std::this_thread::sleep_for(kStepPause);
    frames(kStepFrames);
    return kStepFrames;
  }
  // Runs frames until a visible node matches `selector`, for at most `seconds` of the game.
  bool waitFor(const std::string& selector, double seconds) {
    for (int ran = 0; ran <= seconds * kFramesPerSecond; ran += step(ran)) {
      if (found(selector)) return true;
    }
    return false;
  }
  // Runs frames until no waiting layer is up; the frames it took, or -1 when one is still up
  // after `limit`.
  int framesUntilNoWaiting(int limit = kWaitingLimitFrames) {
    for (int ran = 0; ran <= limit; ran += step(ran)) {
      if (waitingLayers() == 0) return ran;
    }
    return -1;
  }
  void screenshot(const std::string& name) {
    ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.5})");
    EXPECT_TRUE(std::filesystem::exists(shots + "/" + name)) << name;
  }

  // Past the loading bar and the login button, the dev SDK signs in `account`.
  void logIn(const std::string& account) {
    ASSERT_TRUE(waitFor(R"({"frame":"LoginBar.png"})", 30)) << logLines();
    ask(R"({"cmd":"login","account":")" + account + "\"}");
    ASSERT_TRUE(tap(R"({"frame":"LoginBar.png"})"));
  }
  // A new account chooses its name and reaches the menu.
  void chooseName(const std::string& nickname) {
    ASSERT_TRUE(waitFor(R"({"name":"Nickname"})", 30)) << logLines() << server.log();
    ASSERT_TRUE(tap(R"({"name":"Nickname"})"));
    ask(R"({"cmd":"type","text":")" + nickname + "\"}");
    ASSERT_TRUE(tap(R"({"frame":"zca.png"})"));
    ASSERT_TRUE(waitFor(R"({"class":"LayerMenuUI"})", 30)) << logLines() << server.log();
    ASSERT_TRUE(client.skipTutorial()) << logLines();
    ASSERT_TRUE(waitFor(R"({"text":")" + nickname + "\"}", 5));
  }
  // A request the server answers: switching the deck group lights the group chosen.
  void switchGroupTo(int group) {
    const std::string n = std::to_string(group);
    ASSERT_TRUE(tap(R"({"frame":"anniu)" + n + R"(.png"})")) << "group " << n;
    EXPECT_TRUE(waitFor(R"({"frame":"anniuxuanzhong)" + n + R"(.png"})", 5))
        << logLines() << server.log();
    EXPECT_GE(framesUntilNoWaiting(), 0);
  }

  testsupport::TempDir dir;
  const std::string shots = dir.file("shots");
  testsupport::ServerProcess server;
  testsupport::LoopbackProxy proxy;
  e2e::GameClientProcess client;
};

// What a tap must bring, and what must hold once any waiting is over.
struct Look {
  const char* selector;
  bool found;
};
constexpr Look shown(const char* selector) { return {selector, true}; }
constexpr Look gone(const char* selector) { return {selector, false}; }

struct Control {
  const char* what;
  const char* tap;     // a selector or a design point
  Look answer;         // at once, before another frame runs
  const char* logged;  // the screen the tap logs as not built, or ""
  Look settled;        // once no waiting layer is up
  int holdFrames = 0;  // frames run before that
};

// On the home page the home tab is lit, so every other tab can be pressed.
constexpr Look kHome = shown(R"({"frame":"anniu_zhuye2.png"})");
constexpr Look kSettings = shown(R"({"class":"LayerSet"})");
constexpr Look kFriends = shown(R"({"class":"LayerFriend"})");
constexpr Look kWaiting = shown(R"({"class":"LayerLoad"})");
constexpr Look kBook = shown(R"({"class":"LayerBook"})");
constexpr Look kShop = shown(R"({"class":"LayerRecharge"})");
constexpr const char* kHelp = R"({"frame":"newhelp.png"})";
constexpr const char* kShieldHelp = R"({"frame":"hudunshuoming.png"})";
constexpr const char* kCancel = R"({"frame":"yxqxa.png"})";
constexpr const char* kBattle = R"({"frame":"fight_nor.png"})";
constexpr const char* kSwitchOff = R"({"frame":"sfxclose.png"})";
constexpr const char* kPopUp = R"({"class":"LayerPop"})";
constexpr const char* kBattleScene = R"({"class":"SceneGame"})";
constexpr const char* kNotBuilt = " is not part of this build";
constexpr const char* kMail = R"({"class":"LayerMail"})";
constexpr const char* kRanking = R"({"class":"LayerRanking"})";
constexpr const char* kReplays = R"({"class":"LayerReplay"})";
constexpr const char* kActivities = R"({"class":"LayerActivity"})";
// A closing screen shrinks away over a few frames.
constexpr int kClosingFrames = 30;

const Control kMenuControls[] = {
    {"achievements tab", R"({"frame":"anniu_chengjiu1.png"})", kWaiting, "",
     shown(R"({"class":"LayerHonor"})")},
    {"achievements list", R"({"frame":"cj.png"})", shown(R"({"class":"LayerHonor"})"), "",
     shown(R"({"class":"LayerHonor"})")},
    {"home tab", R"({"frame":"anniu_zhuye1.png"})", kHome, "", kHome},
    {"deck book tab", R"({"frame":"anniu_kazu1.png"})", kBook, "", kBook},
    {"home tab", R"({"frame":"anniu_zhuye1.png"})", kHome, "", kHome},
    {"card draw tab", R"({"frame":"anniushangdian1.png"})", shown(R"({"class":"LayerDraw"})"), "",
     shown(R"({"frame":"anniushangdian2.png"})")},
    {"home tab", R"({"frame":"anniu_zhuye1.png"})", kHome, "", kHome},
    {"recharge tab", R"({"frame":"anniuchongzhi1.png"})", kWaiting, "", kShop},
    {"home tab", R"({"frame":"anniu_zhuye1.png"})", kHome, "", kHome},
    {"recharge button", R"({"frame":"anniu_jiahao.png"})", kWaiting, "", kShop},
    {"home tab", R"({"frame":"anniu_zhuye1.png"})", kHome, "", kHome},
    {"mail button", R"({"frame":"annniu_youjian.png"})", kWaiting, "", shown(kMail)},
    {"mail close", R"({"name":"mailClose"})", shown(kMail), "", gone(kMail), kClosingFrames},
    {"help button", R"({"frame":"anniu_bangzhu.png"})", shown(kHelp), "", kHome},
    {"help picture", kHelp, gone(kHelp), "", kHome},
    {"ranking", R"({"frame":"paihangbang1.png"})", kWaiting, "", shown(kRanking)},
    {"ranking close", R"({"name":"rankingClose"})", shown(kRanking), "", gone(kRanking),
     kClosingFrames},
    {"replays", R"({"frame":"anniu_huifang.png"})", kWaiting, "", shown(kReplays)},
    {"replays close", R"({"name":"replayClose"})", shown(kReplays), "", gone(kReplays),
     kClosingFrames},
    // The friends screen covers the page until its close button shrinks it away.
    {"friends", R"({"frame":"anniu_haoyou.png"})", kWaiting, "", kFriends},
    {"friends close", R"({"frame":"fclose1.png"})", kFriends, "", gone(kFriends.selector),
     kFramesPerSecond / 2},
    {"activities", R"({"frame":"huodong.png"})", kWaiting, "", shown(kActivities)},
    {"activities close", R"({"name":"activityClose"})", gone(kActivities), "", kHome},
    {"shield", R"({"frame":"hudun.png"})", shown(kShieldHelp), "", kHome},
    {"shield help", kShieldHelp, gone(kShieldHelp), "", kHome},
    {"deck group 1", R"({"frame":"anniu1.png"})", kWaiting, "",
     shown(R"({"frame":"anniuxuanzhong1.png"})")},
    {"deck group 3", R"({"frame":"anniu3.png"})", kWaiting, "",
     shown(R"({"frame":"anniuxuanzhong3.png"})")},
    // Group 3 holds no slates: the battle button says so and stays.
    {"battle button, empty deck", kBattle, gone(kCancel), "", kHome},
    {"deck group 2", R"({"frame":"anniu2.png"})", kWaiting, "",
     shown(R"({"frame":"anniuxuanzhong2.png"})")},
    // The search stands longer than any waiting layer waits; its cancel button ends it.
    {"battle button", kBattle, shown(kCancel), "", shown(kCancel), kWaitingLimitFrames},
    {"search cancel", kCancel, kWaiting, "", gone(kCancel)},
    {"settings button", R"({"frame":"anniu_shezhi.png"})", kSettings, "", kSettings},
    // The switches, by where they sit: music on and off, then the effects under them.
    {"music off", R"({"x":604.8,"y":1315.2})", shown(kSwitchOff), "", kSettings},
    {"music on", R"({"x":772.8,"y":1315.2})", gone(kSwitchOff), "", kSettings},
    {"effects off", R"({"x":604.8,"y":1165.2})", shown(kSwitchOff), "", kSettings},
    {"effects on", R"({"x":772.8,"y":1165.2})", gone(kSwitchOff), "", kSettings},
    {"gift code box", R"({"class":"EditBox"})", kSettings, "", kSettings},
};

TEST_F(NoDeadEndsTest, EveryMenuControlAnswersAndLeavesTheNextOneFree) {
  logIn("walker");
  chooseName("Walker");
  logLines();
  for (const Control& c : kMenuControls) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(tap(c.tap)) << c.tap;
    EXPECT_EQ(found(c.answer.selector), c.answer.found) << c.answer.selector;
    frames(2);  // the log is handed over by the frame loop
    const std::string logged = logLines();
    if (c.logged[0] != '\0') {
      EXPECT_NE(logged.find(std::string(c.logged) + kNotBuilt), std::string::npos) << logged;
    }
    if (c.holdFrames > 0) frames(c.holdFrames);
    EXPECT_GE(framesUntilNoWaiting(), 0) << "a waiting layer stays up";
    EXPECT_EQ(found(c.settled.selector), c.settled.found) << c.settled.selector;
    if (c.settled.selector == kHome.selector) {
      EXPECT_TRUE(found(R"({"class":"LayerMain"})")) << "the home page went";
    }
    EXPECT_FALSE(found(kPopUp)) << "the reconnect pop-up came up";
    EXPECT_EQ(client.ask(R"({"cmd":"scene"})")["type"].asString(), "SceneMenu");
  }

  // A code the server does not take: the waiting ends, the settings stay and still answer.
  ask(R"({"cmd":"type","text":"NOSUCHCODE"})");
  ASSERT_TRUE(tap(R"({"frame":"lingqu.png"})"));
  EXPECT_EQ(waitingLayers(), 1);
  EXPECT_GE(framesUntilNoWaiting(), 0) << "the gift code's waiting layer stays up";
  EXPECT_TRUE(found(kSettings.selector));
  screenshot("settings.png");

  ASSERT_TRUE(tap(R"({"frame":"fclose1.png"})"));
  frames(kFramesPerSecond);
  EXPECT_FALSE(found(kSettings.selector));
  EXPECT_TRUE(found(kHome.selector));

  // Logging out leads back to the login, and the same player comes back to the menu.
  ASSERT_TRUE(tap(R"({"frame":"anniu_shezhi.png"})"));
  ASSERT_TRUE(tap(R"({"frame":"dengchu.png"})"));
  logIn("walker");
  ASSERT_TRUE(waitFor(R"({"class":"LayerMenuUI"})", 30)) << logLines();
  EXPECT_TRUE(waitFor(R"({"text":"Walker"})", 5));
  screenshot("menu-again.png");
}

TEST_F(NoDeadEndsTest, ACutConnectionComesBackThroughThePopUpAndThePlayerActsAgain) {
  logIn("cutter");
  chooseName("Cutter");
  // The switch to group 3 is lost on its way, and the line goes while it waits.
  proxy.swallow(true);
  ASSERT_TRUE(tap(R"({"frame":"anniu3.png"})"));
  ASSERT_EQ(waitingLayers(), 1);
  const std::uint64_t asked = frameCount();
  proxy.cut();
  ASSERT_TRUE(waitFor(kPopUp, 5)) << logLines();
  screenshot("reconnect.png");

  // The server is back; the pop-up's button connects again and the lost request's waiting
  // layer goes at once, not by giving up.
  proxy.swallow(false);
  ASSERT_TRUE(proxy.restore());
  ASSERT_TRUE(tap(R"({"frame":"yxqda.png"})"));
  ASSERT_TRUE(waitFor(R"({"class":"LayerMenuUI"})", 5)) << logLines();
  EXPECT_GE(framesUntilNoWaiting(5 * kFramesPerSecond), 0) << "the lost request's layer stays up";
  EXPECT_LT(frameCount() - asked, 20u * kFramesPerSecond) << "it only went by giving up";
  EXPECT_TRUE(found(R"({"text":"网络已恢复，请重新操作"})"));
  const std::string logged = logLines();
  EXPECT_EQ(logged.find("gave up"), std::string::npos) << logged;
  EXPECT_EQ(proxy.links(), 1);
  EXPECT_TRUE(found(R"({"frame":"anniuxuanzhong2.png"})")) << "the group switched unanswered";

  // The new connection is the player's: the switch asked again gets its answer.
  switchGroupTo(3);
  screenshot("reconnected.png");
}

TEST_F(NoDeadEndsTest, ASearchThatOutlivedItsConnectionCanStillBeLeft) {
  logIn("seeker");
  chooseName("Seeker");
  ASSERT_TRUE(tap(kBattle));
  ASSERT_TRUE(found(kCancel));
  proxy.cut();
  ASSERT_TRUE(waitFor(kPopUp, 5)) << logLines();
  ASSERT_TRUE(proxy.restore());
  ASSERT_TRUE(tap(R"({"frame":"yxqda.png"})"));
  ASSERT_TRUE(waitFor(kCancel, 5)) << logLines();

  // The search stood on the old connection; cancelling it still leads back home.
  ASSERT_TRUE(tap(kCancel));
  EXPECT_GE(framesUntilNoWaiting(), 0);
  EXPECT_FALSE(found(kCancel)) << logLines() << server.log();
  EXPECT_TRUE(found(kHome.selector));
  switchGroupTo(3);
}

TEST_F(NoDeadEndsTest, AServerThatLostTheAccountRefusesTheResumeAndThePlayerLogsInAgain) {
  logIn("wanderer");
  chooseName("Wanderer");
  // The same address, another server with an empty database.
  server.kill();
  ASSERT_TRUE(waitFor(kPopUp, 5)) << logLines();
  startServer("empty.db");
  proxy.setTarget(server.port());
  ASSERT_TRUE(tap(R"({"frame":"yxqda.png"})"));

  // The resume is refused: back to the loading scene and a full login from the start.
  ASSERT_TRUE(waitFor(R"({"class":"SceneLoading"})", 5)) << logLines() << server.log();
  const std::string logged = logLines();
  EXPECT_NE(logged.find("refused to resume the session (code 2)"), std::string::npos) << logged;
  logIn("wanderer");
  // The account is new to this server: it chooses a name again and reaches the menu.
  chooseName("Wanderer");
  EXPECT_GE(framesUntilNoWaiting(), 0);
  switchGroupTo(1);
  screenshot("logged-in-again.png");
}

TEST_F(NoDeadEndsTest, ABattleTheServerLostInACrashEndsOnTheMenuWithAWordAndAnotherCanStart) {
  // A server that matches the bot at once.
  server.kill();
  startServer("korvel.db", {"--bot-wait", "0.2"});
  proxy.setTarget(server.port());
  logIn("fighter");
  chooseName("Fighter");
  ASSERT_TRUE(tap(kBattle));
  ASSERT_TRUE(waitFor(kBattleScene, 20)) << logLines() << server.log();

  // The server dies mid-battle and comes back on the same database, without the battle.
  server.kill();
  ASSERT_TRUE(waitFor(kPopUp, 5)) << logLines();
  startServer("korvel.db", {"--bot-wait", "0.2"});
  proxy.setTarget(server.port());
  ASSERT_TRUE(tap(R"({"frame":"yxqda.png"})"));
  ASSERT_TRUE(waitFor(R"({"class":"LayerMenuUI"})", 5)) << logLines() << server.log();
  EXPECT_TRUE(found(R"({"text":"对战已结束"})"));
  const std::string logged = logLines();
  EXPECT_NE(logged.find("the server no longer has this battle"), std::string::npos) << logged;
  screenshot("battle-gone.png");

  // The player is free: the next battle starts.
  ASSERT_TRUE(waitFor(kBattle, 5));
  ASSERT_TRUE(tap(kBattle));
  EXPECT_TRUE(waitFor(kBattleScene, 20)) << logLines() << server.log();
}

}  // namespace
