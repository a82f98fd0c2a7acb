// The store work of the real korvel-server off its event thread: a battle's relay goes on
// while another player's login waits for a database that someone else holds locked, and after
// a kill -9 in the middle of many acknowledged writes every answer a client received is in the
// database. The kill test runs once per store back end.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "BattlePlayer.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "rules/CardTable.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr const char* kSecret = "e2e-secret";
constexpr const char* kWord = "qzhmxt";
constexpr auto kWait = 10s;

// A connection to the server's SQLite file from the test itself.
class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  bool exec(const char* sql) {
    return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // How many of the names are an account's nickname; -1 on a failure.
  long named(const std::vector<std::string>& nicknames) {
    sqlite3_stmt* statement = nullptr;
    if (db_ == nullptr || sqlite3_prepare_v2(db_, "SELECT 1 FROM accounts WHERE nickname = ?", -1,
                                             &statement, nullptr) != SQLITE_OK) {
      return -1;
    }
    long found = 0;
    for (const std::string& name : nicknames) {
      sqlite3_bind_text(statement, 1, name.c_str(), static_cast<int>(name.size()),
                        SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) ++found;
      sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return found;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A logged-in account with its connection and its side of a battle.
struct Side {
  testsupport::WireClient client;
  std::optional<testsupport::BattlePlayer> player;
};

// The back end a server runs on: its arguments and a count of what it holds.
struct StoreBackend {
  std::string name;
  std::function<std::vector<std::string>(testsupport::TempDir&)> serverArgs;
  // How many of these nicknames the store holds after the server stopped; -1 on a failure.
  std::function<long(testsupport::TempDir&, const std::vector<std::string>&)> countNamed;
};

void PrintTo(const StoreBackend& backend, std::ostream* os) { *os << backend.name; }

StoreBackend sqliteBackend() {
  return {"SQLite",
          [](testsupport::TempDir& dir) {
            return std::vector<std::string>{"--db", dir.file("korvel.db")};
          },
          [](testsupport::TempDir& dir, const std::vector<std::string>& nicknames) {
            return Database(dir.file("korvel.db")).named(nicknames);
          }};
}

class StoreWorkTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv")); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- server log ---\n" << process.log();
  }
  void startServer(std::vector<std::string> args) {
    args.insert(args.end(),
                {"--platform-secret", kSecret, "--data", KORVEL_RES_DATA, "--turn-word", kWord});
    ASSERT_TRUE(process.start(KORVEL_SERVER_BIN, args, dir.file("server.log"))) << process.log();
  }
  // A new account with a name, holding the slates of its current group.
  std::unique_ptr<Side> signUp(const std::string& account) {
    auto side = std::make_unique<Side>();
    if (!side->client.connect(process.port())) return nullptr;
    std::optional<testsupport::BattlePlayer> player =
        testsupport::signUpPlayer(side->client, account, kSecret, cards, kWord);
    if (!player) return nullptr;
    side->player.emplace(std::move(*player));
    return side;
  }

  rules::CardTable cards;
  testsupport::TempDir dir;
  testsupport::ServerProcess process;
};

TEST_F(StoreWorkTest, TheRelayGoesOnWhileALoginWaitsForTheDatabase) {
  startServer({"--db", dir.file("korvel.db")});
  std::unique_ptr<Side> a = signUp("alice"), b = signUp("bob");
  ASSERT_TRUE(a && b);
  for (Side* side : {a.get(), b.get()}) {
    ASSERT_TRUE(side->client.send(out::SearchBattle{}, side->player->selfId()));
  }
  for (Side* side : {a.get(), b.get()}) {
    std::optional<testsupport::Packet> found = side->client.receiveNumber(in::kSearching, kWait);
    ASSERT_TRUE(found && side->player->matched(*found));
  }
  if (!a->player->movesFirst()) std::swap(a, b);

  // Another process holds the database's write lock: a new account cannot be written.
  Database locker(dir.file("korvel.db"));
  ASSERT_TRUE(locker.exec("BEGIN IMMEDIATE"));
  testsupport::WireClient carol;
  ASSERT_TRUE(carol.connect(process.port()));
  ASSERT_TRUE(carol.send(out::SendToken{.sid = wire::makeSid("carol", kSecret)}));
  std::this_thread::sleep_for(200ms);

  // The battle's messages are relayed at once all the same.
  const auto sent = std::chrono::steady_clock::now();
  std::optional<wire::Writer> move = a->player->layOne();
  ASSERT_TRUE(move);
  ASSERT_TRUE(a->client.send(*move));
  std::optional<testsupport::Packet> relayed = b->client.receive(2s);
  ASSERT_TRUE(relayed);
  EXPECT_EQ(testsupport::numberOf(*relayed), in::kBattle);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
  for (wire::Writer& packet : a->player->endTurn()) ASSERT_TRUE(a->client.send(packet));
  std::optional<testsupport::Packet> turn = b->client.receiveNumber(in::kChangeTurn, 2s);
  ASSERT_TRUE(turn);
  // The login is still waiting for the lock, and is answered once it is let go.
  EXPECT_FALSE(carol.receive(0ms));
  ASSERT_TRUE(locker.exec("ROLLBACK"));
  std::optional<in::TokenLogin> login = carol.receive<in::TokenLogin>(kWait);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->code, 3);
}

class StoreKillTest : public StoreWorkTest, public testing::WithParamInterface<StoreBackend> {};

TEST_P(StoreKillTest, EveryAnswerAClientReceivedIsInTheStoreAfterAKill) {
  const StoreBackend& backend = GetParam();
  startServer(backend.serverArgs(dir));
  // Clients sign new accounts up as fast as the server answers, until it is killed.
  constexpr int kClients = 8;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::string> acknowledged;
  std::vector<std::thread> clients;
  const std::uint16_t port = process.port();
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int n = 0; !stop; ++n) {
        const std::string name = "p" + std::to_string(c) + "_" + std::to_string(n);
        testsupport::WireClient client;
        if (!client.connect(port)) return;
        client.send(out::SendToken{.sid = wire::makeSid(name, kSecret)});
        std::optional<in::TokenLogin> login = client.receive<in::TokenLogin>(kWait);
        if (!login || login->code != 3) return;
        client.send(out::CommitNickName{.nickname = name}, login->playerId);
        std::optional<in::NewPlayer> named = client.receive<in::NewPlayer>(kWait);
        if (!named) return;
        if (named->code == 0) {
          const std::lock_guard lock(mutex);
          acknowledged.push_back(name);
        }
      }
    });
  }
  std::this_thread::sleep_for(1500ms);
  process.kill();
  stop = true;
  for (std::thread& client : clients) client.join();
  ASSERT_GT(acknowledged.size(), std::size_t(kClients));

  // The server starts again on the same store and stops cleanly.
  startServer(backend.serverArgs(dir));
  ASSERT_EQ(process.terminate(), 0);
  EXPECT_EQ(backend.countNamed(dir, acknowledged), static_cast<long>(acknowledged.size()))
      << acknowledged.size() << " nicknames were acknowledged";
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreKillTest, testing::Values(sqliteBackend()),
                         [](const testing::TestParamInfo<StoreBackend>& param) {
                           return param.param.name;
                         });

}  // namespace
