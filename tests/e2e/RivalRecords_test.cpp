// Two new players on the real server meet in a battle (one gives up), then each finds the
// other in the ranking and the battle in his records with the other's name, the right result
// and the deck the other played; a friend request from the record reaches the rival, who
// accepts it. Both end free on the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameClientProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

namespace {

constexpr const char* kRanking = R"({"class":"LayerRanking"})";
constexpr const char* kReplays = R"({"class":"LayerReplay"})";
constexpr const char* kReplayRow = R"({"class":"ItemReplay"})";
constexpr const char* kViewer = R"({"class":"GroupReplay"})";
constexpr const char* kFriends = R"({"class":"LayerFriend"})";
constexpr const char* kHelpButton = R"({"frame":"anniu_bangzhu.png"})";
constexpr const char* kHelpPicture = R"({"frame":"newhelp.png"})";

std::string with(const char* cmd, const std::string& selector) {
  return std::string(R"({"cmd":")") + cmd + "\"," + selector.substr(1);
}
std::string named(const std::string& name) { return R"({"name":")" + name + "\"}"; }
std::string text(const std::string& words) { return R"({"text":")" + words + "\"}"; }

// One new account's headless game, in real time against the server.
class Rival {
 public:
  Rival(const std::string& name, const testsupport::TempDir& dir, std::uint16_t port)
      : name_(name) {
    const std::string shots = dir.file("shots");
    std::filesystem::create_directories(shots);
    started_ =
        game_.start(KORVEL_CLIENT_BIN,
                    {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(port),
                     "--account", name, "--screenshot-dir", shots},
                    dir.file(name + ".log"));
  }
  const std::string& name() const { return name_; }
  bool tap(const std::string& selector) { return game_.ask(with("tap", selector))["ok"].asBool(); }
  bool found(const std::string& selector) {
    return game_.ask(with("find", selector))["found"].asBool();
  }
  bool waitFor(const std::string& selector, double seconds = 20) {
    return game_.waitFor(selector, seconds);
  }
  bool waitGone(const std::string& selector, double seconds = 20) {
    return game_.waitGone(selector, seconds);
  }
  bool tapThen(const std::string& selector, const std::string& then) {
    return tap(selector) && waitFor(then);
  }
  std::string log() { return name_ + ":\n" + game_.logLines(); }
  // Chooses the nickname and waits for the menu.
  bool enter() { return started_ && game_.enterAsNewPlayer(name_); }
  // The screen is gone and the menu answers a tap.
  bool freeOnTheMenu(const char* screen) {
    return waitGone(screen, 5) && tapThen(kHelpButton, kHelpPicture) && tap(kHelpPicture) &&
           waitGone(kHelpPicture, 2);
  }

 private:
  std::string name_;
  e2e::GameClientProcess game_;
  bool started_ = false;
};

TEST(RivalRecordsTest, TwoPlayersFindTheirBattleAndEachOtherAndBecomeFriends) {
  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  // Nobody meets the bot: the two searchers are matched with each other.
  ASSERT_TRUE(
      server.start(KORVEL_SERVER_BIN,
                   {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA, "--bot-wait", "600"},
                   dir.file("server.log")))
      << server.log();
  Rival ann("Ann", dir, server.port());
  Rival ben("Ben", dir, server.port());
  ASSERT_TRUE(ann.enter()) << ann.log();
  ASSERT_TRUE(ben.enter()) << ben.log();

  // Both search; they meet; Ben gives up and both confirm their result.
  ASSERT_TRUE(ann.tap(R"({"frame":"fight_nor.png"})"));
  ASSERT_TRUE(ben.tap(R"({"frame":"fight_nor.png"})"));
  ASSERT_TRUE(ann.waitFor(named("exitButton"))) << ann.log() << server.log();
  ASSERT_TRUE(ben.waitFor(named("exitButton"))) << ben.log() << server.log();
  ASSERT_TRUE(ben.tapThen(named("exitButton"), named("surrenderButton")));
  ASSERT_TRUE(ben.tap(named("surrenderButton")));
  for (Rival* r : {&ann, &ben}) {
    ASSERT_TRUE(r->waitFor(named("confirmButton"))) << r->log() << server.log();
    ASSERT_TRUE(r->tapThen(named("confirmButton"), R"({"frame":"paihangbang1.png"})")) << r->log();
  }

  // Each sees the other in the ranking.
  for (auto [self, other] : {std::pair{&ann, &ben}, std::pair{&ben, &ann}}) {
    ASSERT_TRUE(self->tapThen(R"({"frame":"paihangbang1.png"})", kRanking)) << self->log();
    EXPECT_TRUE(self->waitFor(text(other->name()), 5)) << self->log();
    ASSERT_TRUE(self->tap(named("rankingClose")));
    ASSERT_TRUE(self->freeOnTheMenu(kRanking)) << self->log();
  }

  // Each finds the battle in his records: the rival's name, his own result (Ann won, Ben
  // lost) and the deck the rival played.
  for (auto [self, other, result] :
       {std::tuple{&ann, &ben, "sheng.png"}, std::tuple{&ben, &ann, "bai.png"}}) {
    ASSERT_TRUE(self->tapThen(R"({"frame":"anniu_huifang.png"})", kReplays)) << self->log();
    ASSERT_TRUE(self->waitFor(kReplayRow, 5)) << self->log() << server.log();
    EXPECT_TRUE(self->found(text(other->name()))) << self->log();
    EXPECT_TRUE(self->found(std::string(R"({"name":"resultPicture","frame":")") + result + "\"}"))
        << self->name();
    ASSERT_TRUE(self->tapThen(named("lookDeck"), kViewer)) << self->log();
    EXPECT_TRUE(self->waitFor(R"({"class":"ItemSlate"})", 5)) << "no deck of " << other->name();
    ASSERT_TRUE(self->tap(named("viewerClose")));
    ASSERT_TRUE(self->waitGone(kViewer, 5));
    if (self == &ann) {
      // From the record Ann asks Ben to be her friend.
      ASSERT_TRUE(self->tap(named("addFriend"))) << self->log();
    }
    ASSERT_TRUE(self->tap(named("replayClose")));
    ASSERT_TRUE(self->freeOnTheMenu(kReplays)) << self->log();
  }

  // Ben finds Ann's request among his friend requests and accepts it; she is his friend.
  ASSERT_TRUE(ben.tapThen(R"({"frame":"anniu_haoyou.png"})", kFriends)) << ben.log();
  ASSERT_TRUE(ben.tapThen(R"({"frame":"fadd1.png"})", R"({"frame":"acceptfriend.png"})"))
      << ben.log() << server.log();
  ASSERT_TRUE(ben.tap(R"({"frame":"acceptfriend.png"})"));
  ASSERT_TRUE(ben.waitGone(R"({"frame":"acceptfriend.png"})"));
  ASSERT_TRUE(ben.tapThen(R"({"frame":"ffriend1.png"})", R"({"frame":"flook.png"})"));
  EXPECT_TRUE(ben.found(text("Ann")));
  ASSERT_TRUE(ben.tap(R"({"frame":"fclose1.png"})"));
  EXPECT_TRUE(ben.freeOnTheMenu(kFriends)) << ben.log();
}

}  // namespace
