#include "LedgerCheck.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "SqlStatement.h"
#include "StoreTarget.h"

namespace testsupport {

namespace {

using Key = std::pair<std::int64_t, int>;  // player, currency

// Runs a query and hands each row to `row`; false when it cannot run.
template <typename Row>
bool eachRow(server::SqlConnection& db, const char* sql, Row row) {
  server::SqlStatement statement;
  if (!statement.prepare(&db, sql)) return false;
  server::SqlStatement::Run run = statement.run();
  while (run.next()) row(run);
  return !run.failed();
}

}  // namespace

std::vector<std::string> ledgerMismatches(const std::string& location) {
  const bool postgres = location.starts_with("postgres");
  std::unique_ptr<server::SqlConnection> db =
      postgres || std::filesystem::exists(location) ? connectTo(location) : nullptr;
  if (!db) return {"cannot open " + location};
  std::vector<std::string> mismatches;
  std::map<Key, std::int64_t> balances;
  std::map<Key, std::int64_t> sums;
  const bool read =
      eachRow(*db, "SELECT player_id, currency, amount FROM balances",
              [&](const server::SqlStatement::Run& s) {
                balances[{s.integer(0), static_cast<int>(s.integer(1))}] = s.integer(2);
              }) &&
      eachRow(*db,
              "SELECT player_id, currency, delta, balance, entry_id FROM ledger ORDER BY entry_id",
              [&](const server::SqlStatement::Run& s) {
                const Key key{s.integer(0), static_cast<int>(s.integer(1))};
                std::int64_t& sum = sums[key];
                sum += s.integer(2);
                if (sum != s.integer(3)) {
                  mismatches.push_back("ledger row " + std::to_string(s.integer(4)) + ": balance " +
                                       std::to_string(s.integer(3)) + ", changes up to it " +
                                       std::to_string(sum));
                }
              });
  if (!read) return {"cannot read the balances and the ledger of " + location};
  auto describe = [](const Key& key, std::int64_t balance, std::int64_t ledger) {
    return "player " + std::to_string(key.first) + " currency " + std::to_string(key.second) +
           ": balance " + std::to_string(balance) + ", ledger " + std::to_string(ledger);
  };
  for (const auto& [key, amount] : balances) {
    const auto sum = sums.find(key);
    const std::int64_t ledger = sum == sums.end() ? 0 : sum->second;
    if (amount != ledger) mismatches.push_back(describe(key, amount, ledger));
  }
  for (const auto& [key, sum] : sums) {
    if (!balances.contains(key) && sum != 0) mismatches.push_back(describe(key, 0, sum));
  }
  return mismatches;
}

}  // namespace testsupport
