// korvel-server under load, over loopback: how many logins a second its one thread serves,
// and how much memory an idle logged-in connection costs it.
//
//   korvel_bench_server                                 all of it
//   korvel_bench_server --benchmark_filter=Idle         only the memory measurement
//
// The server is the real program in a process of its own; the clients are raw sockets here.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ServerProcess.h"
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

constexpr const char* kSecret = "bench-secret";
constexpr auto kWait = 10s;
// Accounts with names that the login benchmark cycles through, in slices per thread.
constexpr int kKnownAccounts = 1024;

// A korvel-server process with its own database, with limits out of the way.
class BenchServer {
 public:
  bool start() {
    return process_.start(KORVEL_SERVER_BIN,
                          {"--db",
                           dir_.file("bench.db"),
                           "--platform-secret",
                           kSecret,
                           "--data",
                           KORVEL_RES_DATA,
                           "--max-connections",
                           "1000000",
                           "--login-timeout",
                           "3600",
                           "--idle-timeout",
                           "3600",
                           "--ping-interval",
                           "3600",
                           "--max-packets",
                           "100000",
                           "--accepts-per-second",
                           "1000000",
                           "--guests-per-address",
                           "1000000"},
                          dir_.file("server.log"));
  }
  std::uint16_t port() const { return process_.port(); }
  // The server's resident memory in bytes, 0 when it cannot be read.
  long long residentBytes() const {
    std::ifstream status("/proc/" + std::to_string(process_.pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
  }
  // The connection cap the server settled on (it lowers it to its descriptor limit).
  std::size_t connectionCap() const {
    const std::string log = process_.log();
    const std::string marker = "connection cap lowered from ";
    const std::size_t at = log.find(marker);
    if (at == std::string::npos) return 1000000;
    const std::size_t to = log.find(" to ", at);
    return std::stoul(log.substr(to + 4));
  }

 private:
  testsupport::TempDir dir_;
  testsupport::ServerProcess process_;
};

// Logs in; the player id from 1010 and its code, or nothing.
std::optional<in::TokenLogin> sendLogin(testsupport::WireClient& client, std::uint16_t port,
                                        const std::string& sid) {
  if (!client.connect(port)) return std::nullopt;
  if (!client.send(out::SendToken{sid})) return std::nullopt;
  std::optional<testsupport::Packet> answer = client.receive(kWait);
  if (!answer) return std::nullopt;
  return wire::msg::decode<in::TokenLogin>(*answer);
}

// What follows a login or a chosen name: 2002, 2004, 2006; then the client asks for its
// chests (10001) and the answer (10002) ends its wait.
bool finishLogin(testsupport::WireClient& client, std::int32_t playerId) {
  for (std::int32_t number : {in::kUserInfo, in::kAllCard, in::kCardPacket}) {
    std::optional<testsupport::Packet> packet = client.receive(kWait);
    if (!packet || testsupport::numberOf(*packet) != number) return false;
  }
  return client.send(out::GetTreasure{}, playerId) &&
         client.receive<in::Treasure>(kWait).has_value();
}

// A new account through 1010 code 3, 1007 and 1008 to the end of the login.
bool signUp(testsupport::WireClient& client, std::uint16_t port, const std::string& account) {
  std::optional<in::TokenLogin> login = sendLogin(client, port, wire::makeSid(account, kSecret));
  if (!login || login->code != 3) return false;
  if (!client.send(out::CommitNickName{account}, login->playerId)) return false;
  std::optional<testsupport::Packet> answer = client.receive(kWait);
  if (!answer) return false;
  std::optional<in::NewPlayer> named = wire::msg::decode<in::NewPlayer>(*answer);
  return named && named->code == 0 && finishLogin(client, login->playerId);
}

// The login benchmark's server, with kKnownAccounts accounts that have names.
struct LoginFixture {
  BenchServer server;
  std::vector<std::string> sids;
  std::atomic<int> fresh{0};
  bool ready = false;
};

LoginFixture& loginFixture() {
  static LoginFixture fixture;
  static std::once_flag once;
  std::call_once(once, [] {
    if (!fixture.server.start()) return;
    for (int i = 0; i < kKnownAccounts; ++i) {
      const std::string account = "known" + std::to_string(i);
      testsupport::WireClient client;
      if (!signUp(client, fixture.server.port(), account)) return;
      fixture.sids.push_back(wire::makeSid(account, kSecret));
    }
    fixture.ready = true;
  });
  return fixture;
}

// One login of an account that has a name, as the game makes it, on a new connection.
void BM_LoginKnownAccount(benchmark::State& state) {
  LoginFixture& fixture = loginFixture();
  if (!fixture.ready) {
    state.SkipWithError("the server did not start");
    return;
  }
  // Each thread has its own slice of accounts: a second login of an account would close
  // the first connection.
  const int threads = state.threads();
  int next = state.thread_index();
  for (auto _ : state) {
    testsupport::WireClient client;
    std::optional<in::TokenLogin> login =
        sendLogin(client, fixture.server.port(), fixture.sids[static_cast<size_t>(next)]);
    if (!login || login->code != 0 || !finishLogin(client, login->playerId)) {
      state.SkipWithError("a login failed");
      return;
    }
    client.reset();
    next = (next + threads) % kKnownAccounts;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoginKnownAccount)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();

// A new player: the account is created with its starter kit, then the name is chosen.
void BM_SignUpNewAccount(benchmark::State& state) {
  LoginFixture& fixture = loginFixture();
  if (!fixture.ready) {
    state.SkipWithError("the server did not start");
    return;
  }
  for (auto _ : state) {
    testsupport::WireClient client;
    if (!signUp(client, fixture.server.port(), "new" + std::to_string(fixture.fresh++))) {
      state.SkipWithError("a sign-up failed");
      return;
    }
    client.reset();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignUpNewAccount)->Threads(8)->UseRealTime();

// Holds N logged-in connections that then sit idle, and reports the server's resident
// memory per connection. N is capped by what the descriptor limits of this process and of
// the server allow.
void BM_IdleConnections(benchmark::State& state) {
  for (auto _ : state) {
    BenchServer server;
    if (!server.start()) {
      state.SkipWithError("the server did not start");
      return;
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const std::size_t ownRoom = limit.rlim_cur > 16 ? limit.rlim_cur - 16 : 0;
    const std::size_t wanted = static_cast<std::size_t>(state.range(0));
    const std::size_t count = std::min({wanted, ownRoom, server.connectionCap()});

    // Warm up the store, the allocator and the event loop before the first measurement.
    for (int i = 0; i < 200; ++i) {
      testsupport::WireClient client;
      sendLogin(client, server.port(), wire::makeSid("warm" + std::to_string(i), kSecret));
      client.reset();
    }
    std::this_thread::sleep_for(100ms);  // let the server reap the warm-up connections
    const long long before = server.residentBytes();

    std::vector<std::unique_ptr<testsupport::WireClient>> clients;
    std::vector<std::int32_t> ids;
    clients.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      auto client = std::make_unique<testsupport::WireClient>();
      std::optional<in::TokenLogin> login =
          sendLogin(*client, server.port(), wire::makeSid("idle" + std::to_string(i), kSecret));
      if (!login || login->code != 3) {
        state.SkipWithError("an idle connection could not log in");
        return;
      }
      clients.push_back(std::move(client));
      ids.push_back(login->playerId);
    }
    std::this_thread::sleep_for(200ms);
    const long long after = server.residentBytes();
    // They are still open: the first and the last are still answered.
    for (std::size_t which : {std::size_t{0}, count - 1}) {
      if (!clients[which]->send(out::GetTreasure{}, ids[which]) ||
          !clients[which]->receive<in::Treasure>(kWait).has_value()) {
        state.SkipWithError("an idle connection is no longer served");
      }
    }
    const double perConnection = static_cast<double>(after - before) / static_cast<double>(count);
    state.counters["connections"] = static_cast<double>(count);
    state.counters["bytes_per_connection"] = perConnection;
    state.counters["server_rss_MiB"] = static_cast<double>(after) / (1 << 20);
    std::fprintf(stderr,
                 "idle: %zu connections held (%zu asked), server RSS %.1f MiB -> %.1f MiB, "
                 "%.0f bytes per connection\n",
                 count, wanted, static_cast<double>(before) / (1 << 20),
                 static_cast<double>(after) / (1 << 20), perConnection);
    for (auto& client : clients) client->reset();
  }
}
BENCHMARK(BM_IdleConnections)->Arg(1000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // Thousands of sockets: take all the descriptors the hard limit allows.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
