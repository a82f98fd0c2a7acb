// The korvel-server program as a client meets it: started on a free loopback port with a
// fresh database, killed and started again on the same database.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr const char* kSecret = "e2e-secret";
constexpr auto kWait = 10s;

class KorvelServerTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_FALSE(dir.path().empty());
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log ---\n" << process.log();
  }
  void startServer() {
    ASSERT_TRUE(process.start(KORVEL_SERVER_BIN,
                              {target.option(), target.location(), "--platform-secret", kSecret,
                               "--data", KORVEL_RES_DATA},
                              dir.file("server.log")))
        << process.log();
  }
  // Logs in; the answers up to and including 1010.
  std::optional<in::TokenLogin> logIn(testsupport::WireClient& client, const char* account) {
    if (!client.connect(process.port())) return std::nullopt;
    if (!client.send(out::SendToken{wire::makeSid(account, kSecret)})) return std::nullopt;
    return client.receive<in::TokenLogin>(kWait);
  }
  // The three player-data packets that follow a login or a chosen name, in this order.
  struct PlayerData {
    in::UserInfo info;
    in::AllCard owned;
    in::CardPacket groups;
  };
  std::optional<PlayerData> receivePlayerData(testsupport::WireClient& client) {
    std::optional<testsupport::Packet> info = client.receive(kWait);
    std::optional<testsupport::Packet> owned = client.receive(kWait);
    std::optional<testsupport::Packet> groups = client.receive(kWait);
    if (!info || !owned || !groups) return std::nullopt;
    std::optional<in::UserInfo> i = wire::msg::decode<in::UserInfo>(*info);
    std::optional<in::AllCard> o = wire::msg::decode<in::AllCard>(*owned);
    std::optional<in::CardPacket> g = wire::msg::decode<in::CardPacket>(*groups);
    if (!i || !o || !g || i->code != 0 || o->code != 0 || g->code != 0) return std::nullopt;
    return PlayerData{*i, *o, *g};
  }
  // A new account that has chosen its name; its player id.
  std::int32_t signUp(testsupport::WireClient& client, const char* account, const char* name) {
    std::optional<in::TokenLogin> login = logIn(client, account);
    if (!login || login->code != 3) return 0;
    client.send(out::CommitNickName{name}, login->playerId);
    std::optional<in::NewPlayer> answer = client.receive<in::NewPlayer>(kWait);
    if (!answer || answer->code != 0) return 0;
    return receivePlayerData(client) ? login->playerId : 0;
  }
  static bool served(testsupport::WireClient& client, std::int32_t id) {
    return client.send(out::GetTreasure{}, id) && client.receive<in::Treasure>(kWait).has_value();
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  testsupport::ServerProcess process;
};

TEST_P(KorvelServerTest, ANewPlayerChoosesANameAndIsKnownAfterAKill) {
  startServer();
  testsupport::WireClient client;
  std::optional<in::TokenLogin> login = logIn(client, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 3);
  EXPECT_EQ(login->accountId, "alice");
  // Nothing follows until the name.
  EXPECT_FALSE(client.receive(100ms));

  ASSERT_TRUE(client.send(out::CommitNickName{"Alice"}, login->playerId));
  std::optional<testsupport::Packet> answer = client.receive(kWait);
  ASSERT_TRUE(answer);
  std::optional<in::NewPlayer> named = wire::msg::decode<in::NewPlayer>(*answer);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->code, 0);
  std::optional<PlayerData> data = receivePlayerData(client);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->info.nickname, "Alice");
  EXPECT_GT(data->info.gold, 0);
  EXPECT_FALSE(data->owned.slateIds.empty());
  EXPECT_EQ(data->groups.currentGroup, 2);

  // Killed without a chance to flush anything: the answered name is on disk.
  process.kill();
  startServer();
  testsupport::WireClient again;
  login = logIn(again, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 0);
  data = receivePlayerData(again);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->info.nickname, "Alice");

  // The log names accounts but never a login id or the secret.
  const std::string log = process.log();
  const std::string sid = wire::makeSid("alice", kSecret);
  EXPECT_EQ(log.find(sid.substr(sid.find('.') + 1)), std::string::npos);
  EXPECT_EQ(log.find(kSecret), std::string::npos);
  EXPECT_NE(log.find("logged in"), std::string::npos);
}

