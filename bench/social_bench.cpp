// The store's reads behind the ranking, the mail box and the battle records, on a database of
// many players: one ranking page with the asker's own rank (the asker last of all, so counting
// his rank passes every player), and one player's mail list.
//
//   korvel_bench_social
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "Economy.h"
#include "SqliteStore.h"
#include "TempDir.h"

namespace {

// A store on a new file holding `players` named accounts with spread cups, each with 30 mails;
// made with one bulk transaction beside the store, as a long-running server's file would be.
struct Filled {
  testsupport::TempDir dir;
  std::unique_ptr<server::SqliteStore> store;
  std::int32_t last = 0;

  explicit Filled(int players) {
    const std::string path = dir.file("bench.db");
    store = server::SqliteStore::open(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* account = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO accounts (account_name, nickname, cups, created_at) "
                       "VALUES (?, ?, ?, 0)",
                       -1, &account, nullptr);
    sqlite3_stmt* mail = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO mails (player_id, title, body, sent_at) "
                       "VALUES (?, 'Gift', 'Text', 0)",
                       -1, &mail, nullptr);
    for (int i = 0; i < players; ++i) {
      const std::string name = std::string(1, 'p').append(std::to_string(i));
      sqlite3_bind_text(account, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(account, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      // The last player has no cups: every other one ranks above him.
      sqlite3_bind_int(account, 3, i + 1 == players ? 0 : 1 + (i * 7919) % 3000);
      sqlite3_step(account);
      sqlite3_reset(account);
      last = static_cast<std::int32_t>(sqlite3_last_insert_rowid(db));
      for (int m = 0; m < server::economy::kMailListLength; ++m) {
        sqlite3_bind_int(mail, 1, last);
        sqlite3_step(mail);
        sqlite3_reset(mail);
      }
    }
    sqlite3_finalize(account);
    sqlite3_finalize(mail);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

void BM_RankingPage(benchmark::State& state) {
  Filled filled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::optional<server::RankingPage> page = filled.store->ranking(
        filled.last, 90, server::economy::kRankPageRows, server::economy::kRankedPlayers);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_RankingPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_MailList(benchmark::State& state) {
  Filled filled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto mails = filled.store->mailsOf(filled.last, server::economy::kMailListLength);
    benchmark::DoNotOptimize(mails);
  }
}
BENCHMARK(BM_MailList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
