// A new player meets the mail box, the ranking and the battle records in the real headless
// game against the real server: reads and claims the welcome mail (paid once, the mail dot
// gone), finds himself in the ranking, plays a bot battle and finds it in his records with the
// bot's deck; mail the admin command sends while he plays lights the dot again. After each
// screen he is free on the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MenuFlowFixture.h"
#include "SqlStatement.h"

namespace {

constexpr const char* kMailButton = R"({"frame":"annniu_youjian.png"})";
constexpr const char* kMailDot = R"({"name":"mailDot"})";
constexpr const char* kMailBox = R"({"class":"LayerMail"})";
constexpr const char* kOpenMail = R"({"class":"ItemEmail"})";
constexpr const char* kRanking = R"({"class":"LayerRanking"})";
constexpr const char* kReplays = R"({"class":"LayerReplay"})";
constexpr const char* kViewer = R"({"class":"GroupReplay"})";
constexpr const char* kWelcomeTitle = "欢迎来到Korvel";

class SocialScreensTest : public e2e::MenuFlowFixture {
 protected:
  void SetUp() override {
    MenuFlowFixture::SetUp();
    if (IsSkipped()) return;
    startBoth("mailer", {"--bot-wait", "1"});
  }
  // The text of the first node of that name in a tree, "" without one.
  static std::string textOf(const Json::Value& node, const std::string& name) {
    if (node["name"].asString() == name) return node["text"].asString();
    for (const Json::Value& child : node["children"]) {
      const std::string found = textOf(child, name);
      if (!found.empty()) return found;
    }
    return "";
  }
  // How many ledger rows a reason has, read from the server's database.
  int ledgerRows(const std::string& reasonPrefix) {
    std::unique_ptr<server::SqlConnection> handle = target.connect();
    server::SqlStatement query;
    if (!handle ||
        !query.prepare(handle.get(), "SELECT COUNT(*) FROM ledger WHERE reason LIKE ?")) {
      return -1;
    }
    server::SqlStatement::Run run = query.run();
    return run.bind(1, reasonPrefix + "%").next() ? static_cast<int>(run.integer(0)) : -1;
  }
};

TEST_P(SocialScreensTest, MailRankingAndBattleRecordsOfANewPlayer) {
  chooseNickname("Mailer");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(client.waitFor(text("1000"), 5));  // the starting gold

  // The welcome mail waits: the dot is lit; opening the box puts it out.
  EXPECT_TRUE(client.waitFor(kMailDot, 5)) << logs();
  ASSERT_TRUE(tap(kMailButton));
  ASSERT_TRUE(client.waitFor(kMailBox, 10)) << logs();
  EXPECT_FALSE(found(kMailDot));
  screenshot("mail.png");
  ASSERT_TRUE(tap(text(kWelcomeTitle)));
  ASSERT_TRUE(client.waitFor(kOpenMail, 10)) << logs();
  ASSERT_TRUE(client.waitFor(named("takeButton"), 2));
  screenshot("mail-open.png");
  ASSERT_TRUE(tap(named("takeButton")));
  EXPECT_TRUE(client.waitFor(text("1500"), 10)) << "the gold did not arrive\n" << logs();
  // The used button asks nothing more; the gift was paid once (gold, diamonds, tickets).
  ASSERT_TRUE(tap(named("takeButton")));
  client.ask(R"({"cmd":"wait","seconds":1})");
  EXPECT_EQ(ledgerRows("mail "), 3);
  ASSERT_TRUE(tap(named("emailClose")));
  ASSERT_TRUE(client.waitGone(kOpenMail, 2));
  ASSERT_TRUE(tap(named("mailClose")));
  expectFreeOnTheMenu(kMailBox);
  // Opened again it shows as claimed.
  ASSERT_TRUE(tap(kMailButton));
  ASSERT_TRUE(client.waitFor(kMailBox, 10));
  ASSERT_TRUE(tap(text(kWelcomeTitle)));
  EXPECT_TRUE(client.waitFor(R"({"frame":"etip2.png"})", 10)) << logs();
  EXPECT_FALSE(found(named("takeButton")));
  ASSERT_TRUE(tap(named("emailClose")));
  ASSERT_TRUE(tap(named("mailClose")));
  expectFreeOnTheMenu(kMailBox);
  EXPECT_EQ(ledgerRows("mail "), 3);

  // The only player is first in the ranking, in the list and in his own row.
  ASSERT_TRUE(tap(R"({"frame":"paihangbang1.png"})"));
  ASSERT_TRUE(client.waitFor(kRanking, 10)) << logs();
  EXPECT_EQ(textOf(client.ask(R"({"cmd":"tree"})")["tree"], "ownRank"), "1");
  EXPECT_TRUE(found(text("Mailer")));
  screenshot("ranking.png");
  ASSERT_TRUE(tap(named("rankingClose")));
  expectFreeOnTheMenu(kRanking);

  // A battle against the bot, given up at once, then found in the records.
  ASSERT_TRUE(tap(R"({"frame":"fight_nor.png"})"));
  ASSERT_TRUE(client.waitFor(named("exitButton"), 20)) << logs();
  ASSERT_TRUE(tap(named("exitButton")));
  ASSERT_TRUE(client.waitFor(named("surrenderButton"), 5));
  ASSERT_TRUE(tap(named("surrenderButton")));
  ASSERT_TRUE(client.waitFor(named("confirmButton"), 20)) << logs();
  ASSERT_TRUE(tap(named("confirmButton")));
  ASSERT_TRUE(client.waitFor(R"({"frame":"paihangbang1.png"})", 20)) << logs();
  ASSERT_TRUE(tap(R"({"frame":"anniu_huifang.png"})"));
  ASSERT_TRUE(client.waitFor(kReplays, 10)) << logs();
  ASSERT_TRUE(client.waitFor(R"({"class":"ItemReplay"})", 2)) << logs();
  EXPECT_TRUE(found(text("练习对手")));
  EXPECT_TRUE(found(R"({"frame":"bai.png"})"));
  screenshot("replays.png");
  ASSERT_TRUE(tap(named("lookDeck")));
  ASSERT_TRUE(client.waitFor(kViewer, 10)) << logs();
  EXPECT_TRUE(found(R"({"class":"ItemSlate"})")) << "the bot's deck is not shown";
  screenshot("replay-deck.png");
  ASSERT_TRUE(tap(named("viewerClose")));
  ASSERT_TRUE(client.waitGone(kViewer, 2));
  ASSERT_TRUE(tap(named("replayClose")));
  expectFreeOnTheMenu(kReplays);

  // Mail from the admin command reaches the running game as the dot.
  EXPECT_FALSE(found(kMailDot));
  const std::string command = std::string(KORVEL_SERVER_BIN) + " send-mail " + target.option() +
                              " " + db() + " --account mailer --title Hello --gold 5 >> " +
                              dir.file("send-mail.log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(client.waitFor(kMailDot, 10)) << logs();
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(SocialScreensTest);