// New players name themselves one after another while the server is killed: every name the
// server answered is there after the restart, and the balances agree with their ledger.
TEST_P(KorvelServerTest, EveryAnsweredNameSurvivesAKillInTheMiddleOfTheWrites) {
  startServer();
  constexpr int kAnsweredBeforeTheKill = 12;
  std::atomic<int> answered{0};
  std::thread killer([&] {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (answered < kAnsweredBeforeTheKill && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    process.kill();
  });
  std::vector<std::string> acknowledged;
  for (int i = 0; i < 1000; ++i) {
    testsupport::WireClient client;
    const std::string account = "racer" + std::to_string(i);
    std::optional<in::TokenLogin> login = logIn(client, account.c_str());
    if (!login || login->code != 3) break;
    if (!client.send(out::CommitNickName{"Racer" + std::to_string(i)}, login->playerId)) break;
    std::optional<in::NewPlayer> named = client.receive<in::NewPlayer>(kWait);
    if (!named) break;  // killed before the answer: this one may or may not be stored
    ASSERT_EQ(named->code, 0);
    acknowledged.push_back(account);
    ++answered;
  }
  killer.join();
  ASSERT_GE(acknowledged.size(), static_cast<size_t>(kAnsweredBeforeTheKill));

  startServer();
  size_t present = 0;
  for (const std::string& account : acknowledged) {
    testsupport::WireClient client;
    std::optional<in::TokenLogin> login = logIn(client, account.c_str());
    ASSERT_TRUE(login) << account;
    present += login->code == 0;  // known, with its name
  }
  EXPECT_EQ(present, acknowledged.size());
  EXPECT_EQ(testsupport::ledgerMismatches(target.location()), std::vector<std::string>{});
}

TEST_P(KorvelServerTest, AGroupSwitchSurvivesARestart) {
  startServer();
  testsupport::WireClient client;
  const std::int32_t id = signUp(client, "alice", "Alice");
  ASSERT_GE(id, 1);
  ASSERT_TRUE(client.send(out::ChangeGroup{3}, id));
  std::optional<in::ActivePacket> answer = client.receive<in::ActivePacket>(kWait);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->code, 0);

  process.kill();
  startServer();
  testsupport::WireClient again;
  std::optional<in::TokenLogin> login = logIn(again, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->playerId, id);
  std::optional<PlayerData> data = receivePlayerData(again);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->groups.currentGroup, 3);

  // A polite stop ends the process cleanly.
  EXPECT_EQ(process.terminate(), 0);
}

TEST_P(KorvelServerTest, ASecondLoginOfTheSameAccountReplacesTheFirst) {
  startServer();
  testsupport::WireClient first;
  const std::int32_t id = signUp(first, "alice", "Alice");
  ASSERT_GE(id, 1);
  testsupport::WireClient second;
  std::optional<in::TokenLogin> login = logIn(second, "alice");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 0);
  ASSERT_TRUE(receivePlayerData(second));
  EXPECT_TRUE(first.waitClosed(kWait));
  EXPECT_TRUE(served(second, id));
}

TEST_P(KorvelServerTest, AMalformedPacketClosesOnlyItsConnection) {
  startServer();
  testsupport::WireClient good;
  const std::int32_t id = signUp(good, "alice", "Alice");
  ASSERT_GE(id, 1);

  // A length word below the smallest packet.
  testsupport::WireClient badLength;
  ASSERT_TRUE(badLength.connect(process.port()));
  const std::uint8_t three[] = {3, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(badLength.sendBytes(three));
  EXPECT_TRUE(badLength.waitClosed(kWait));
  EXPECT_TRUE(served(good, id));

  // A well-framed login whose body is shorter than its layout.
  testsupport::WireClient shortBody;
  ASSERT_TRUE(shortBody.connect(process.port()));
  wire::Writer login(out::kSendToken);
  login.writeShort(100);
  ASSERT_TRUE(shortBody.send(login));
  EXPECT_TRUE(shortBody.waitClosed(kWait));
  EXPECT_TRUE(served(good, id));

  // An unknown message number is ignored without closing.
  wire::Writer unknown(4242);
  unknown.writeInt(id);
  ASSERT_TRUE(good.send(unknown));
  EXPECT_TRUE(served(good, id));
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(KorvelServerTest);
