// The ledger check the end-to-end tests end with: a store's own writes agree with their
// ledger, and a balance or ledger row changed behind the store's back is reported.
#include "LedgerCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Log.h"
#include "StoreTarget.h"
#include "TempDir.h"

namespace {

// Each test starts from one account, alice, whose opening amounts were written by the store
// itself, so balances and ledger agree before anything is tampered with.
class LedgerCheckTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // Skipping here leaves the test body unrun, but TearDown still runs and turns the log back on.
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    // This store is local to SetUp and closes when it returns, so the later edits and checks go
    // through connections of their own.
    std::unique_ptr<server::SqlStore> store = target.open();
    ASSERT_TRUE(store);
    server::StarterKit kit;
    kit.balances[static_cast<size_t>(server::Currency::kGold)] = 1000;
    kit.balances[static_cast<size_t>(server::Currency::kDiamond)] = 100;
    ASSERT_TRUE(store->openAccount("alice", kit));
  }
  void TearDown() override { server::setLogEnabled(true); }
  const std::string& db() const { return target.location(); }
  // Runs raw SQL past the store, so a changed balance gets no ledger row and a changed row moves
  // no balance.
  void run(const char* sql) {
    std::unique_ptr<server::SqlConnection> connection = target.connect();
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->execScript(sql)) << sql;
  }

  testsupport::StoreTarget target{GetParam()};
};

TEST_P(LedgerCheckTest, ReportsWhatWasWrittenWithoutItsLedgerRow) {
  // An empty list means agreement. Checking it first shows that the reports below come from the
  // tampering and not from the setup.
  EXPECT_EQ(testsupport::ledgerMismatches(db()), std::vector<std::string>{});
  struct Case {
    const char* what;
    const char* tamper;
    const char* undo;
  };
  // The updates have no WHERE and shift every row by the same amount. Each undo is the exact
  // inverse of its tamper, so the next case starts from a consistent database.
  for (const Case& c : {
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
    run(c.undo);
    // The report must vanish with the undo; otherwise a leftover difference would make the next
    // case pass for the wrong reason.
    EXPECT_EQ(testsupport::ledgerMismatches(db()), std::vector<std::string>{});
  }
}

TEST(LedgerCheck, ADatabaseThatCannotBeReadIsReported) {
  testsupport::TempDir dir;
  // A failed read gives one entry. An empty list here would look the same as a ledger that agrees.
  EXPECT_EQ(testsupport::ledgerMismatches(dir.file("missing.db")).size(), 1u);
  // A PostgreSQL server nobody listens for (port 1 is never one).
  EXPECT_EQ(testsupport::ledgerMismatches("postgresql://korvel@127.0.0.1:1/none").size(), 1u);
}

KORVEL_ON_EVERY_BACKEND(LedgerCheckTest);

}  // namespace
