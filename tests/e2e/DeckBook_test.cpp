// The deck book in the real headless game against the real server: a new player opens the
// book, builds group 1 by dragging slates from the list onto the grid and leaves; the save is
// answered, the menu is free, the next bot battle deals its hand from that group, and the
// group is still there after the server has been restarted on the same database, where a
// switch to group 2 saves it again without a slate taken out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameClientProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

namespace {

constexpr int kFramesPerSecond = 60;
// The centre of the deck grid's block (0, 0) and the side of a block.
constexpr double kGridX = 202, kGridY = 362, kBlock = 100;
// Slates lying below this line are the battle's hand.
constexpr double kHandTop = 470;
constexpr int kSlatesToPlace = 3;

constexpr const char* kBookTab = R"({"frame":"anniu_kazu1.png"})";
constexpr const char* kHomeTab = R"({"frame":"anniu_zhuye1.png"})";
constexpr const char* kBook = R"({"class":"LayerBook"})";
constexpr const char* kWaiting = R"({"class":"LayerLoad"})";

class DeckBookTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(startServer()) << server.log();
    ASSERT_TRUE(startClient());
  }
  bool startServer() {
    return server.start(
        KORVEL_SERVER_BIN,
        {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA, "--bot-wait", "1"},
        dir.file("server.log"));
  }
  bool startClient() {
    return client.start(
        KORVEL_CLIENT_BIN,
        {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(server.port()),
         "--account", "bookbinder", "--paused", "--fast", "--screenshot-dir", dir.path()},
        dir.file("client.log"));
  }

  Json::Value ask(const std::string& json) {
    Json::Value answer = client.ask(json);
    EXPECT_TRUE(answer["ok"].asBool()) << json << ": " << answer["error"].asString();
    return answer;
  }
  bool found(const std::string& selector) { return client.found(selector); }
  bool tap(const std::string& selector) { return client.tap(selector); }
  Json::Value tree() { return ask(R"({"cmd":"tree"})")["tree"]; }
  // The pictures of the slates lying on the book's grid, or of the battle's hand.
  std::vector<std::string> slatePictures(bool hand) {
    std::vector<std::string> pictures;
    for (const Json::Value& s : e2e::GameClientProcess::ofType(tree(), "ItemSlate")) {
      const Json::Value& box = s["box"];
      if (hand && box[1].asDouble() + box[3].asDouble() > kHandTop) continue;
      pictures.push_back(s["frame"].asString());
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
  }
  void openBook() {
    ASSERT_TRUE(client.waitForServer(kBookTab, true, 5));
    ASSERT_TRUE(tap(kBookTab));
    ASSERT_TRUE(client.waitForServer(kBook, true, 5)) << client.logLines();
  }

  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  e2e::GameClientProcess client;
};

TEST_F(DeckBookTest, ANewPlayerBuildsGroupOneByDragAndBattlesWithIt) {
  ASSERT_TRUE(client.enterAsNewPlayer("装订工", true)) << client.logLines() << server.log();

  openBook();
  EXPECT_TRUE(slatePictures(false).empty()) << "a new player's group 1 is empty";
  // The first cells of the 1 × 1 list, each dragged onto every other block of the bottom row.
  std::vector<Json::Value> cells = e2e::GameClientProcess::ofType(tree(), "ItemCell");
  ASSERT_GE(cells.size(), static_cast<size_t>(kSlatesToPlace));
  std::vector<std::string> placed;
  for (int i = 0; i < kSlatesToPlace; ++i) {
    const Json::Value& box = cells[static_cast<size_t>(i)]["box"];
    placed.push_back(cells[static_cast<size_t>(i)]["children"][0]["frame"].asString());
    const std::string drag =
        R"({"cmd":"drag","from":[)" + std::to_string(box[0].asDouble() + box[2].asDouble() / 2) +
        "," + std::to_string(box[1].asDouble() + box[3].asDouble() / 2) + R"(],"to":[)" +
        std::to_string(kGridX + 2 * kBlock * i) + "," + std::to_string(kGridY) + R"(],"steps":8})";
    ask(drag);
    client.frames(2);
  }
  std::sort(placed.begin(), placed.end());
  ASSERT_EQ(slatePictures(false), placed);

  // Leaving saves the group under the waiting layer, which the answer takes down.
  ASSERT_TRUE(tap(kHomeTab));
  EXPECT_TRUE(found(kWaiting));
  ASSERT_TRUE(client.waitForServer(kWaiting, false, 10)) << client.logLines() << server.log();
  EXPECT_FALSE(found(kBook));
  EXPECT_EQ(server.log().find("group save"), std::string::npos) << "the save was refused";

  // The menu is free: the battle button searches, and the bot's battle deals group 1.
  ASSERT_TRUE(client.waitForServer(R"({"frame":"fight_nor.png"})", true, 5));
  ASSERT_TRUE(tap(R"({"frame":"fight_nor.png"})"));
  ASSERT_TRUE(client.waitForServer(R"({"class":"SceneGame"})", true, 20))
      << client.logLines() << server.log();
  client.frames(kFramesPerSecond / 2);
  EXPECT_EQ(slatePictures(true), placed);
  client.stop();

  // The server kept the group: after a restart on the same database the book shows it.
  ASSERT_EQ(server.terminate(), 0) << server.log();
  ASSERT_TRUE(startServer()) << server.log();
  ASSERT_TRUE(startClient());
  ASSERT_TRUE(client.waitForServer(R"({"class":"LayerMenuUI"})"))
      << client.logLines() << server.log();
  openBook();
  EXPECT_EQ(slatePictures(false), placed);

  // One slate dragged up out of the group, and the switch to group 2 saves the rest.
  ask(R"({"cmd":"drag","from":[)" + std::to_string(kGridX) + "," + std::to_string(kGridY) +
      R"(],"to":[540,1100],"steps":8})");
  client.frames(2);
  ASSERT_EQ(slatePictures(false).size(), placed.size() - 1);
  ASSERT_TRUE(tap(R"({"frame":"book_group2_off.png"})"));
  EXPECT_TRUE(found(kWaiting));
  ASSERT_TRUE(client.waitForServer(kWaiting, false, 10)) << client.logLines() << server.log();
  EXPECT_TRUE(found(R"({"frame":"book_group2_on.png"})"));
  EXPECT_GT(slatePictures(false).size(), placed.size()) << "group 2 holds the starter deck";
  // Back on group 1 (nothing to save) the book shows what the server took.
  ASSERT_TRUE(tap(R"({"frame":"book_group1_off.png"})"));
  client.frames(2);
  EXPECT_FALSE(found(kWaiting));
  EXPECT_EQ(slatePictures(false).size(), placed.size() - 1);
  // Leaving sends nothing more, and the menu answers the next tap.
  ASSERT_TRUE(tap(kHomeTab));
  client.frames(2);
  EXPECT_FALSE(found(kWaiting));
  EXPECT_TRUE(found(R"({"class":"LayerMain"})"));
  EXPECT_EQ(server.log().find("group save"), std::string::npos) << server.log();
}

}  // namespace
