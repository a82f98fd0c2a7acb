// The event loop's limits, with the server in this process and raw loopback clients.
#include "Server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "Economy.h"
#include "Log.h"
#include "LoopbackCrowd.h"
#include "SqliteStore.h"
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

// The same secret goes into the server context and into makeSid, so the sids these tests make pass
// the server's check.
constexpr const char* kSecret = "test-secret";
constexpr auto kWait = 5s;

// Runs one server on a background thread per test, while the test body plays the clients over real
// sockets. A test calls start once with its limits; after that the listener belongs to the loop
// thread.
class ServerTest : public testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body but still run TearDown. The store is
  // opened before the context is built because the context is made from *store.
  void SetUp() override {
    server::setLogEnabled(false);
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    store = server::SqliteStore::open(dir.file("korvel.db"));
    ASSERT_TRUE(store);
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{*store, cards, filter, kSecret, server::starterKit()});
  }
  void TearDown() override {
    // No thread exists when SetUp failed or start never got as far as the loop, and joining one
    // then would throw.
    if (loop.joinable()) {
      // The stop is posted so that it runs on the loop thread, between handlers, and not alongside
      // them. The join then waits for io.run() to return, after which the members can be
      // destroyed.
      asio::post(io, [this] { listener->stop(); });
      loop.join();
    }
    server::setLogEnabled(true);
  }
  void start(const server::ServerLimits& limits) {
    listener = std::make_unique<server::Server>(io, limits);
    // Port 0 lets the system pick a free port, so parallel runs don't collide; clients ask
    // listener->port() for the real one.
    ASSERT_TRUE(listener->listen("127.0.0.1", 0));
    listener->serve(*context);
    // The thread starts last: listening and serving are set up before another thread can touch the
    // listener.
    loop = std::thread([this] { io.run(); });
  }
  // Connects and logs in as account (a new one gets 1010 code 3); the player id or 0.
  std::int32_t logIn(testsupport::WireClient& client, const char* account) {
    if (!client.connect(listener->port())) return 0;
    return logInConnected(client, account);
  }
  // Logs in on a connection made before.
  std::int32_t logInConnected(testsupport::WireClient& client, const char* account) {
    // Zero stands for a failed connect, a failed send or no answer in time, which is why callers
    // check for an id of at least 1. The answer's code isn't looked at, so an account still
    // without a nickname counts as logged in.
    if (!client.send(out::SendToken{wire::makeSid(account, kSecret)})) return 0;
    std::optional<in::TokenLogin> answer = client.receive<in::TokenLogin>(kWait);
    return answer ? answer->playerId : 0;
  }
  // Whether the client is still served: a chest request gets its answer.
  static bool served(testsupport::WireClient& client, std::int32_t id) {
    return client.send(out::GetTreasure{}, id) && client.receive<in::Treasure>(kWait).has_value();
  }

  // Members are destroyed in reverse order, so the order here matters: the listener goes before
  // the io_context it runs on, and the store before the directory that holds its file.
  testsupport::TempDir dir;
  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::SqliteStore> store;
  std::unique_ptr<server::ServerContext> context;
  asio::io_context io;
  std::unique_ptr<server::Server> listener;
  std::thread loop;
};

TEST_F(ServerTest, PacketsAreFramedWhateverChunksTheyArriveIn) {
  start({});
  testsupport::WireClient client;
  ASSERT_TRUE(client.connect(listener->port()));
  wire::Writer login = wire::msg::encodeAnswer(out::SendToken{wire::makeSid("alice", kSecret)});
  std::span<const std::uint8_t> bytes = login.finish();
  // One byte per write, with a pause, makes it likely that the server reads fragments, even of the
  // four-byte length word. It has to collect them until the packet is whole.
  for (std::uint8_t byte : bytes) {
    ASSERT_TRUE(client.sendBytes({&byte, 1}));
    std::this_thread::sleep_for(1ms);
  }
  std::optional<in::TokenLogin> answer = client.receive<in::TokenLogin>(kWait);
  ASSERT_TRUE(answer);
  const std::int32_t id = answer->playerId;
  ASSERT_GE(id, 1);

  // Two requests in one write get two answers.
  wire::Writer first = wire::msg::encodeRequest(out::ChangeGroup{1}, id);
  wire::Writer second = wire::msg::encodeRequest(out::ChangeGroup{3}, id);
  // Joined in one buffer, the second packet may arrive in the same read as the first. A reader
  // that dropped what follows the first packet would leave the second receive below without an
  // answer.
  std::vector<std::uint8_t> both(first.finish().begin(), first.finish().end());
  both.insert(both.end(), second.finish().begin(), second.finish().end());
  ASSERT_TRUE(client.sendBytes(both));
  EXPECT_TRUE(client.receive<in::ActivePacket>(kWait));
  EXPECT_TRUE(client.receive<in::ActivePacket>(kWait));
}

