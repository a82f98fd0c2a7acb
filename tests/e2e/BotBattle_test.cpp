// A whole battle against the bot, played in the real headless game (--paused, so the game's
// minutes pass in seconds) against the real server: from the home page's battle button through
// eleven rounds, with a slate dragged from the hand and every turn ended with the button, to
// the result screen and back to a menu that still answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "SqlStatement.h"
#include "StoreTarget.h"
#include "TempDir.h"

namespace {

constexpr int kFramesPerSecond = 60;
// A drop must land above this line to reach the board; the hand lies below it.
constexpr double kBoardEdgeY = 470;
// A slate's block, on the board and in the hand; a slate costs a power a block.
constexpr double kBlockSide = 100;
// The bot thinks 8 s before it moves; its turn is over well within this.
constexpr double kBotTurnSeconds = 12;
constexpr int kRounds = 11;

constexpr const char* kBattleButton = R"({"frame":"fight_nor.png"})";
constexpr const char* kOwnTurnBanner = R"({"frame":"ground_self.png"})";
constexpr const char* kBotTurnBanner = R"({"frame":"ground_oppo.png"})";
constexpr const char* kTurnEndButton = R"({"tag":104})";
constexpr const char* kResultScreen = R"({"class":"LayerOver"})";
constexpr const char* kConfirmButton = R"({"name":"confirmButton"})";
// The blocks a side must hold to end the battle at once.
constexpr int kEndingBlocks = 50;
constexpr int kScreenshotRound = 6;
// Battles played at most until one lasts all eleven rounds.
constexpr int kMaxBattles = 4;

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  double centreX() const { return x + width / 2; }
  double centreY() const { return y + height / 2; }
};

Box boxOf(const Json::Value& node) {
  const Json::Value& b = node["box"];
  return {b[0].asDouble(), b[1].asDouble(), b[2].asDouble(), b[3].asDouble()};
}

// Every node of the tree for which keep is true, in drawing order.
void collect(const Json::Value& node, const std::function<bool(const Json::Value&)>& keep,
             std::vector<Json::Value>* out) {
  if (keep(node)) out->push_back(node);
  for (const Json::Value& child : node["children"]) collect(child, keep, out);
}

std::vector<Json::Value> ofType(const Json::Value& tree, const std::string& type) {
  std::vector<Json::Value> found;
  collect(
      tree, [&](const Json::Value& n) { return n["type"].asString() == type; }, &found);
  return found;
}

std::optional<Json::Value> named(const Json::Value& tree, const std::string& name) {
  std::vector<Json::Value> found;
  collect(
      tree, [&](const Json::Value& n) { return n["name"].asString() == name; }, &found);
  if (found.empty()) return std::nullopt;
  return found.front();
}

class BotBattleTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    if (!IsSkipped()) {
      EXPECT_EQ(testsupport::ledgerMismatches(database.location()), std::vector<std::string>{});
    }
  }
  void SetUp() override {
    if (!database.unavailable().empty()) GTEST_SKIP() << database.unavailable();
    ASSERT_FALSE(dir.path().empty());
    std::filesystem::create_directory(shots);
    ASSERT_TRUE(server.start(
        KORVEL_SERVER_BIN,
        {database.option(), database.location(), "--data", KORVEL_RES_DATA, "--bot-wait", "1",
         // The game's seconds pass faster than the clock's (--paused).
         "--bot-pace", "0.05"},
        dir.file("server.log")))
        << server.log();
    ASSERT_TRUE(client.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(server.port()),
         "--account", "botfighter", "--paused", "--fast", "--screenshot-dir", shots},
        dir.file("client.log")));
  }

  Json::Value ask(const std::string& json) {
    Json::Value answer = client.ask(json);
    EXPECT_TRUE(answer["ok"].asBool()) << json << ": " << answer["error"].asString();
    return answer;
  }
  bool found(const std::string& selector) {
    return client.ask(R"({"cmd":"find",)" + selector.substr(1))["found"].asBool();
  }
  bool tap(const std::string& selector) {
    return client.ask(R"({"cmd":"tap",)" + selector.substr(1))["ok"].asBool();
  }
  void frames(int n) { client.frames(n); }
  // Runs frames, a few at a time with a pause for the server before each, until a visible
  // node matches selector; false after `seconds` of the game.
  bool waitForServer(const std::string& selector, double seconds = 30) {
    return client.waitForServer(selector, true, seconds);
  }
  // Runs frames (without waiting for the server) until a visible node matches selector.
  bool waitForGame(const std::string& selector, double seconds) {
    Json::Value answer = client.ask(R"({"cmd":"wait","timeout":)" + std::to_string(seconds) + "," +
                                    selector.substr(1));
    return answer["ok"].asBool() && answer["found"].asBool();
  }
  Json::Value tree() { return ask(R"({"cmd":"tree"})")["tree"]; }
  std::string textOf(const std::string& name) {
    const std::optional<Json::Value> node = named(tree(), name);
    return node ? (*node)["text"].asString() : "";
  }
  std::string logLines() { return client.logLines(); }
  void screenshot(const std::string& name) {
    ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.5})");
    const std::string path = shots + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    // A PNG, and one that holds more than its header.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char signature[8] = {};
    const size_t read = std::fread(signature, 1, sizeof signature, f);
    std::fclose(f);
    EXPECT_EQ(read, sizeof signature);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << name;
  }

  // The hand's slates: those below the board's edge.
  std::vector<Box> hand(const Json::Value& scene) {
    std::vector<Box> slates;
    for (const Json::Value& s : ofType(scene, "ItemSlate")) {
      if (boxOf(s).y + boxOf(s).height <= kBoardEdgeY) slates.push_back(boxOf(s));
    }
    return slates;
  }
  // Lays the largest slate of the hand that the ground power pays for, as a finger would:
  // dragged by its bottom-left block onto the board, trying the blocks from the bottom left on
  // until one takes it. False when none does.
  bool laySlate() {
    const Json::Value scene = tree();
    const std::vector<Box> slates = hand(scene);
    const std::optional<Json::Value> powerLabel = named(scene, "powerLabel");
    if (slates.empty() || !powerLabel) return false;
    const double power = std::stod((*powerLabel)["text"].asString());
    std::optional<Box> slate;
    for (const Box& s : slates) {
      const double cost = s.width * s.height / (kBlockSide * kBlockSide);
      if (cost <= power && (!slate || s.width * s.height > slate->width * slate->height)) {
        slate = s;
      }
    }
    if (!slate) return false;
    // The blocks the bot holds are shaded; ours go next to them, where their claims reach the
    // bot's blocks and its room to grow.
    std::vector<Box> board, shaded;
    for (const Json::Value& b : ofType(scene, "ItemBlock")) {
      if (boxOf(b).y <= kBoardEdgeY) continue;
      bool shade = false;
      for (const Json::Value& child : b["children"]) shade |= child["frame"] == "shadow.png";
      (shade ? shaded : board).push_back(boxOf(b));
    }
    auto nearness = [&](Box a) {
      double best = 1e9;
      for (const Box& s : shaded) {
        best = std::min(best, std::abs(s.x - a.x) + std::abs(s.y - a.y));
      }
      return best;
    };
    std::stable_sort(board.begin(), board.end(),
                     [&](Box a, Box b) { return nearness(a) < nearness(b); });
    for (const Box& target : board) {
      const std::string drag = R"({"cmd":"drag","from":[)" +
                               std::to_string(slate->x + kBlockSide / 2) + "," +
                               std::to_string(slate->y + kBlockSide / 2) + "],\"to\":[" +
                               std::to_string(target.centreX()) + "," +
                               std::to_string(target.centreY()) + R"(],"steps":8})";
      if (!ask(drag)["ok"].asBool()) return false;
      frames(1);
      if (hand(tree()).size() < slates.size()) return true;
    }
    return false;
  }

  // One battle from the battle button: every round the bot leaves us, a few slates laid and
  // the turn ended with the button. wholeBattle: all eleven rounds were played.
  void playBattle(bool* wholeBattle) {
    *wholeBattle = false;
    ASSERT_TRUE(waitForServer(kBattleButton, 5));
    // The search meets nobody; after a second the server matches the bot.
    ASSERT_TRUE(tap(kBattleButton));
    ASSERT_TRUE(waitForServer(R"({"class":"SceneGame"})", 20)) << logLines() << server.log();
    EXPECT_EQ(ask(R"({"cmd":"scene"})")["type"].asString(), "SceneGame");
    EXPECT_TRUE(found(R"({"frame":"battlesecond.png"})")) << "the bot moves first";
    EXPECT_EQ(textOf("selfCountLabel"), "0");

    for (int round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      // The bot's turn ends by itself and the banner of ours shows the round, unless the bot
      // has taken the board.
      if (!waitForGame(kOwnTurnBanner, kBotTurnSeconds)) {
        ASSERT_GE(std::stoi(textOf("oppoCountLabel")), kEndingBlocks) << logLines();
        return;
      }
      const std::vector<Json::Value> banners = ofType(tree(), "ItemGround");
      ASSERT_EQ(banners.size(), 1u);
      ASSERT_FALSE(banners[0]["children"].empty());
      EXPECT_EQ(banners[0]["children"][0]["text"].asString(), std::to_string(round));
      EXPECT_EQ(textOf("countdownLabel"), "30");

      if (round == 1) {
        const std::string power = textOf("powerLabel");
        EXPECT_EQ(power, "6") << "2 to start, 4 for the round";
        ASSERT_TRUE(laySlate()) << "no block of the board takes a slate";
        frames(1);
        EXPECT_NE(textOf("selfCountLabel"), "0") << "the slate claimed nothing";
        EXPECT_NE(textOf("powerLabel"), power) << "the slate cost nothing";
      }
      // The hand spread over the rounds left (the power of one round kept for the next).
      const std::size_t inHand = hand(tree()).size();
      const std::size_t share = (inHand + kRounds - round) / (kRounds + 1 - round);
      for (std::size_t laid = round == 1 ? 1 : 0; laid < share && laySlate(); ++laid) frames(1);
      if (round == kScreenshotRound) screenshot("battle.png");
      ASSERT_TRUE(tap(kTurnEndButton));
      // Our last turn end reports the battle's end; the results may come before the bot's
      // turn shows.
      if (round == kRounds) break;
      // The bot's turn opens with its banner, and ours has gone before the bot moves.
      EXPECT_TRUE(waitForGame(kBotTurnBanner, 1)) << logLines();
      frames(kFramesPerSecond);
      EXPECT_FALSE(found(kOwnTurnBanner));
    }
    *wholeBattle = true;
  }
  // The numbers of the messages the server stored with the last battle, in order.
  std::vector<int> lastBattleMessages() {
    std::vector<int> numbers;
    std::unique_ptr<server::SqlConnection> db = database.connect();
    server::SqlStatement query;
    if (!db || !query.prepare(db.get(),
                              "SELECT number FROM battle_moves WHERE record_id = "
                              "(SELECT MAX(record_id) FROM battle_records) ORDER BY seq")) {
      return numbers;
    }
    server::SqlStatement::Run run = query.run();
    while (run.next()) numbers.push_back(static_cast<int>(run.integer(0)));
    return numbers;
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget database{GetParam()};
  const std::string shots = dir.file("shots");
  testsupport::ServerProcess server;
  e2e::GameClientProcess client;
};

