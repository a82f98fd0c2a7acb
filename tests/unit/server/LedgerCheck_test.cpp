// The ledger check the end-to-end tests end with: a store's own writes agree with their
// ledger, and a balance or ledger row changed behind the store's back is reported.
#include "LedgerCheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Log.h"
#include "SqliteStore.h"
#include "TempDir.h"

namespace {

// The fixture's TempDir gives every test a directory of its own, so the database holds only what
// SetUp and the test write.
class LedgerCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // The store is local to SetUp and is gone when it returns, so run() and the check later work
    // on the file with no store open.
    std::unique_ptr<server::SqliteStore> store = server::SqliteStore::open(db());
    ASSERT_TRUE(store);
    server::StarterKit kit;
    kit.balances[static_cast<size_t>(server::Currency::kGold)] = 1000;
    kit.balances[static_cast<size_t>(server::Currency::kDiamond)] = 100;
    ASSERT_TRUE(store->openAccount("alice", kit));
  }
  void TearDown() override { server::setLogEnabled(true); }
  std::string db() const { return dir.file("korvel.db"); }
  // Changes the file past the store, on a connection opened and closed per call. Without a BEGIN,
  // sqlite commits each statement itself, so the check that follows sees the change.
  void run(const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(handle);
  }

  testsupport::TempDir dir;
};

TEST_F(LedgerCheckTest, ReportsWhatWasWrittenWithoutItsLedgerRow) {
  // The untouched file has to pass first, or a mismatch found after tampering would prove nothing.
  EXPECT_EQ(testsupport::ledgerMismatches(db()), std::vector<std::string>{});
  struct Case {
    const char* what;
    const char* tamper;
    const char* undo;
  };
  for (const Case& c : {
           // No WHERE clause, so every balance moves: gold goes from 1000 to 1005 while its ledger
           // still accounts for 1000.
           Case{"a credit without its row", "UPDATE balances SET amount = amount + 5",
                "UPDATE balances SET amount = amount - 5"},
           Case{"a row without its change", "UPDATE ledger SET delta = delta + 5",
                "UPDATE ledger SET delta = delta - 5"},
           Case{"a row whose balance is not the running sum",
                "UPDATE ledger SET balance = balance + 7",
                "UPDATE ledger SET balance = balance - 7"},
       }) {
    SCOPED_TRACE(c.what);
    run(c.tamper);
    EXPECT_FALSE(testsupport::ledgerMismatches(db()).empty());
    // Puts the file back in agreement; otherwise the next case could be reported for this one's
    // leftovers.
    run(c.undo);
    EXPECT_EQ(testsupport::ledgerMismatches(db()), std::vector<std::string>{});
  }
}

TEST_F(LedgerCheckTest, ADatabaseThatCannotBeReadIsReported) {
  // One entry, not an empty list, since an empty list means agreement.
  EXPECT_EQ(testsupport::ledgerMismatches(dir.file("missing.db")).size(), 1u);
}

}  // namespace
