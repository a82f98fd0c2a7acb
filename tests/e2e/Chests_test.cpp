// Chests end to end: the real server (unlocks shortened with --chest-seconds-scale) and, where
// the screens are the point, the real headless game. The battles that fill the counters are
// bot battles played by a protocol client, which reports them won at the server's short bot pace.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "BattlePlayer.h"
#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Defaults.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;
using testsupport::WireClient;

constexpr auto kWait = 10s;
// The bot's pace the server is started with (--bot-pace 0.02: a battle's dozen packets stay within
// the packets a second a connection may send).
constexpr auto kBotPace = 20ms;
// The protocol client and the game both log in to this account, so battles won over the wire show
// up as chests on the game's home page.
constexpr const char* kAccount = "chester";
// Copper unlocks in 7 s, gold in 115 s (one diamond to open at once).
constexpr const char* kSecondsScale = "0.004";

class ChestsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_FALSE(dir.path().empty());
  }
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    if (!IsSkipped()) {
      EXPECT_EQ(testsupport::ledgerMismatches(target.location()), std::vector<std::string>{});
    }
    if (HasFailure()) std::cerr << "--- server log ---\n" << server.log();
  }
  void startServer(const char* scale = kSecondsScale) {
    ASSERT_TRUE(
        server.start(KORVEL_SERVER_BIN,
                     {target.option(), target.location(), "--data", KORVEL_RES_DATA, "--bot-wait",
                      "0.1", "--bot-pace", "0.02", "--chest-seconds-scale", scale},
                     dir.file("server.log")))
        << server.log();
  }

  // Logs the account in as the game's dev SDK would; its player id (0 on failure). A new
  // account chooses a name and skips the tutorial.
  std::int32_t logIn(WireClient& client) {
    if (!client.connect(server.port()) ||
        !client.send(out::SendToken{wire::makeSid(kAccount, wire::kDefaultPlatformSecret)})) {
      return 0;
    }
    std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
    if (!login || (login->code != 0 && login->code != 3)) return 0;
    if (login->code == 3) {
      client.send(out::CommitNickName{"宝箱"}, login->playerId);
      std::optional<in::NewPlayer> named = client.receive<in::NewPlayer>(kWait);
      if (!named || named->code != 0) return 0;
      client.send(out::Guide{}, login->playerId);
    }
    return client.receiveNumber(in::kCardPacket, kWait) ? login->playerId : 0;
  }
  // Bot battles won, at the server's short bot pace.
  void winBotBattles(WireClient& client, std::int32_t id, int battles) {
    for (int i = 0; i < battles; ++i) {
      ASSERT_TRUE(client.send(out::SearchBattle{}, id));
      std::optional<in::Searching> match = client.receive<in::Searching>(kWait);
      ASSERT_TRUE(match);
      ASSERT_EQ(match->code, in::Searching::kBot);
      ASSERT_TRUE(testsupport::reportBotBattle(client, id, match->room, 40, 30, kBotPace));
      std::optional<in::BattleResults> results = client.receive<in::BattleResults>(kWait);
      ASSERT_TRUE(results && results->outcome == 1) << server.log();
    }
  }
  template <typename A, wire::msg::Message M>
  std::optional<A> ask(WireClient& client, std::int32_t id, const M& request) {
    if (!client.send(request, id)) return std::nullopt;
    return client.receive<A>(kWait);
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  testsupport::ServerProcess server;
};

TEST_P(ChestsTest, BattlesFillTheCountersAndTheChestsSurviveARestart) {
  startServer();
  WireClient client;
  const std::int32_t id = logIn(client);
  ASSERT_GT(id, 0);
  winBotBattles(client, id, 5);
  std::optional<in::Treasure> state = ask<in::Treasure>(client, id, out::GetTreasure{});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->smallProgress, 5);
  EXPECT_EQ(state->goldProgress, 3);

  ASSERT_EQ(ask<in::TreasureGetBox>(client, id, out::GetBox{1})->code, 0);
  ASSERT_EQ(ask<in::TreasureGetBox>(client, id, out::GetBox{3})->code, 0);
  std::optional<in::TreasureOpenBox> unlocking =
      ask<in::TreasureOpenBox>(client, id, out::OpenBox{{2}});
  ASSERT_TRUE(unlocking);
  ASSERT_EQ(unlocking->code, 0);
  EXPECT_EQ(unlocking->slots[0].type, 1);
  EXPECT_EQ(unlocking->slots[1].type, 3);
  EXPECT_GT(unlocking->slots[1].unlockEnd, 0);
  client.close();

  ASSERT_EQ(server.terminate(), 0);
  startServer();
  WireClient again;
  ASSERT_EQ(logIn(again), id);
  state = ask<in::Treasure>(again, id, out::GetTreasure{});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->code, 0);
  EXPECT_EQ(state->smallProgress, 0);
  EXPECT_EQ(state->goldProgress, 0);
  EXPECT_EQ(state->slots, unlocking->slots);
}