TEST_F(ServerTest, KeepAlivePingsArriveBetweenPackets) {
  server::ServerLimits limits;
  limits.pingInterval = 20ms;
  start(limits);
  testsupport::WireClient client;
  const std::int32_t id = logIn(client, "alice");
  ASSERT_GE(id, 1);
  // Pings are counted while the client receives, so the loop reads in 20 ms slices until the third
  // ping or the deadline. Three pings need about 60 ms, far below the five seconds allowed.
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (client.pings() < 3 && std::chrono::steady_clock::now() < deadline) client.receive(20ms);
  EXPECT_GE(client.pings(), 3u);
  EXPECT_TRUE(served(client, id));
}

TEST_F(ServerTest, ConnectionsThatDoNotLogInOrFallSilentAreClosed) {
  server::ServerLimits limits;
  // Each client meets one limit: the anonymous one never logs in and runs into 50 ms, the other
  // logs in first and then stays silent past 200 ms.
  limits.loginTimeout = 50ms;
  limits.idleTimeout = 200ms;
  start(limits);
  testsupport::WireClient anonymous;
  ASSERT_TRUE(anonymous.connect(listener->port()));
  EXPECT_TRUE(anonymous.waitClosed(kWait));

  testsupport::WireClient silent;
  ASSERT_GE(logIn(silent, "alice"), 1);
  EXPECT_TRUE(silent.waitClosed(kWait));
}

TEST_F(ServerTest, AFloodOfPacketsClosesOnlyThatConnection) {
  server::ServerLimits limits;
  limits.maxPacketsPerSecond = 5;
  start(limits);
  testsupport::WireClient calm, flood;
  const std::int32_t calmId = logIn(calm, "alice");
  const std::int32_t floodId = logIn(flood, "bob");
  ASSERT_TRUE(calmId >= 1 && floodId >= 1);
  std::vector<std::uint8_t> burst;
  // Ten requests in one write reach the server well within a second, twice the five allowed. The
  // calm client sends only its login and one request, two packets in all.
  for (int i = 0; i < 10; ++i) {
    wire::Writer ask = wire::msg::encodeRequest(out::GetTreasure{}, floodId);
    std::span<const std::uint8_t> bytes = ask.finish();
    burst.insert(burst.end(), bytes.begin(), bytes.end());
  }
  ASSERT_TRUE(flood.sendBytes(burst));
  EXPECT_TRUE(flood.waitClosed(kWait));
  EXPECT_TRUE(served(calm, calmId));
}

TEST_F(ServerTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
  server::ServerLimits limits;
  limits.maxConnections = 2;
  start(limits);
  testsupport::WireClient a, b, c;
  const std::int32_t aId = logIn(a, "alice");
  const std::int32_t bId = logIn(b, "bob");
  ASSERT_TRUE(aId >= 1 && bId >= 1);
  // The connect itself succeeds, since the server can only turn a connection away after accepting
  // it. Both places belong to logged-in players, so the newcomer is the one closed.
  ASSERT_TRUE(c.connect(listener->port()));
  EXPECT_TRUE(c.waitClosed(kWait));
  EXPECT_TRUE(served(a, aId));
  EXPECT_TRUE(served(b, bId));

  // A place freed is a place taken.
  a.close();
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  std::int32_t again = 0;
  // The server notices the close in its own time, so an early attempt may still be refused; logIn
  // then gives 0 and the next round tries with a fresh client. That client lives for one round
  // only, so it is checked inside the loop.
  while (again == 0 && std::chrono::steady_clock::now() < deadline) {
    testsupport::WireClient next;
    again = logIn(next, "carol");
    if (again != 0) {
      EXPECT_TRUE(served(next, again));
    }
  }
  EXPECT_GE(again, 1);
}

TEST_F(ServerTest, AtTheCapTheOldestConnectionNotLoggedInMakesRoom) {
  server::ServerLimits limits;
  limits.maxConnections = 3;
  start(limits);
  testsupport::WireClient player, idleFirst, idleSecond;
  const std::int32_t playerId = logIn(player, "alice");
  ASSERT_GE(playerId, 1);
  // The order of these connects decides the outcome: with alice they fill all three places, and
  // idleFirst is the older of the two not logged in. Alice is older still but must stay.
  ASSERT_TRUE(idleFirst.connect(listener->port()));
  ASSERT_TRUE(idleSecond.connect(listener->port()));

  // A newcomer at the cap gets in and logs in; the older idle socket went for it.
  testsupport::WireClient newcomer;
  const std::int32_t newcomerId = logIn(newcomer, "bob");
  EXPECT_GE(newcomerId, 1);
  EXPECT_TRUE(idleFirst.waitClosed(kWait));
  EXPECT_TRUE(served(player, playerId));
  EXPECT_TRUE(served(newcomer, newcomerId));

  // The younger idle one is still there and may log in; then every place is a player's.
  const std::int32_t lateId = logInConnected(idleSecond, "carol");
  ASSERT_GE(lateId, 1);
  testsupport::WireClient refused;
  ASSERT_TRUE(refused.connect(listener->port()));
  EXPECT_TRUE(refused.waitClosed(kWait));
  // The pairs hold pointers, so the loop works on the clients themselves.
  for (auto [client, id] : {std::pair{&player, playerId}, std::pair{&newcomer, newcomerId},
                            std::pair{&idleSecond, lateId}}) {
    EXPECT_TRUE(served(*client, id)) << id;
  }
}

