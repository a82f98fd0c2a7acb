// A new player in the real headless game against the real server: opens the activities,
// claims the day's sign-in reward and sees his diamonds grow (a second touch is refused on
// the screen), looks at every tab; redeems a gift code made with `korvel-server add-code` on
// the settings screen, reads the mail it brought and claims it; a second redemption is
// refused. After each screen he is free on the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MenuFlowFixture.h"

namespace {

constexpr const char* kActivities = R"({"class":"LayerActivity"})";
constexpr const char* kSettings = R"({"class":"LayerSet"})";
constexpr const char* kMailBox = R"({"class":"LayerMail"})";
constexpr const char* kOpenMail = R"({"class":"ItemEmail"})";
constexpr const char* kCode = "SPRING-2027";
// A new account's diamonds and gold, and what the first sign-in day and the code pay.
constexpr int kStartDiamonds = 100;
constexpr int kFirstDayDiamonds = 20;
constexpr int kStartGold = 1000;
constexpr int kCodeGold = 77;

class ActivitiesTest : public e2e::MenuFlowFixture {
 protected:
  void SetUp() override {
    MenuFlowFixture::SetUp();
    if (IsSkipped()) return;
    startBoth("signer", {});
  }
  // Opens tab `tab` of the activities and waits for its page.
  void openTab(int tab, const char* page) {
    ASSERT_TRUE(tap(named("tab" + std::to_string(tab))));
    EXPECT_TRUE(client.waitFor(std::string(R"({"class":")") + page + "\"}", 10)) << logs();
  }
  std::string addCode(const std::string& arguments) {
    const std::string command = std::string(KORVEL_SERVER_BIN) + " add-code " + target.option() +
                                " " + db() + " " + arguments + " >> " + dir.file("add-code.log") +
                                " 2>&1";
    return command;
  }
};

TEST_P(ActivitiesTest, ANewPlayerSignsInClaimsTheDayAndRedeemsAGiftCodeByMail) {
  chooseNickname("Signer");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(client.waitFor(text(std::to_string(kStartDiamonds)), 5));

  // The sign-in of his first day is claimable; claimed, his diamonds grow.
  ASSERT_TRUE(tap(R"({"frame":"huodong.png"})"));
  ASSERT_TRUE(client.waitFor(R"({"class":"LayerDaySign"})", 10)) << logs();
  EXPECT_TRUE(found(frame("activity_1_highlight.png")));
  screenshot("activity-signin.png");
  ASSERT_TRUE(tap(named("day1")));
  EXPECT_TRUE(client.waitFor(frame("activity_1_completed.png"), 10)) << logs();
  EXPECT_TRUE(client.waitFor(text(std::to_string(kStartDiamonds + kFirstDayDiamonds)), 5))
      << "the diamonds did not arrive\n"
      << logs();
  ASSERT_TRUE(client.waitGone(R"({"class":"LayerLoad"})", 5));
  ASSERT_TRUE(tap(named("day1")));
  EXPECT_TRUE(client.waitFor(text("奖励已经领取过了"), 5));
  ASSERT_TRUE(tap(named("day2")));
  EXPECT_TRUE(client.waitFor(text("还未达成领取条件"), 5));
  screenshot("activity-signin-claimed.png");

  // The other tabs; the last two lie past the strip's right edge until it is dragged.
  openTab(2, "LayerLvLup");
  screenshot("activity-levelup.png");
  openTab(3, "ChongBack");
  screenshot("activity-rebate.png");
  client.ask(R"({"cmd":"drag","from":[900,1650],"to":[150,1650],"steps":12})");
  client.ask(R"({"cmd":"wait","seconds":1})");
  openTab(4, "VictoryBack");
  screenshot("activity-victories.png");
  openTab(5, "ChongFirst");
  EXPECT_TRUE(found(frame("lingqudark.png"))) << "nothing recharged, nothing to claim";
  screenshot("activity-first-recharge.png");
  ASSERT_TRUE(tap(named("activityClose")));
  expectFreeOnTheMenu(kActivities);

  // A code made by the admin command, redeemed on the settings screen; its gold comes by mail.
  ASSERT_EQ(std::system(addCode(std::string("--code ") + kCode + " --uses 5 --gold " +
                                std::to_string(kCodeGold))
                            .c_str()),
            0);
  ASSERT_TRUE(tap(R"({"frame":"anniu_shezhi.png"})"));
  ASSERT_TRUE(client.waitFor(kSettings, 5));
  ASSERT_TRUE(tap(R"({"class":"EditBox"})"));
  client.ask(std::string(R"({"cmd":"type","text":")") + kCode + "\"}");
  ASSERT_TRUE(tap(frame("lingqu.png")));
  EXPECT_TRUE(client.waitFor(text("兑换成功"), 10)) << logs();
  EXPECT_TRUE(client.waitFor(text("奖励已发送到邮箱，请注意查收"), 5)) << logs();
  // The same code again is refused.
  ASSERT_TRUE(client.waitGone(R"({"class":"LayerLoad"})", 5));
  ASSERT_TRUE(tap(frame("lingqu.png")));
  EXPECT_TRUE(client.waitFor(text("兑换码无效或已被使用"), 10)) << logs();
  screenshot("settings-code.png");
  ASSERT_TRUE(tap(frame("fclose1.png")));
  expectFreeOnTheMenu(kSettings);

  ASSERT_TRUE(tap(R"({"frame":"annniu_youjian.png"})"));
  ASSERT_TRUE(client.waitFor(kMailBox, 10)) << logs();
  ASSERT_TRUE(tap(text("礼包码奖励")));
  ASSERT_TRUE(client.waitFor(kOpenMail, 10)) << logs();
  ASSERT_TRUE(client.waitFor(named("takeButton"), 2));
  ASSERT_TRUE(tap(named("takeButton")));
  EXPECT_TRUE(client.waitFor(text(std::to_string(kStartGold + kCodeGold)), 10))
      << "the code's gold did not arrive\n"
      << logs();
  ASSERT_TRUE(tap(named("emailClose")));
  ASSERT_TRUE(client.waitGone(kOpenMail, 2));
  ASSERT_TRUE(tap(named("mailClose")));
  expectFreeOnTheMenu(kMailBox);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(ActivitiesTest);