TEST_P(BotBattleTest, AWholeBotBattleFromTheBattleButtonToTheResultsAndBackToTheMenu) {
  ASSERT_TRUE(client.enterAsNewPlayer("斗士", true)) << logLines() << server.log();

  // The bot's slates are drawn at random from the whole card table and now and then it takes
  // 50 blocks before round 11 against the starter deck; then the player battles again.
  int battles = 0;
  bool wholeBattle = false;
  while (!wholeBattle && battles < kMaxBattles) {
    SCOPED_TRACE(testing::Message() << "battle " << battles + 1);
    ++battles;
    playBattle(&wholeBattle);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForServer(kResultScreen, 20)) << logLines() << server.log();
    if (wholeBattle) {
      frames(kFramesPerSecond);
      screenshot("result.png");
    }
    ASSERT_TRUE(waitForServer(kConfirmButton, 5));
    ASSERT_TRUE(tap(kConfirmButton));
    // Back to a new menu scene.
    ASSERT_TRUE(waitForServer(R"({"class":"LayerMenuUI"})", 20)) << logLines() << server.log();
    EXPECT_EQ(ask(R"({"cmd":"scene"})")["type"].asString(), "SceneMenu");
    EXPECT_FALSE(found(kResultScreen));
  }
  if (wholeBattle) {
    // The server has the battle as it went: every turn end with its counts, the recycles of
    // rounds 9 and 10, then the report.
    std::vector<int> expected(8, 6009);
    expected.insert(expected.end(), {6009, 6011, 6009, 6011, 6009, 6013});
    EXPECT_EQ(lastBattleMessages(), expected);
  } else {
    // The bot took the board early in every battle (its deck is drawn at random): the last
    // one still ended with the player's report, and the player is back on the menu. The
    // eleven rounds with their recycles are played through in-process by BattleFlow_test.
    const std::vector<int> messages = lastBattleMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), 6013);
  }

  // The server believed every report of the game.
  EXPECT_EQ(server.log().find("without rewards"), std::string::npos) << server.log();

  // The player is free to go on: the next request is answered.
  ASSERT_TRUE(waitForServer(R"({"frame":"anniu3.png"})", 5));
  ASSERT_TRUE(tap(R"({"frame":"anniu3.png"})"));
  EXPECT_TRUE(waitForServer(R"({"frame":"anniuxuanzhong3.png"})", 10))
      << logLines() << server.log();
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(BotBattleTest);