TEST_P(ChestsTest, AnOpeningSentTwiceGrantsOneSlate) {
  startServer("0.0001");  // every unlock takes a second
  WireClient client;
  const std::int32_t id = logIn(client);
  ASSERT_GT(id, 0);
  winBotBattles(client, id, 5);
  ASSERT_EQ(ask<in::TreasureGetBox>(client, id, out::GetBox{1})->code, 0);
  ASSERT_EQ(ask<in::TreasureOpenBox>(client, id, out::OpenBox{{1}})->code, 0);
  std::this_thread::sleep_for(1100ms);
  ASSERT_TRUE(client.send(out::TimeUp{{1}}, id));
  ASSERT_TRUE(client.send(out::TimeUp{{1}}, id));
  std::optional<testsupport::Packet> first = client.receiveNumber(in::kTreasureTimeUp, kWait);
  ASSERT_TRUE(first);
  EXPECT_EQ(wire::msg::decode<in::TreasureTimeUp>(*first)->code, 0);
  // The slate and the balances follow the first answer, before the second one.
  std::optional<testsupport::Packet> next = client.receive(kWait);
  ASSERT_TRUE(next);
  EXPECT_EQ(testsupport::numberOf(*next), in::kAddNewCard);
  next = client.receive(kWait);
  ASSERT_TRUE(next);
  EXPECT_EQ(testsupport::numberOf(*next), in::kMoneyRefresh);
  std::optional<testsupport::Packet> second = client.receive(kWait);
  ASSERT_TRUE(second);
  ASSERT_EQ(testsupport::numberOf(*second), in::kTreasureTimeUp);
  EXPECT_NE(wire::msg::decode<in::TreasureTimeUp>(*second)->code, 0);
  EXPECT_FALSE(client.receiveNumber(in::kAddNewCard, 300ms));
}

// The game: the chest area on the home page, played with taps.
class ChestScreensTest : public ChestsTest {
 protected:
  // The server must be running already, since its port goes on the command line.
  void startGame() {
    std::filesystem::create_directory(shots);
    ASSERT_TRUE(game.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(server.port()),
         "--account", kAccount, "--screenshot-dir", shots},
        dir.file("client.log")));
  }
  bool found(const std::string& selector) {
    // Dropping the selector's opening brace splices its fields into the command:
    // {"name":"chestClaim1"} becomes {"cmd":"find","name":"chestClaim1"}. This asks once, without
    // waiting; use waitFor for anything that still has to appear.
    return game.ask(R"({"cmd":"find",)" + selector.substr(1))["found"].asBool();
  }
  bool tap(const std::string& selector) {
    return game.ask(R"({"cmd":"tap",)" + selector.substr(1))["ok"].asBool();
  }
  static std::string named(const std::string& name) { return R"({"name":")" + name + "\"}"; }
  bool tapWhenShown(const std::string& name, double seconds = 10) {
    return game.waitFor(named(name), seconds) && tap(named(name));
  }
  // Every node of the running scene for which keep is true.
  std::vector<Json::Value> nodes(const std::function<bool(const Json::Value&)>& keep) {
    std::vector<Json::Value> out;
    // A std::function and not auto, because the lambda has to call itself by name. A node without
    // children yields a null value, which loops zero times.
    std::function<void(const Json::Value&)> walk = [&](const Json::Value& node) {
      if (keep(node)) out.push_back(node);
      for (const Json::Value& child : node["children"]) walk(child);
    };
    walk(game.ask(R"({"cmd":"tree"})")["tree"]);
    return out;
  }
  size_t countNamed(const std::string& name) {
    return nodes([&](const Json::Value& n) { return n["name"].asString() == name; }).size();
  }
  void screenshot(const std::string& name) {
    EXPECT_TRUE(
        game.ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.35})")["ok"].asBool());
    EXPECT_TRUE(std::filesystem::exists(shots + "/" + name)) << name;
  }
  std::string logLines() { return game.logLines(); }
  // The card display shows one slate; its button closes it and the chest area comes back.
  void seeTheSlateAndClose(const char* shot = nullptr) {
    ASSERT_TRUE(game.waitFor(R"({"class":"LayerShow"})", 15)) << logLines();
    EXPECT_EQ(countNamed("showSlate"), 1u);
    if (shot) {
      // Lets the display settle before the picture is taken; without a shot there is nothing to
      // wait for.
      game.ask(R"({"cmd":"wait","seconds":0.6})");
      screenshot(shot);
    }
    EXPECT_FALSE(found(R"({"text":"信息错误"})"));
    ASSERT_TRUE(tapWhenShown("showClose", 5));
    ASSERT_TRUE(game.waitGone(R"({"class":"LayerShow"})", 10));
    // The loading layer has to be gone too before the caller taps the chest area again.
    ASSERT_TRUE(game.waitGone(R"({"class":"LayerLoad"})", 10)) << logLines();
  }

  const std::string shots = dir.file("shots");
  e2e::GameClientProcess game;
};

