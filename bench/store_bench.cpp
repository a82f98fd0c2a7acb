// The store's write throughput with 1 and 4 connections on one database, each connection on a
// thread of its own as a store worker has it: logins (a new account opened with the starter
// kit and its data loaded) and mail claims (a mail with a gold attachment credited with its
// ledger row). The 1-connection figure of each back end is the baseline of its 4-connection
// one, measured in the same run.
//
//   korvel_bench_store [SECONDS] [--store URI]
//
// Without --store it runs on a throwaway PostgreSQL cluster of its own (as the tests start
// one) and on a SQLite file; SECONDS (default 3) is each measurement's length.
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Economy.h"
#include "Log.h"
#include "PostgresCluster.h"
#include "StoreLocation.h"
#include "TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figure {
  double loginsPerSecond = 0;
  double claimsPerSecond = 0;
};

enum class Step { kDone, kFailed, kNoMore };

// Runs `work(store, worker, i)` on `workers` stores at once for `seconds`, or until one of them
// has no more work; the calls done per second.
template <typename Work>
double perSecond(const std::vector<std::unique_ptr<server::SqlStore>>& stores, double seconds,
                 Work work) {
  std::atomic<long long> done{0};
  std::atomic<bool> stop{false};
  std::barrier start(static_cast<std::ptrdiff_t>(stores.size()) + 1);
  std::vector<std::thread> threads;
  for (size_t w = 0; w < stores.size(); ++w) {
    threads.emplace_back([&, w] {
      start.arrive_and_wait();
      for (long long i = 0; !stop; ++i) {
        const Step step = work(*stores[w], w, i);
        if (step == Step::kNoMore) stop = true;
        done += step == Step::kDone ? 1 : 0;
      }
    });
  }
  start.arrive_and_wait();
  const Clock::time_point begun = Clock::now();
  const auto end =
      begun + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!stop && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - begun).count();
  return static_cast<double>(done) / elapsed;
}

// The figures of `workers` connections to the database at `location` (made and migrated
// before); `run` keeps the account names of different measurements apart.
Figure measure(const server::StoreLocation& location, int workers, double seconds, int run) {
  std::vector<std::unique_ptr<server::SqlStore>> stores;
  for (int w = 0; w < workers; ++w) {
    stores.push_back(server::openStore(location, false));
    if (!stores.back()) return {};
  }
  const server::StarterKit kit = server::starterKit();
  Figure figure;
  // Appended piece by piece: GCC's Release build warns falsely of "r" + a number.
  std::string prefix = "r";
  prefix += std::to_string(run);
  prefix += 'w';
  figure.loginsPerSecond =
      perSecond(stores, seconds, [&](server::SqlStore& store, size_t w, long long i) {
        const std::string name = prefix + std::to_string(w) + "n" + std::to_string(i);
        std::optional<server::OpenedAccount> opened = store.openAccount(name, kit);
        return opened && store.loadPlayer(opened->account.playerId) ? Step::kDone : Step::kFailed;
      });
  // Each worker claims the mails of a player of its own, sent before the clock starts (the
  // measurement ends early when one has claimed them all).
  constexpr int kMailsEach = 6000;
  const server::NewMail mail{"Gift", "", {{server::Currency::kGold, 1}}};
  std::vector<std::int32_t> players;
  std::vector<std::vector<std::int64_t>> mails(stores.size());
  for (size_t w = 0; w < stores.size(); ++w) {
    std::optional<server::OpenedAccount> opened =
        stores[w]->openAccount(prefix + std::to_string(w) + "claims", kit);
    if (!opened) return figure;
    players.push_back(opened->account.playerId);
    const std::vector<std::int32_t> recipients(kMailsEach, players.back());
    std::optional<std::vector<std::int64_t>> ids = stores[w]->sendMail(recipients, mail);
    if (!ids) return figure;
    mails[w] = std::move(*ids);
  }
  figure.claimsPerSecond =
      perSecond(stores, seconds, [&](server::SqlStore& store, size_t w, long long i) {
        if (i >= static_cast<long long>(mails[w].size())) return Step::kNoMore;
        return store.claimMail(players[w], mails[w][static_cast<size_t>(i)]) ==
                       server::MailClaimResult::kClaimed
                   ? Step::kDone
                   : Step::kFailed;
      });
  return figure;
}

void report(const char* backend, const server::StoreLocation& location, double seconds, int& run) {
  // Made and migrated first; on SQLite it copies the log back while the others write.
  const std::unique_ptr<server::SqlStore> first = server::openStore(location);
  if (!first) {
    std::printf("%s: the store cannot be opened\n", backend);
    return;
  }
  const Figure one = measure(location, 1, seconds, run++);
  const Figure four = measure(location, 4, seconds, run++);
  std::printf("%-10s logins/s  1 connection %8.0f   4 connections %8.0f   ratio %.2f\n", backend,
              one.loginsPerSecond, four.loginsPerSecond,
              one.loginsPerSecond > 0 ? four.loginsPerSecond / one.loginsPerSecond : 0);
  std::printf("%-10s claims/s  1 connection %8.0f   4 connections %8.0f   ratio %.2f\n", backend,
              one.claimsPerSecond, four.claimsPerSecond,
              one.claimsPerSecond > 0 ? four.claimsPerSecond / one.claimsPerSecond : 0);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  std::string store;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--store" && i + 1 < argc) {
      store = argv[++i];
    } else {
      seconds = std::atof(arg.c_str());
    }
  }
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: korvel_bench_store [SECONDS] [--store URI]\n");
    return 2;
  }
  server::setLogEnabled(false);
  int run = 0;
  if (!store.empty()) {
    report("postgresql", server::StoreLocation::postgres(store), seconds, run);
    return 0;
  }
  testsupport::PostgresCluster& cluster = testsupport::PostgresCluster::shared();
  if (!cluster.unavailable().empty()) {
    std::printf("%s\n", cluster.unavailable().c_str());
  } else {
    report("postgresql", server::StoreLocation::postgres(cluster.createDatabase()), seconds, run);
  }
  testsupport::TempDir dir;
  report("sqlite", server::StoreLocation::sqlite(dir.file("bench.db")), seconds, run);
  return 0;
}
