// A new player draws slates in the real headless game against the real server: one slate for
// gold and one for a random ticket, each shown in the card display and closed again; the
// menu's gold and the ticket count follow, and after a restart of the server the slates drawn
// are the player's and the balances stay spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Defaults.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"

namespace {

using namespace std::chrono_literals;
namespace in = wire::msg::in;
namespace out = wire::msg::out;

// Slate picture name → slate id, from the card table.
std::map<std::string, int> slatesByPicture() {
  std::map<std::string, int> ids;
  std::ifstream table(KORVEL_RES_DATA "/blocks.csv");
  for (std::string line; std::getline(table, line);) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
      fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    if (fields.size() > 12) ids[fields[12]] = std::stoi(fields[0]);
  }
  return ids;
}

void collect(const Json::Value& node, const std::string& name, std::vector<Json::Value>& found) {
  if (node["name"].asString() == name) found.push_back(node);
  for (const Json::Value& child : node["children"]) collect(child, name, found);
}

class CardDrawTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    if (!IsSkipped()) {
      EXPECT_EQ(testsupport::ledgerMismatches(target.location()), std::vector<std::string>{});
    }
  }
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_FALSE(dir.path().empty());
    startServer();
  }
  void startServer() {
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {target.option(), target.location(), "--data", KORVEL_RES_DATA},
                             dir.file("server.log")))
        << server.log();
  }
  bool tap(const std::string& selector) {
    return client.ask(R"({"cmd":"tap",)" + selector.substr(1))["ok"].asBool();
  }
  bool found(const std::string& selector) {
    return client.ask(R"({"cmd":"find",)" + selector.substr(1))["found"].asBool();
  }
  std::vector<Json::Value> named(const std::string& name) {
    std::vector<Json::Value> nodes;
    collect(client.ask(R"({"cmd":"tree"})")["tree"], name, nodes);
    return nodes;
  }
  // Draws with the button named `button` and closes the card display; the slates it showed.
  std::vector<int> drawWith(const std::string& button) {
    std::vector<int> drawn;
    EXPECT_TRUE(tap(R"({"name":")" + button + "\"}")) << button;
    EXPECT_TRUE(client.waitFor(R"({"class":"LayerShow"})", 10)) << server.log();
    // The close button grows in after the slates.
    EXPECT_TRUE(client.waitFor(R"({"name":"showClose"})", 5));
    client.ask(R"({"cmd":"wait","seconds":0.6})");
    static const std::map<std::string, int> ids = slatesByPicture();
    for (const Json::Value& slate : named("showSlate")) {
      auto id = ids.find(slate["frame"].asString());
      EXPECT_NE(id, ids.end()) << slate["frame"].asString();
      if (id != ids.end()) drawn.push_back(id->second);
    }
    EXPECT_TRUE(tap(R"({"name":"showClose"})"));
    EXPECT_TRUE(client.waitGone(R"({"class":"LayerShow"})", 5));
    return drawn;
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  testsupport::ServerProcess server;
  e2e::GameClientProcess client;
};

TEST_P(CardDrawTest, ANewPlayerDrawsWithGoldAndATicketAndKeepsTheSlatesAfterARestart) {
  ASSERT_TRUE(client.start(KORVEL_CLIENT_BIN,
                           {"--resources", KORVEL_ASSETS, "--server",
                            "127.0.0.1:" + std::to_string(server.port()), "--account", "drawer"},
                           dir.file("client.log")));
  ASSERT_TRUE(client.enterAsNewPlayer("Drawer")) << server.log();
  ASSERT_TRUE(client.waitFor(R"({"text":"1000"})", 5));  // the starting gold

  // The draw tab; the ticket row shows the three random tickets of a new player.
  ASSERT_TRUE(tap(R"({"frame":"anniushangdian1.png"})"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerDraw"})", 5));
  ASSERT_EQ(named("ranCount").size(), 1u);
  EXPECT_EQ(named("ranCount")[0]["text"].asString(), "3");

  const std::vector<int> forGold = drawWith("drawGoldOne");
  ASSERT_EQ(forGold.size(), 1u);
  EXPECT_TRUE(client.waitFor(R"({"text":"900"})", 5)) << "the menu's gold did not follow";

  const std::vector<int> forTicket = drawWith("drawRan");
  ASSERT_EQ(forTicket.size(), 1u);
  EXPECT_EQ(named("ranCount")[0]["text"].asString(), "2");

  // Free to go on: back to the home page.
  ASSERT_TRUE(tap(R"({"frame":"anniu_zhuye1.png"})"));
  EXPECT_TRUE(client.waitFor(R"({"class":"LayerMain"})", 5));
  client.stop();

  server.kill();
  startServer();
  testsupport::WireClient player;
  ASSERT_TRUE(player.connect(server.port()));
  ASSERT_TRUE(player.send(out::SendToken{wire::makeSid("drawer", wire::kDefaultPlatformSecret)}));
  std::optional<in::UserInfo> info = player.receive<in::UserInfo>(5s);
  ASSERT_TRUE(info);
  std::optional<in::AllCard> owned = player.receive<in::AllCard>(5s);
  ASSERT_TRUE(owned);
  const std::set<int> collection(owned->slateIds.begin(), owned->slateIds.end());
  for (int slate : {forGold[0], forTicket[0]}) EXPECT_TRUE(collection.count(slate)) << slate;
  EXPECT_EQ(info->gold, 900);
  EXPECT_EQ(info->ranCount, 2);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(CardDrawTest);
