// The connection cap of the real korvel-server under attack: a crowd cycling far more sockets
// than the cap from a few other addresses keeps every place taken, and still a player whose
// login comes up to three seconds after his connect gets in every time; the log sums the
// attack up instead of growing by lines per socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "LoopbackCrowd.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr const char* kSecret = "cap-e2e-secret";
constexpr auto kWait = 10s;
constexpr int kCap = 100;

TEST(ConnectionCapTest, APlayerLoggingInWithinThreeSecondsGetsInWhileOtherAddressesAttack) {
  ASSERT_TRUE(testsupport::raiseDescriptorLimit(1000));
  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                           {"--db", dir.file("korvel.db"), "--platform-secret", kSecret, "--data",
                            KORVEL_RES_DATA, "--max-connections", std::to_string(kCap)},
                           dir.file("server.log")))
      << server.log();
  const std::size_t logBefore = server.log().size();

  // Six addresses, each trying to hold a hundred sockets that never log in, reopening every
  // one the server closes: four times the cap in all.
  testsupport::LoopbackCrowd attack(server.port(), 600, 6, 50ms);
  std::this_thread::sleep_for(1s);
  int player = 0;
  for (auto delay : {200ms, 1000ms, 2000ms, 2900ms, 200ms, 2900ms}) {
    SCOPED_TRACE(testing::Message() << "login " << delay.count() << " ms after the connect");
    testsupport::WireClient client;
    ASSERT_TRUE(client.connect(server.port()));
    std::this_thread::sleep_for(delay);
    const std::string account = "player" + std::to_string(++player);
    ASSERT_TRUE(client.send(out::SendToken{wire::makeSid(account, kSecret)}));
    std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
    ASSERT_TRUE(login) << server.log().substr(logBefore, 4000);
    EXPECT_GE(login->playerId, 1);
  }
  // The crowd did press on: its sockets were closed and opened again all along.
  EXPECT_GT(attack.reopened(), 1000);
  // A few lines, not several for each attacking socket.
  const std::string log = server.log().substr(logBefore);
  EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 60) << log.substr(0, 4000);
}

}  // namespace
