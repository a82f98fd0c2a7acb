/*
 * Rebuilds each balance from the ledger and compares it with the stored one. One pass loads the
 * balances, a second adds up the ledger in entry order and checks its running balance, and the two
 * maps are then compared from both sides.
 */
#include "LedgerCheck.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <utility>

namespace testsupport {

namespace {

using Key = std::pair<std::int64_t, int>;  // player, currency

// Runs a query and hands each row's integer columns to `row`; false when it cannot run.
template <typename Row>
bool eachRow(sqlite3* db, const char* sql, Row row) {
  // Stays null when preparing fails, so that early return has nothing to finalize.
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
  sqlite3_finalize(statement);
  // Any end but SQLITE_DONE is an error met midway, after some rows may already have been handed
  // over.
  return step == SQLITE_DONE;
}

}  // namespace

std::vector<std::string> ledgerMismatches(const std::string& dbPath) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return {"cannot open " + dbPath};
  }
  std::vector<std::string> mismatches;
  std::map<Key, std::int64_t> balances;
  std::map<Key, std::int64_t> sums;
  const bool read =
      eachRow(db, "SELECT player_id, currency, amount FROM balances",
              [&](sqlite3_stmt* s) {
                balances[{sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1)}] =
                    sqlite3_column_int64(s, 2);
              }) &&
      eachRow(db,
              "SELECT player_id, currency, delta, balance, entry_id FROM ledger ORDER BY entry_id",
              [&](sqlite3_stmt* s) {
                const Key key{sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1)};
                // A new key starts at 0. Only changes are added, so one wrong stored balance does
                // not spread: after +100 and -30 the sum is 70, and a row saying 80 is reported
                // while the next is still judged from 70.
                std::int64_t& sum = sums[key];
                sum += sqlite3_column_int64(s, 2);
                if (sum != sqlite3_column_int64(s, 3)) {
                  mismatches.push_back("ledger row " + std::to_string(sqlite3_column_int64(s, 4)) +
                                       ": balance " + std::to_string(sqlite3_column_int64(s, 3)) +
                                       ", changes up to it " + std::to_string(sum));
                }
              });
  sqlite3_close(db);
  // Mismatches found before a failed read are dropped, since half-read tables prove nothing.
  if (!read) return {"cannot read the balances and the ledger of " + dbPath};
  auto describe = [](const Key& key, std::int64_t balance, std::int64_t ledger) {
    return "player " + std::to_string(key.first) + " currency " + std::to_string(key.second) +
           ": balance " + std::to_string(balance) + ", ledger " + std::to_string(ledger);
  };
  for (const auto& [key, amount] : balances) {
    const auto sum = sums.find(key);
    // A balance without ledger rows is compared with 0, so an amount of 0 passes.
    const std::int64_t ledger = sum == sums.end() ? 0 : sum->second;
    if (amount != ledger) mismatches.push_back(describe(key, amount, ledger));
  }
  for (const auto& [key, sum] : sums) {
    // Keys in both maps were compared above; this catches changes whose player and currency have
    // no balance row.
    if (!balances.contains(key) && sum != 0) mismatches.push_back(describe(key, 0, sum));
  }
  return mismatches;
}

}  // namespace testsupport