TEST_F(ServerTest, IdleSocketsCannotKeepAPlayerOut) {
  server::ServerLimits limits;
  limits.maxConnections = 4;
  start(limits);
  // A flood of sockets that never log in, many more than the cap.
  std::vector<std::unique_ptr<testsupport::WireClient>> flood;
  // Twelve sockets against four places: from the fifth on, each needs an older one to give way.
  // The vector keeps every client alive to the end, so no place is freed from the client's side.
  for (int i = 0; i < 12; ++i) {
    flood.push_back(std::make_unique<testsupport::WireClient>());
    ASSERT_TRUE(flood.back()->connect(listener->port()));
  }
  testsupport::WireClient player;
  const std::int32_t id = logIn(player, "alice");
  ASSERT_GE(id, 1);
  EXPECT_TRUE(served(player, id));
}

// Whether the server closed the raw connection (within a moment), or still keeps it.
bool closedSoon(int fd) {
  char byte = 0;
  for (int i = 0; i < 20; ++i) {
    if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST_F(ServerTest, EachAddressHoldsItsShareOfGuests) {
  server::ServerLimits limits;
  limits.guestsPerAddress = 3;
  start(limits);
  std::vector<int> guests;
  for (int i = 0; i < 3; ++i) guests.push_back(testsupport::connectFrom(2, listener->port()));
  const int fourth = testsupport::connectFrom(2, listener->port());
  const int other = testsupport::connectFrom(3, listener->port());
  EXPECT_TRUE(closedSoon(fourth));
  EXPECT_FALSE(closedSoon(other));
  for (int fd : guests) EXPECT_FALSE(closedSoon(fd));
  // A place freed is a place taken.
  ::close(guests[0]);
  std::this_thread::sleep_for(100ms);
  const int again = testsupport::connectFrom(2, listener->port());
  EXPECT_FALSE(closedSoon(again));
  for (int fd : {guests[1], guests[2], fourth, other, again}) ::close(fd);
}

TEST_F(ServerTest, EachAddressOpensItsShareOfConnectionsASecond) {
  server::ServerLimits limits;
  limits.acceptsPerSecond = 5;  // ten at once
  start(limits);
  std::vector<int> fds;
  for (int i = 0; i < 11; ++i) fds.push_back(testsupport::connectFrom(2, listener->port()));
  const int other = testsupport::connectFrom(3, listener->port());
  EXPECT_TRUE(closedSoon(fds.back()));
  fds.pop_back();
  for (int fd : fds) EXPECT_FALSE(closedSoon(fd));
  EXPECT_FALSE(closedSoon(other));
  // The budget fills again with time.
  std::this_thread::sleep_for(300ms);
  const int later = testsupport::connectFrom(2, listener->port());
  EXPECT_FALSE(closedSoon(later));
  for (int fd : fds) ::close(fd);
  for (int fd : {other, later}) ::close(fd);
}

TEST_F(ServerTest, AtTheCapOnlyACrowdedAddressGivesWayWithinTheGrace) {
  server::ServerLimits limits;
  limits.maxConnections = 4;
  limits.evictionGrace = 10s;
  start(limits);
  std::vector<int> crowd;
  for (int i = 0; i < 3; ++i) crowd.push_back(testsupport::connectFrom(2, listener->port()));
  const int lone = testsupport::connectFrom(3, listener->port());
  // The cap: a newcomer from a third address takes the crowd's oldest place.
  const int newcomer = testsupport::connectFrom(4, listener->port());
  EXPECT_FALSE(closedSoon(newcomer));
  EXPECT_TRUE(closedSoon(crowd[0]));
  // Now .2 holds two, .3 and .4 one each: the next newcomer takes .2's next oldest...
  const int second = testsupport::connectFrom(5, listener->port());
  EXPECT_FALSE(closedSoon(second));
  EXPECT_TRUE(closedSoon(crowd[1]));
  // ...and with every address down to one young guest, a newcomer is turned away instead.
  const int third = testsupport::connectFrom(6, listener->port());
  EXPECT_TRUE(closedSoon(third));
  for (int fd : {crowd[2], lone, newcomer, second}) EXPECT_FALSE(closedSoon(fd)) << fd;
  for (int fd : {crowd[0], crowd[1], crowd[2], lone, newcomer, second, third}) ::close(fd);
}

}  // namespace
