// The real korvel program's automation channel as a hostile or a scripted client meets it:
// lines that are not what they must be get an error answer and the host stays up; with
// --paused its frames move only as "wait" says.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "GameClientProcess.h"
#include "TempDir.h"

namespace {

class HostAutomationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    std::filesystem::create_directory(shots);
    // No server listens on port 1: the game keeps trying, which is all this needs.
    ASSERT_TRUE(client.start(KORVEL_CLIENT_BIN,
                             {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:1", "--paused",
                              "--screenshot-dir", shots},
                             dir.file("client.log")));
  }

  testsupport::TempDir dir;
  const std::string shots = dir.file("shots");
  e2e::GameClientProcess client;
};

TEST_F(HostAutomationTest, BadLinesAreAnsweredAndTheHostStaysUp) {
  const std::string lines[] = {
      R"({"cmd":[1]})",
      R"({"cmd":{}})",
      R"({"cmd":"tree","hidden":"yes"})",
      R"({"cmd":"screenshot","path":[1]})",
      R"({"cmd":"key","key":[]})",
      std::string(1001, '['),
      R"({"cmd":"screenshot","path":"../outside.png"})",
      R"({"cmd":"screenshot","path":"/tmp/outside.png"})",
  };
  for (const std::string& line : lines) {
    Json::Value a = client.ask(line);
    EXPECT_FALSE(a["ok"].asBool()) << line;
    EXPECT_TRUE(a["error"].isString()) << line;
  }
  EXPECT_TRUE(client.ask(R"({"cmd":"frames"})")["ok"].asBool());
  EXPECT_FALSE(std::filesystem::exists(dir.file("outside.png")));
  Json::Value shot = client.ask(R"({"cmd":"screenshot","path":"inside.png","scale":0.1})");
  EXPECT_TRUE(shot["ok"].asBool()) << shot["error"].asString();
  EXPECT_TRUE(std::filesystem::exists(shots + "/inside.png"));
}

TEST_F(HostAutomationTest, PausedFramesMoveOnlyOnWait) {
  const Json::UInt64 start = client.ask(R"({"cmd":"frames"})")["frames"].asUInt64();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(client.ask(R"({"cmd":"frames"})")["frames"].asUInt64(), start);
  Json::Value waited = client.ask(R"({"cmd":"wait","frames":30})");
  ASSERT_TRUE(waited["ok"].asBool()) << waited["error"].asString();
  EXPECT_EQ(waited["frames"].asUInt64(), start + 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(client.ask(R"({"cmd":"frames"})")["frames"].asUInt64(), start + 30);
}

}  // namespace
