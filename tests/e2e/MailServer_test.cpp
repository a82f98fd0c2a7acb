// Mail against the real korvel-server: one player on two servers that share a database claims
// each of his mails from both connections at the same moment, and each is paid once; the
// oldest of forty mails, the only one with gold left, still heads the list.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "StoreTarget.h"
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
constexpr int kRounds = 5;

class MailServerTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_FALSE(dir.path().empty());
    for (size_t i = 0; i < servers.size(); ++i) {
      ASSERT_TRUE(servers[i].start(KORVEL_SERVER_BIN,
                                   {target.option(), target.location(), "--platform-secret",
                                    kSecret, "--data", KORVEL_RES_DATA},
                                   dir.file("server" + std::to_string(i) + ".log")))
          << servers[i].log();
    }
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (testsupport::ServerProcess& s : servers) std::cerr << "--- server ---\n" << s.log();
  }
  // Logs account in on that server; its player id once the player data has come.
  std::int32_t logIn(testsupport::WireClient& client, testsupport::ServerProcess& server,
                     const char* account) {
    if (!client.connect(server.port()) ||
        !client.send(out::SendToken{wire::makeSid(account, kSecret)})) {
      return 0;
    }
    std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
    if (!login) return 0;
    if (login->code == 3) {
      client.send(out::CommitNickName{account}, login->playerId);
      if (!client.receive<in::NewPlayer>(kWait)) return 0;
    }
    return client.receive<in::CardPacket>(kWait) ? login->playerId : 0;
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  std::array<testsupport::ServerProcess, 2> servers;
};

TEST_P(MailServerTest, AMailClaimedFromTwoServersAtOnceIsPaidOnce) {
  std::array<testsupport::WireClient, 2> clients;
  const std::int32_t id = logIn(clients[0], servers[0], "racer");
  ASSERT_GE(id, 1);
  ASSERT_EQ(logIn(clients[1], servers[1], "racer"), id);

  // The welcome mail and more, sent by the admin command.
  for (int i = 1; i < kRounds; ++i) {
    const std::string command = std::string(KORVEL_SERVER_BIN) + " send-mail " + target.option() +
                                " " + target.location() + " --player " + std::to_string(id) +
                                " --title Gift --gold 7 >> " + dir.file("send-mail.log");
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  ASSERT_TRUE(clients[0].send(out::GetEmail{}, id));
  std::optional<in::GetMail> list = clients[0].receive<in::GetMail>(kWait);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->mails.size(), static_cast<size_t>(kRounds));
  std::vector<std::int32_t> mails;
  for (const wire::msg::MailEntry& mail : list->mails) mails.push_back(mail.mailId);

  std::int32_t paid = 0;
  for (std::int32_t mailId : mails) {
    for (testsupport::WireClient& c : clients) ASSERT_TRUE(c.send(out::MailReward{{mailId}}, id));
    std::array<std::int16_t, 2> codes{};
    for (size_t i = 0; i < clients.size(); ++i) {
      std::optional<in::GetMailGift> answer = clients[i].receive<in::GetMailGift>(kWait);
      ASSERT_TRUE(answer) << i;
      codes[i] = answer->code;
    }
    EXPECT_EQ((codes[0] == 0) + (codes[1] == 0), 1) << codes[0] << " " << codes[1];
    EXPECT_TRUE(codes[0] == 2 || codes[1] == 2);
    paid += (codes[0] == 0) + (codes[1] == 0);
  }
  EXPECT_EQ(paid, kRounds);
  // Whichever paid, the list on the other server shows the mail as read, and a third claim
  // is refused there too.
  ASSERT_TRUE(clients[1].send(out::MailReward{{mails[0]}}, id));
  EXPECT_EQ(clients[1].receive<in::GetMailGift>(kWait)->code, 2);
  ASSERT_TRUE(clients[1].send(out::GetEmail{}, id));
  EXPECT_EQ(clients[1].receive<in::GetMail>(kWait)->mails.at(0).wasRead, 1);
}

TEST_P(MailServerTest, TheOldestOfFortyMailsKeepsItsGoldWithinReach) {
  testsupport::WireClient client;
  const std::int32_t id = logIn(client, servers[0], "hoarder");
  ASSERT_GE(id, 1);
  // The welcome mail with its gold is the oldest; 39 newer mails of one gold each follow, and
  // the player claims each of those.
  constexpr int kNewer = 39;
  for (int i = 0; i < kNewer; ++i) {
    const std::string command = std::string(KORVEL_SERVER_BIN) + " send-mail " + target.option() +
                                " " + target.location() + " --player " + std::to_string(id) +
                                " --title News" + std::to_string(i) + " --gold 1 >> " +
                                dir.file("send-mail.log");
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  ASSERT_TRUE(client.send(out::GetEmail{}, id));
  std::optional<in::GetMail> list = client.receive<in::GetMail>(kWait);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->mails.size(), 30u);
  // All unread, the newest first; the welcome mail came before the 39.
  const std::int32_t welcome = list->mails.front().mailId - kNewer;
  for (int mailId = welcome + 1; mailId <= welcome + kNewer; ++mailId) {
    ASSERT_TRUE(client.send(out::MailReward{{mailId}}, id));
    ASSERT_EQ(client.receive<in::GetMailGift>(kWait)->code, 0) << mailId;
  }

  // Every mail but the welcome is read and claimed: the welcome comes first, the newest of
  // the others after it, and the oldest of them fall away.
  ASSERT_TRUE(client.send(out::GetEmail{}, id));
  list = client.receive<in::GetMail>(kWait);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->mails.size(), 30u);
  EXPECT_EQ(list->mails[0].mailId, welcome);
  EXPECT_EQ(list->mails[0].wasRead, 0);
  EXPECT_EQ(list->mails[1].mailId, welcome + kNewer);
  EXPECT_EQ(list->mails.back().mailId, welcome + kNewer - 28);
  // Its gold is paid.
  ASSERT_TRUE(client.send(out::MailReward{{welcome}}, id));
  EXPECT_EQ(client.receive<in::GetMailGift>(kWait)->code, 0);
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(MailServerTest);
