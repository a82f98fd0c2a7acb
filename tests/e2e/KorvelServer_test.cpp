// The korvel-server program as a client meets it: started on a free loopback port with a
// fresh database, killed and started again on the same database.
#include <gtest/gtest.h>

#include "ClientMessages.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/MsgNumbers.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr const char* kSecret = "e2e-secret";
constexpr auto kWait = 10s;

class KorvelServerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log ---\n" << process.log();
  }
  void startServer() {
    ASSERT_TRUE(process.start(
        KORVEL_SERVER_BIN,
        {"--db", dir.file("korvel.db"), "--platform-secret", kSecret, "--data", KORVEL_RES_DATA},
        dir.file("server.log")))
        << process.log();
  }
  // Logs in; the answers up to and including 1010.
  std::optional<probe::LoginAnswer> logIn(probe::WireClient& client, const char* account) {
    if (!client.connect(process.port())) return std::nullopt;
    wire::Writer login = probe::tokenLogin(probe::sidFor(account, kSecret));
    if (!client.send(login)) return std::nullopt;
    std::optional<probe::Packet> answer = client.receiveNumber(in::kTokenLogin, kWait);
    if (!answer) return std::nullopt;
    return probe::readTokenLogin(*answer);
  }
  // The three player-data packets that follow a login or a chosen name.
  struct PlayerData {
    probe::UserInfo info;
    std::vector<std::int16_t> owned;
    probe::CardPacket groups;
  };
  std::optional<PlayerData> receivePlayerData(probe::WireClient& client) {
    std::optional<probe::Packet> info = client.receive(kWait);
    std::optional<probe::Packet> owned = client.receive(kWait);
    std::optional<probe::Packet> groups = client.receive(kWait);
    if (!info || !owned || !groups) return std::nullopt;
    std::optional<probe::UserInfo> i = probe::readUserInfo(*info);
    std::optional<std::vector<std::int16_t>> o = probe::readAllCards(*owned);
    std::optional<probe::CardPacket> g = probe::readCardPacket(*groups);
    if (!i || !o || !g) return std::nullopt;
    return PlayerData{*i, *o, *g};
  }
  // A new account that has chosen its name; its player id.
  std::int32_t signUp(probe::WireClient& client, const char* account, const char* name) {
    std::optional<probe::LoginAnswer> login = logIn(client, account);
    if (!login || login->code != 3) return 0;
    wire::Writer nickname = probe::commitNickname(login->playerId, name);
    client.send(nickname);
    std::optional<probe::Packet> answer = client.receiveNumber(in::kNewPlayer, kWait);
    if (!answer || probe::readStatus(*answer, in::kNewPlayer) != 0) return 0;
    return receivePlayerData(client) ? login->playerId : 0;
  }
  static bool served(probe::WireClient& client, std::int32_t id) {
    wire::Writer ask = probe::request(out::kGetTreasure, id);
    return client.send(ask) && client.receiveNumber(in::kTreasure, kWait).has_value();
  }

  probe::TempDir dir;
  probe::ServerProcess process;
};

TEST_F(KorvelServerTest, ANewPlayerChoosesANameAndIsKnownAfterAKill) {
  startServer();
  probe::WireClient client;
  std::optional<probe::LoginAnswer> login = logIn(client, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 3);
  EXPECT_EQ(login->accountId, "alice");
  // Nothing follows until the name.
  EXPECT_FALSE(client.receive(100ms));

  wire::Writer nickname = probe::commitNickname(login->playerId, "Alice");
  ASSERT_TRUE(client.send(nickname));
  std::optional<probe::Packet> answer = client.receive(kWait);
  ASSERT_TRUE(answer);
  EXPECT_EQ(probe::readStatus(*answer, in::kNewPlayer), 0);
  std::optional<PlayerData> data = receivePlayerData(client);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->info.nickname, "Alice");
  EXPECT_GT(data->info.gold, 0);
  EXPECT_FALSE(data->owned.empty());
  EXPECT_EQ(data->groups.currentGroup, 2);

  // Killed without a chance to flush anything: the answered name is on disk.
  process.kill();
  startServer();
  probe::WireClient again;
  login = logIn(again, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 0);
  data = receivePlayerData(again);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->info.nickname, "Alice");

  // The log names accounts but never a login id or the secret.
  const std::string log = process.log();
  const std::string sid = probe::sidFor("alice", kSecret);
  EXPECT_EQ(log.find(sid.substr(sid.find('.') + 1)), std::string::npos);
  EXPECT_EQ(log.find(kSecret), std::string::npos);
  EXPECT_NE(log.find("logged in"), std::string::npos);
}

TEST_F(KorvelServerTest, AGroupSwitchSurvivesARestart) {
  startServer();
  probe::WireClient client;
  const std::int32_t id = signUp(client, "alice", "Alice");
  ASSERT_GE(id, 1);
  wire::Writer change = probe::changeGroup(id, 3);
  ASSERT_TRUE(client.send(change));
  std::optional<probe::Packet> answer = client.receiveNumber(in::kActivePacket, kWait);
  ASSERT_TRUE(answer);
  EXPECT_EQ(probe::readStatus(*answer, in::kActivePacket), 0);

  process.kill();
  startServer();
  probe::WireClient again;
  std::optional<probe::LoginAnswer> login = logIn(again, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->playerId, id);
  std::optional<PlayerData> data = receivePlayerData(again);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->groups.currentGroup, 3);

  // A polite stop ends the process cleanly.
  EXPECT_EQ(process.terminate(), 0);
}

TEST_F(KorvelServerTest, ASecondLoginOfTheSameAccountReplacesTheFirst) {
  startServer();
  probe::WireClient first;
  const std::int32_t id = signUp(first, "alice", "Alice");
  ASSERT_GE(id, 1);
  probe::WireClient second;
  std::optional<probe::LoginAnswer> login = logIn(second, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 0);
  ASSERT_TRUE(receivePlayerData(second));
  EXPECT_TRUE(first.waitClosed(kWait));
  EXPECT_TRUE(served(second, id));
}

TEST_F(KorvelServerTest, AMalformedPacketClosesOnlyItsConnection) {
  startServer();
  probe::WireClient good;
  const std::int32_t id = signUp(good, "alice", "Alice");
  ASSERT_GE(id, 1);

  // A length word below the smallest packet.
  probe::WireClient badLength;
  ASSERT_TRUE(badLength.connect(process.port()));
  const std::uint8_t three[] = {3, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(badLength.sendBytes(three));
  EXPECT_TRUE(badLength.waitClosed(kWait));
  EXPECT_TRUE(served(good, id));

  // A well-framed login whose body is shorter than its layout.
  probe::WireClient shortBody;
  ASSERT_TRUE(shortBody.connect(process.port()));
  wire::Writer login(out::kSendToken);
  login.writeShort(100);
  ASSERT_TRUE(shortBody.send(login));
  EXPECT_TRUE(shortBody.waitClosed(kWait));
  EXPECT_TRUE(served(good, id));

  // An unknown message number is ignored without closing.
  wire::Writer unknown = probe::request(4242, id);
  ASSERT_TRUE(good.send(unknown));
  EXPECT_TRUE(served(good, id));
}

}  // namespace
