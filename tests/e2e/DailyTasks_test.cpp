// A new player wins a battle against the bot, opens the tasks in the real game, claims the
// daily task and the achievement stage the battle completed and sees the gold they paid, goes
// back to the menu, and both stay claimed after the server restarts. The battle is played over the
// protocol (the bot battle's screens have their own test); the tasks are claimed on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "BattlePlayer.h"
#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Defaults.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

constexpr auto kWait = std::chrono::seconds(10);
// The bot's pace the server is started with (--bot-pace 0.02: a battle's dozen packets stay within
// the packets a second a connection may send).
constexpr auto kBotPace = std::chrono::milliseconds(20);
constexpr const char* kAccount = "taskhero";
// The daily task "win a battle" is the second row of day.csv and pays 150 gold; a win
// against the bot pays 20.
constexpr std::size_t kWinTaskRow = 1;
constexpr std::int16_t kWinTaskId = 2;
constexpr int kStartGold = 1000;
constexpr int kBotWinGold = 20;
constexpr int kWinTaskGold = 150;
// The first stage of the first achievement (a win) pays 100 gold.
constexpr int kFirstWinGold = 100;

// Every node of the tree whose "type" is `type`, in drawing order.
void collect(const Json::Value& node, const std::string& type, std::vector<Json::Value>* out) {
  if (node["type"].asString() == type) out->push_back(node);
  for (const Json::Value& child : node["children"]) collect(child, type, out);
}

// Whether some node below `node` shows `text`.
bool shows(const Json::Value& node, const std::string& text) {
  if (node["text"].asString() == text) return true;
  for (const Json::Value& child : node["children"]) {
    if (shows(child, text)) return true;
  }
  return false;
}

class DailyTasksTest : public testing::Test {
 protected:
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    EXPECT_EQ(testsupport::ledgerMismatches(dir.file("korvel.db")), std::vector<std::string>{});
  }
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    startServer();
  }
  void startServer() {
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA,
                              "--bot-wait", "0.2", "--bot-pace", "0.02"},
                             dir.file("server.log")))
        << server.log();
  }
  // A protocol client logged in as the account; its player id, 0 on failure.
  std::int32_t logIn(testsupport::WireClient& client, const char* nickname = nullptr) {
    if (!client.connect(server.port()) ||
        !client.send(out::SendToken{wire::makeSid(kAccount, wire::kDefaultPlatformSecret)})) {
      return 0;
    }
    std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
    if (!login) return 0;
    if (nickname != nullptr && !client.send(out::CommitNickName{nickname}, login->playerId)) {
      return 0;
    }
    return client.receive<in::UserInfo>(kWait) ? login->playerId : 0;
  }
  // The claim button of the daily task row that shows `description`, as a tap at its centre.
  std::string claimTapOf(const std::string& description) {
    std::vector<Json::Value> rows;
    collect(game.ask(R"({"cmd":"tree"})")["tree"], "ItemHonor", &rows);
    for (const Json::Value& row : rows) {
      if (!shows(row, description)) continue;
      std::vector<Json::Value> buttons;
      collect(row, "Button", &buttons);
      if (buttons.empty()) return "";
      const Json::Value& box = buttons[0]["box"];
      return R"({"cmd":"tap","x":)" + std::to_string(box[0].asDouble() + box[2].asDouble() / 2) +
             R"(,"y":)" + std::to_string(box[1].asDouble() + box[3].asDouble() / 2) + "}";
    }
    return "";
  }

  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  e2e::GameClientProcess game;
};