TEST_P(ChestScreensTest, ThePlayerClaimsUnlocksAndOpensChestsAndIsFreeOnTheMenu) {
  startServer();
  {
    WireClient battles;
    const std::int32_t id = logIn(battles);
    ASSERT_GT(id, 0);
    winBotBattles(battles, id, 5);
  }
  startGame();
  // Five battles offer copper (not silver), three wins gold.
  ASSERT_TRUE(game.waitFor(named("chestClaim1"), 30)) << logLines();
  EXPECT_TRUE(found(named("chestClaim3")));
  EXPECT_FALSE(found(named("chestClaim2")));
  EXPECT_EQ(countNamed("chestLight"), 8u);
  screenshot("chests.png");

  ASSERT_TRUE(tap(named("chestClaim1")));
  ASSERT_TRUE(game.waitFor(named("chestSlot1"), 10)) << logLines();
  ASSERT_TRUE(tapWhenShown("chestClaim3"));
  ASSERT_TRUE(game.waitFor(named("chestSlot2"), 10)) << logLines();
  EXPECT_FALSE(found(named("chestClaim1")));
  EXPECT_EQ(countNamed("chestLight"), 0u);

  // Copper unlocks; gold cannot start meanwhile.
  ASSERT_TRUE(tap(named("chestSlot1")));
  ASSERT_TRUE(tapWhenShown("chestUnlock1"));
  ASSERT_TRUE(game.waitFor(named("chestTime1"), 10)) << logLines();
  ASSERT_TRUE(tap(named("chestSlot2")));
  ASSERT_TRUE(tapWhenShown("chestUnlock2"));
  EXPECT_TRUE(game.waitFor(R"({"text":"有宝箱正在解锁中"})", 2));
  screenshot("chests-unlocking.png");
  ASSERT_TRUE(game.waitFor(R"({"frame":"yijiesuo.png"})", 15)) << logLines();
  screenshot("chests-unlocked.png");

  ASSERT_TRUE(tap(named("chestSlot1")));
  seeTheSlateAndClose("chests-show.png");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(found(named("chestSlot1")));

  // Gold, opened at once: 115 s cost one diamond.
  ASSERT_TRUE(tap(named("chestSlot2")));
  ASSERT_TRUE(tapWhenShown("chestUnlock2"));
  ASSERT_TRUE(game.waitFor(named("chestTime2"), 10)) << logLines();
  ASSERT_TRUE(tap(named("chestSlot2")));
  ASSERT_TRUE(game.waitFor(named("chestDiamond2"), 5));
  const std::vector<Json::Value> cost =
      nodes([](const Json::Value& n) { return n["name"].asString() == "cost"; });
  ASSERT_EQ(cost.size(), 1u);
  EXPECT_EQ(cost[0]["text"].asString(), "1");
  screenshot("chests-diamonds.png");
  ASSERT_TRUE(tap(named("chestDiamond2")));
  seeTheSlateAndClose();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(found(named("chestSlot2")));
  EXPECT_TRUE(found(R"({"text":"99"})")) << "the diamond was paid";

  // Free on the menu: the help opens at a tap and the battle button is there.
  ASSERT_TRUE(tap(named("chestHelp")));
  EXPECT_TRUE(game.waitFor(named("chestHelpTip"), 5));
  EXPECT_TRUE(found(R"({"frame":"fight_nor.png"})"));
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(ChestScreensTest);
KORVEL_ON_EVERY_BACKEND(ChestsTest);
