// The real game client and the real server over loopback, driven through the client's
// automation channel as a player would play: log in, choose a name, reach the menu, come
// back after a restart.
#include <gtest/gtest.h>

#include "GameClientProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

namespace {

class ClientServerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    startServer();
  }
  void startServer() {
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA},
                             dir.file("server.log")))
        << server.log();
  }
  // A client logged in as `account` through the dev SDK.
  void startClient(e2e::GameClientProcess& client, const std::string& account) {
    ASSERT_TRUE(client.start(KORVEL_CLIENT_BIN,
                             {"--resources", KORVEL_ASSETS, "--server",
                              "127.0.0.1:" + std::to_string(server.port()), "--account", account},
                             dir.file("client.log")));
  }

  testsupport::TempDir dir;
  testsupport::ServerProcess server;
};

TEST_F(ClientServerTest, ANewPlayerChoosesANameReachesTheMenuAndComesBackToIt) {
  {
    e2e::GameClientProcess client;
    startClient(client, "newcomer");
    ASSERT_TRUE(client.enterAsNewPlayer("小明")) << server.log();
    EXPECT_TRUE(client.waitFor(R"({"text":"小明"})", 5));
  }
  // Back again: straight into the menu with the same name, no nickname asked.
  e2e::GameClientProcess again;
  startClient(again, "newcomer");
  ASSERT_TRUE(again.waitFor(R"({"class":"LayerMenuUI"})")) << server.log();
  EXPECT_TRUE(again.waitFor(R"({"text":"小明"})", 5));
  EXPECT_FALSE(again.ask(R"({"cmd":"find","name":"Nickname"})")["found"].asBool());
}

TEST_F(ClientServerTest, AGroupSwitchStaysAfterARestartAndASearchCanBeCancelled) {
  {
    e2e::GameClientProcess client;
    startClient(client, "switcher");
    ASSERT_TRUE(client.enterAsNewPlayer("Switcher")) << server.log();
    // The battle button starts a search (with the starter deck of group 2); cancelling it
    // brings the home page back.
    ASSERT_TRUE(client.ask(R"({"cmd":"tap","frame":"fight_nor.png"})")["ok"].asBool());
    ASSERT_TRUE(client.waitFor(R"({"frame":"yxqxa.png"})", 5));
    ASSERT_TRUE(client.ask(R"({"cmd":"tap","frame":"yxqxa.png"})")["ok"].asBool());
    EXPECT_TRUE(client.waitGone(R"({"frame":"yxqxa.png"})", 5));

    // New players play with group 2; choose group 3.
    ASSERT_TRUE(client.waitFor(R"({"frame":"anniuxuanzhong2.png"})", 5));
    ASSERT_TRUE(client.ask(R"({"cmd":"tap","tag":16})")["ok"].asBool());
    ASSERT_TRUE(client.waitFor(R"({"frame":"anniuxuanzhong3.png"})", 5));
  }
  server.kill();
  startServer();
  e2e::GameClientProcess again;
  startClient(again, "switcher");
  ASSERT_TRUE(again.waitFor(R"({"class":"LayerMenuUI"})")) << server.log();
  EXPECT_TRUE(again.waitFor(R"({"frame":"anniuxuanzhong3.png"})", 5));
}

}  // namespace
