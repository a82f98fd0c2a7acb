// What a ten-slate draw costs the server: rolling the slates over the shipped card table, and
// the whole draw (roll, payment, collection, mofen, balances) on a real SQLite file against the
// baseline of one plain balance change on the same file, whose commit dominates both.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "Draws.h"
#include "Economy.h"
#include "Log.h"
#include "ServerContext.h"
#include "SqliteStore.h"
#include "TempDir.h"

namespace {

struct DrawBench {
  DrawBench() {
    server::setLogEnabled(false);
    srand48(1);
    cards.load(KORVEL_RES_DATA "/blocks.csv");
    store = server::SqliteStore::open(dir.file("bench.db"));
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards, filter, "secret", server::starterKit()}, *store});
    server::StarterKit kit;
    kit.balances[static_cast<size_t>(server::Currency::kGold)] = 2'000'000'000;
    player = store->openAccount("bench", kit)->account.playerId;
  }
  testsupport::TempDir dir;
  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::SqliteStore> store;
  std::unique_ptr<server::ServerContext> context;
  std::int32_t player = 0;
};

void BM_RollTenSlates(benchmark::State& state) {
  DrawBench bench;
  const server::economy::DrawOffer& ten = *server::economy::drawOffer(3);
  for (auto _ : state) benchmark::DoNotOptimize(server::rollSlates(bench.cards, ten));
}
BENCHMARK(BM_RollTenSlates);

// The baseline: one balance change with its ledger row, one commit.
void BM_BalanceChange(benchmark::State& state) {
  DrawBench bench;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        bench.store->changeBalance(bench.player, server::Currency::kGold, -1, "bench"));
  }
}
BENCHMARK(BM_BalanceChange)->Unit(benchmark::kMicrosecond);

void BM_TenSlateDraw(benchmark::State& state) {
  DrawBench bench;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        server::drawSlates(bench.context->store, *bench.context, bench.player, 3));
}
BENCHMARK(BM_TenSlateDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
