// Reads a server database (a SQLite file, or a PostgreSQL URI) and checks that every balance is
// what its ledger says: for each player and currency the amount equals the sum of the ledger's
// changes, and each ledger row's balance is the sum of the changes up to it. A credit or charge
// written without its ledger row (or a row without its change) shows as a mismatch.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// One line per mismatch ("player 3 currency 1: balance 1200, ledger 1150"); empty when all
// agree. A database that cannot be read gives one line saying so.
std::vector<std::string> ledgerMismatches(const std::string& location);

}  // namespace testsupport
