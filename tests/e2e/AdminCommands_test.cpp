// The admin commands beside the real korvel-server: while another connection holds the
// database's write lock longer than a store normally waits, `send-mail` and `add-code` wait
// their turn, say so, and then write all they were asked; the server's player sees the mail.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr const char* kSecret = "e2e-secret";
constexpr auto kWait = 10s;
// Longer than the five seconds after which the commands used to give up.
constexpr auto kHeld = 7s;

class AdminCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start(
        KORVEL_SERVER_BIN,
        {"--db", dir.file("korvel.db"), "--platform-secret", kSecret, "--data", KORVEL_RES_DATA},
        dir.file("server.log")))
        << server.log();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server ---\n" << server.log();
  }
  // Runs the admin command in the background: its exit status, its output in `name`.log.
  std::future<int> run(const std::string& name, const std::string& arguments) {
    const std::string command = std::string(KORVEL_SERVER_BIN) + " " + name + " --db " +
                                dir.file("korvel.db") + " " + arguments + " > " +
                                dir.file(name + ".log") + " 2>&1";
    return std::async(std::launch::async, [command] { return std::system(command.c_str()); });
  }
  std::string output(const std::string& name) {
    std::ifstream file(dir.file(name + ".log"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  testsupport::TempDir dir;
  testsupport::ServerProcess server;
};

TEST_F(AdminCommandsTest, BothCommandsWaitForALockHeldLongerThanAStoreWaitsAndWriteEverything) {
  testsupport::WireClient client;
  ASSERT_TRUE(client.connect(server.port()));
  ASSERT_TRUE(client.send(out::SendToken{wire::makeSid("waiter", kSecret)}));
  std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
  ASSERT_TRUE(login);
  const std::int32_t id = login->playerId;
  ASSERT_TRUE(client.send(out::CommitNickName{"waiter"}, id));
  ASSERT_TRUE(client.receive<in::CardPacket>(kWait));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("korvel.db").c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  std::future<int> mail =
      run("send-mail", "--player " + std::to_string(id) + " --title Late --gold 7");
  std::future<int> code = run("add-code", "--code LATE-1 --uses 3 --gold 9");
  std::this_thread::sleep_for(kHeld);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  ASSERT_EQ(mail.wait_for(kWait), std::future_status::ready);
  ASSERT_EQ(code.wait_for(kWait), std::future_status::ready);
  EXPECT_EQ(mail.get(), 0) << output("send-mail");
  EXPECT_EQ(code.get(), 0) << output("add-code");
  for (const char* name : {"send-mail", "add-code"}) {
    EXPECT_NE(output(name).find("the database is busy"), std::string::npos) << output(name);
  }
  EXPECT_NE(output("send-mail").find("sent mail"), std::string::npos);
  EXPECT_NE(output("add-code").find("added code LATE-1"), std::string::npos);

  // The player finds the mail beside his welcome mail.
  ASSERT_TRUE(client.send(out::GetEmail{}, id));
  std::optional<in::GetMail> list = client.receive<in::GetMail>(kWait);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->mails.size(), 2u);
  EXPECT_EQ(list->mails[0].title, "Late");
}

}  // namespace