TEST_F(DailyTasksTest, AWonBotBattleCompletesATaskAndAStageThatAreClaimedOnceAndStayClaimed) {
  {
    testsupport::WireClient player;
    const std::int32_t id = logIn(player, "任务达人");
    ASSERT_GT(id, 0) << server.log();
    ASSERT_TRUE(player.send(out::SearchBattle{}, id));
    std::optional<in::Searching> match = player.receive<in::Searching>(kWait);
    ASSERT_TRUE(match && match->code == in::Searching::kBot) << server.log();
    ASSERT_TRUE(testsupport::reportBotBattle(player, id, match->room, 40, 30, kBotPace));
    std::optional<in::BattleResults> results = player.receive<in::BattleResults>(kWait);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->outcome, 1);
  }

  ASSERT_TRUE(game.start(KORVEL_CLIENT_BIN,
                         {"--resources", KORVEL_ASSETS, "--server",
                          "127.0.0.1:" + std::to_string(server.port()), "--account", kAccount},
                         dir.file("client.log")));
  ASSERT_TRUE(game.waitFor(R"({"class":"LayerMenuUI"})")) << server.log();
  ASSERT_TRUE(game.skipTutorial()) << server.log();
  const std::string goldBefore = std::to_string(kStartGold + kBotWinGold);
  ASSERT_TRUE(game.waitFor(R"({"text":")" + goldBefore + R"("})", 5));

  ASSERT_TRUE(game.ask(R"({"cmd":"tap","frame":"anniu_chengjiu1.png"})")["ok"].asBool());
  ASSERT_TRUE(game.waitFor(R"({"class":"LayerHonor"})", 10)) << server.log();
  // The won battle completed the daily task and nothing else is ready to claim today.
  EXPECT_TRUE(game.ask(R"({"cmd":"find","name":"RedDotaForDailyAchieve"})")["found"].asBool());
  const std::string tap = claimTapOf("赢得1场战斗");
  ASSERT_FALSE(tap.empty());
  ASSERT_TRUE(game.ask(tap)["ok"].asBool());
  EXPECT_TRUE(game.waitFor(R"({"text":"领取奖励成功"})", 10)) << server.log();
  const std::string goldAfter = std::to_string(kStartGold + kBotWinGold + kWinTaskGold);
  EXPECT_TRUE(game.waitFor(R"({"text":")" + goldAfter + R"("})", 5));
  EXPECT_TRUE(claimTapOf("赢得1场战斗").empty()) << "the button became a check mark";

  // The first achievement counts wins: its first stage is claimed on the other tab, and the
  // row moves on to the next stage.
  ASSERT_TRUE(game.waitGone(R"({"text":"领取奖励成功"})", 5));
  ASSERT_TRUE(game.ask(R"({"cmd":"tap","frame":"cj.png"})")["ok"].asBool());
  const std::string stageTap = claimTapOf("累计赢得1场战斗");
  ASSERT_FALSE(stageTap.empty());
  ASSERT_TRUE(game.ask(stageTap)["ok"].asBool());
  EXPECT_TRUE(game.waitFor(R"({"text":"领取奖励成功"})", 10)) << server.log();
  EXPECT_TRUE(game.waitFor(R"({"text":"累计赢得10场战斗"})", 5));
  const std::string goldLast =
      std::to_string(kStartGold + kBotWinGold + kWinTaskGold + kFirstWinGold);
  EXPECT_TRUE(game.waitFor(R"({"text":")" + goldLast + R"("})", 5));

  // Free on the menu: the home page opens and answers the next tap.
  ASSERT_TRUE(game.ask(R"({"cmd":"tap","frame":"anniu_zhuye1.png"})")["ok"].asBool());
  ASSERT_TRUE(game.waitFor(R"({"class":"LayerMain"})", 5));
  EXPECT_TRUE(game.waitGone(R"({"class":"LayerHonor"})", 5));
  ASSERT_TRUE(game.ask(R"({"cmd":"tap","frame":"anniu3.png"})")["ok"].asBool());
  EXPECT_TRUE(game.waitFor(R"({"frame":"anniuxuanzhong3.png"})", 10)) << server.log();
  game.stop();

  // After a restart the task is still claimed, and a second claim pays nothing.
  EXPECT_EQ(server.terminate(), 0);
  startServer();
  testsupport::WireClient again;
  const std::int32_t id = logIn(again);
  ASSERT_GT(id, 0) << server.log();
  ASSERT_TRUE(again.send(out::GetDayData{}, id));
  std::optional<in::GetDailyAchieve> daily = again.receive<in::GetDailyAchieve>(kWait);
  ASSERT_TRUE(daily);
  ASSERT_GT(daily->rows.size(), kWinTaskRow);
  EXPECT_EQ(daily->rows[kWinTaskRow].id, kWinTaskId);
  EXPECT_EQ(daily->rows[kWinTaskRow].status, 2);
  ASSERT_TRUE(again.send(out::FinishDay{.taskId = kWinTaskId}, id));
  std::optional<in::DailyReward> refused = again.receive<in::DailyReward>(kWait);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->code, 0);
  ASSERT_TRUE(again.send(out::GetHonorData{}, id));
  std::optional<in::GetAchieve> achievements = again.receive<in::GetAchieve>(kWait);
  ASSERT_TRUE(achievements);
  EXPECT_EQ(achievements->rows.at(0), (wire::msg::AchievementRow{1, 1, 1}));
  // The stage claimed is not paid again, the next one is not complete: no balances follow.
  for (auto [stage, code] : {std::pair<std::int16_t, std::int16_t>{1, 3}, {2, 2}}) {
    ASSERT_TRUE(again.send(out::FinishHonor{.achievementId = 1, .stage = stage}, id));
    std::optional<testsupport::Packet> next = again.receive(kWait);
    ASSERT_TRUE(next);
    std::optional<in::AchieveReward> claimed = wire::msg::decode<in::AchieveReward>(*next);
    ASSERT_TRUE(claimed) << testsupport::numberOf(*next);
    EXPECT_EQ(claimed->code, code) << "stage " << stage;
  }
}

}  // namespace
