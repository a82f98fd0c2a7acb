// Two real headless games and the real server: one player founds a guild, the other joins
// it, is promoted, the founder sets the guild's name and notice, both see them, and both
// leave (the last one takes the guild away). After each step the players stand on a screen
// that answers, and at the end both are back on the home page.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "GameClientProcess.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kStepFrames = 6;
constexpr auto kStepPause = std::chrono::milliseconds(10);

constexpr const char* kHome = R"({"frame":"anniu_zhuye2.png"})";
constexpr const char* kGuildButton = R"({"frame":"gonghui.png"})";
constexpr const char* kGuildList = R"({"class":"LayerSNone"})";
constexpr const char* kGuildPage = R"({"class":"LayerSociety"})";
constexpr const char* kWaiting = R"({"class":"LayerLoad"})";

std::string command(const char* cmd, const std::string& selector) {
  return std::string(R"({"cmd":")") + cmd + "\"," + selector.substr(1);
}
std::string text(const std::string& t) { return R"({"text":")" + t + "\"}"; }

// One player's game.
class Player {
 public:
  Player(testsupport::TempDir& dir, const std::string& name, int serverPort) : name_(name) {
    started_ = game_.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(serverPort),
         "--paused", "--screenshot-dir", dir.path()},
        dir.file(name + ".log"));
  }
  bool started() const { return started_; }

  Json::Value ask(const std::string& json) {
    Json::Value answer = game_.ask(json);
    EXPECT_TRUE(answer["ok"].asBool()) << name_ << ": " << json << ": " << answer["error"];
    return answer;
  }
  bool found(const std::string& selector) {
    return game_.ask(command("find", selector))["found"].asBool();
  }
  bool tap(const std::string& selector) {
    return game_.ask(command("tap", selector))["ok"].asBool();
  }
  void tapAt(float x, float y) {
    ask(R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
  }
  void type(const std::string& t) { ask(R"({"cmd":"type","text":")" + t + "\"}"); }
  // Frames, each few after a pause for the server, until `selector` shows (or goes).
  bool waitFor(const std::string& selector, bool shown = true, double seconds = 10) {
    for (int ran = 0; ran <= seconds * kFramesPerSecond; ran += kStepFrames) {
      if (found(selector) == shown) return true;
      std::this_thread::sleep_for(kStepPause);
      ask(R"({"cmd":"wait","frames":)" + std::to_string(kStepFrames) + "}");
    }
    return false;
  }
  // The answer is in and nothing waits: the player may tap on.
  bool settled() { return waitFor(kWaiting, false); }
  std::string log() { return game_.logLines(); }

  // A new account through the dev SDK's login and the nickname, to the home page.
  void signUp() {
    ASSERT_TRUE(waitFor(R"({"frame":"LoginBar.png"})", true, 30)) << log();
    ask(R"({"cmd":"login","account":")" + name_ + "\"}");
    ASSERT_TRUE(tap(R"({"frame":"LoginBar.png"})"));
    ASSERT_TRUE(waitFor(R"({"name":"Nickname"})", true, 30)) << log();
    ASSERT_TRUE(tap(R"({"name":"Nickname"})"));
    type(name_);
    ASSERT_TRUE(tap(R"({"frame":"zca.png"})"));
    ASSERT_TRUE(waitFor(kHome, true, 30)) << log();
    ASSERT_TRUE(game_.skipTutorial()) << log();
    ASSERT_TRUE(settled());
  }
  // The guild button: the guild page or the list, as the server says.
  void openGuild(const char* screen) {
    ASSERT_TRUE(tap(kGuildButton));
    ASSERT_TRUE(waitFor(screen)) << name_ << log();
    ASSERT_TRUE(settled());
  }
  // The close button of the guild screen on top, and the home page under it.
  void closeGuild(const char* screen) {
    ASSERT_TRUE(tap(R"({"frame":"fclose1.png"})"));
    ASSERT_TRUE(waitFor(screen, false)) << name_;
    ASSERT_TRUE(found(kHome));
    ASSERT_TRUE(found(kGuildButton));
  }
  // The leave button, then the guild list, which still shows the guild or no longer does,
  // and back to the home page.
  void leaveGuild(bool guildStays) {
    ASSERT_TRUE(tap(R"({"frame":"ghout.png"})"));
    ASSERT_TRUE(waitFor(kGuildList)) << name_ << log();
    ASSERT_TRUE(settled());
    EXPECT_EQ(found(text("新 名字")), guildStays) << name_;
    closeGuild(kGuildList);
  }
  void screenshot(const std::string& file) {
    ask(R"({"cmd":"screenshot","path":")" + file + R"(","scale":0.35})");
  }

 private:
  std::string name_;
  e2e::GameClientProcess game_;
  bool started_ = false;
};

