// The real server and the real headless game, for the tests that walk a player through the
// menu's screens: the game logged in as one account (real time, so the server answers within
// the frames a wait runs), screenshots into a folder of the test's, and the checks that a
// screen is gone and the menu answers again.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"

namespace e2e {

class MenuFlowFixture : public testing::TestWithParam<testsupport::Backend> {
 protected:
  // Derived fixtures call this first and return when the test is skipped.
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
  }
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    if (!IsSkipped()) {
      EXPECT_EQ(testsupport::ledgerMismatches(db()), std::vector<std::string>{});
    }
  }
  // The server on a database of the test's, with these options too, and the game as account.
  void startBoth(const std::string& account, const std::vector<std::string>& serverOptions) {
    ASSERT_FALSE(dir.path().empty());
    std::filesystem::create_directory(shots);
    std::vector<std::string> options = {target.option(), db(), "--data", KORVEL_RES_DATA};
    options.insert(options.end(), serverOptions.begin(), serverOptions.end());
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN, options, dir.file("server.log"))) << server.log();
    ASSERT_TRUE(client.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(server.port()),
         "--account", account, "--screenshot-dir", shots},
        dir.file("client.log")));
  }
  // A new account's first screen: the name typed and confirmed, then the menu.
  void chooseNickname(const std::string& name) {
    ASSERT_TRUE(client.enterAsNewPlayer(name)) << logs();
  }
  // The database's location: a SQLite file or a PostgreSQL URI.
  const std::string& db() const { return target.location(); }
  bool tap(const std::string& selector) { return client.tap(selector); }
  bool found(const std::string& selector) { return client.found(selector); }
  static std::string named(const std::string& name) { return R"({"name":")" + name + "\"}"; }
  static std::string text(const std::string& words) { return R"({"text":")" + words + "\"}"; }
  static std::string frame(const std::string& name) { return R"({"frame":")" + name + "\"}"; }
  std::string logs() { return client.logLines() + server.log(); }
  void screenshot(const std::string& name) { EXPECT_TRUE(client.screenshot(shots, name)) << name; }
  // The player is free on the menu: the screen is gone and the help button answers a tap.
  void expectFreeOnTheMenu(const char* screen) {
    EXPECT_TRUE(client.waitGone(screen, 5)) << screen;
    EXPECT_TRUE(client.menuAnswers()) << "the menu did not answer after " << screen;
  }

  testsupport::TempDir dir;
  testsupport::StoreTarget target{GetParam()};
  const std::string shots = dir.file("shots");
  testsupport::ServerProcess server;
  GameClientProcess client;
};

}  // namespace e2e