class GuildsTest : public testing::TestWithParam<testsupport::Backend> {};

TEST_P(GuildsTest, TwoPlayersShareAGuildFromFoundingToItsEnd) {
  testsupport::StoreTarget target(GetParam());
  if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                           {target.option(), target.location(), "--data", KORVEL_RES_DATA},
                           dir.file("server.log")))
      << server.log();
  Player founder(dir, "Founder", server.port());
  Player joiner(dir, "Joiner", server.port());
  ASSERT_TRUE(founder.started());
  ASSERT_TRUE(joiner.started());
  founder.signUp();
  joiner.signUp();

  // Founding: the list is empty, the create screen takes a name with spaces.
  founder.openGuild(kGuildList);
  ASSERT_TRUE(founder.tap(R"({"frame":"ghcreate.png"})"));
  ASSERT_TRUE(founder.waitFor(R"({"class":"LayerSCreate"})"));
  ASSERT_TRUE(founder.tap(R"({"class":"EditBox"})"));
  founder.type("龙 之 队");
  ASSERT_TRUE(founder.tap(R"({"frame":"chuangjian.png"})"));
  ASSERT_TRUE(founder.waitFor(kGuildPage)) << founder.log() << server.log();
  ASSERT_TRUE(founder.found(text("龙 之 队")));
  ASSERT_TRUE(founder.found(R"({"frame":"lv1.png"})"));
  founder.closeGuild(kGuildPage);

  // Joining: the guild is listed, it admits at once.
  joiner.openGuild(kGuildList);
  ASSERT_TRUE(joiner.found(text("龙 之 队")));
  ASSERT_TRUE(joiner.tap(R"({"frame":"ghadd.png"})"));
  ASSERT_TRUE(joiner.waitFor(kGuildPage)) << joiner.log() << server.log();
  ASSERT_TRUE(joiner.settled());
  ASSERT_TRUE(joiner.found(R"({"frame":"lv4.png"})"));
  joiner.closeGuild(kGuildPage);

  // The founder sees the newcomer and makes him job 2.
  founder.openGuild(kGuildPage);
  ASSERT_TRUE(founder.found(text("Joiner")));
  ASSERT_TRUE(founder.tap(R"({"name":"job_Joiner"})"));
  ASSERT_TRUE(founder.waitFor(R"({"name":"job_2"})"));
  ASSERT_TRUE(founder.tap(R"({"name":"job_2"})"));
  ASSERT_TRUE(founder.settled());
  ASSERT_TRUE(founder.waitFor(R"({"frame":"lv2.png"})")) << founder.log() << server.log();

  // The settings: a new name and a notice, shown on the page at once.
  ASSERT_TRUE(founder.tap(R"({"frame":"ghshezhi.png"})"));
  ASSERT_TRUE(founder.waitFor(R"({"class":"LayerSSet"})"));
  ASSERT_TRUE(founder.tap(R"({"class":"EditBox"})"));
  founder.type("新 名字");
  ASSERT_TRUE(founder.tap(R"({"frame":"ghggh.png"})"));
  ASSERT_TRUE(founder.settled());
  ASSERT_TRUE(founder.waitFor(text("新 名字"))) << founder.log() << server.log();
  ASSERT_TRUE(founder.tap(R"({"name":"society_notice_field"})"));
  founder.type("今晚八点集合");
  founder.tapAt(540, 300);
  ASSERT_TRUE(founder.tap(R"({"frame":"ghggs.png"})"));
  ASSERT_TRUE(founder.settled());
  ASSERT_TRUE(founder.waitFor(text("今晚八点集合"))) << founder.log();
  // The settings' own close button, over the page's.
  founder.tapAt(0.8915f * 1080, 960 + 0.462f * 800);
  ASSERT_TRUE(founder.waitFor(R"({"class":"LayerSSet"})", false));
  founder.closeGuild(kGuildPage);

  // The other member sees the new name, the notice and his new job.
  joiner.openGuild(kGuildPage);
  EXPECT_TRUE(joiner.found(text("新 名字")));
  EXPECT_TRUE(joiner.found(text("今晚八点集合")));
  EXPECT_TRUE(joiner.found(R"({"frame":"lv2.png"})"));
  EXPECT_TRUE(joiner.found(R"({"frame":"numberremove.png"})"));

  // The guild stays while one is in it. The joiner comes back; the founder looks at his
  // decks, closes them and expels him.
  joiner.leaveGuild(true);
  joiner.openGuild(kGuildList);
  ASSERT_TRUE(joiner.tap(R"({"frame":"ghadd.png"})"));
  ASSERT_TRUE(joiner.waitFor(kGuildPage));
  ASSERT_TRUE(joiner.settled());
  joiner.closeGuild(kGuildPage);
  founder.openGuild(kGuildPage);
  ASSERT_TRUE(founder.found(text("Joiner")));
  founder.log();
  ASSERT_TRUE(founder.tap(R"({"name":"look_Joiner"})"));
  ASSERT_TRUE(founder.settled());
  ASSERT_TRUE(founder.waitFor(R"({"class":"GroupFriend"})")) << founder.log();
  ASSERT_TRUE(founder.tap(R"({"name":"viewerClose"})"));
  ASSERT_TRUE(founder.waitFor(R"({"class":"GroupFriend"})", false)) << founder.log();
  ASSERT_TRUE(founder.tap(R"({"name":"expel_Joiner"})"));
  ASSERT_TRUE(founder.settled());
  ASSERT_TRUE(founder.waitFor(text("Joiner"), false)) << founder.log() << server.log();
  // The founder closes the guild to joins in the settings; the joiner's list says so under
  // the join button, which only tells him, and he is free to go on.
  ASSERT_TRUE(founder.tap(R"({"frame":"ghshezhi.png"})"));
  ASSERT_TRUE(founder.waitFor(R"({"class":"LayerSSet"})"));
  ASSERT_TRUE(founder.tap(R"({"class":"CheckBox"})"));
  ASSERT_TRUE(founder.settled());
  founder.tapAt(0.8915f * 1080, 960 + 0.462f * 800);
  ASSERT_TRUE(founder.waitFor(R"({"class":"LayerSSet"})", false));
  founder.closeGuild(kGuildPage);
  joiner.openGuild(kGuildList);
  ASSERT_TRUE(joiner.found(text("不开放加入"))) << joiner.log() << server.log();
  ASSERT_TRUE(joiner.tap(R"({"frame":"ghadd.png"})"));
  EXPECT_TRUE(joiner.waitFor(text("该公会已关闭自动加入，暂不接纳新成员")));
  EXPECT_TRUE(joiner.found(kGuildList));
  joiner.closeGuild(kGuildList);
  founder.openGuild(kGuildPage);
  // The last member leaving takes the guild away.
  founder.leaveGuild(false);
  joiner.openGuild(kGuildList);
  EXPECT_FALSE(joiner.found(text("新 名字")));
  joiner.closeGuild(kGuildList);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(GuildsTest);
