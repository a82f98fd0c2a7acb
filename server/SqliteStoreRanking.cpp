// The ranking of SqliteStore: named players by cups, most first, the older account first among
// equal cups.
#include <algorithm>

#include "SqliteStore.h"
#include "SqliteTransaction.h"

namespace server {

// Prepares and runs the three queries behind one ranking page: how many named players there are,
// one player's rank, and a slice of rows. prepareRanking must succeed before ranking runs them.
// The rank is one plus the named players ahead, with ties broken by player_id exactly as the row
// query sorts, so both agree.
bool SqliteStore::prepareRanking() {
  sqlite3* db = db_.get();
  return rankedCount_.prepare(db, "SELECT COUNT(*) FROM accounts WHERE nickname IS NOT NULL") &&
         rankOf_.prepare(db,
                         "SELECT (SELECT COUNT(*) FROM accounts b WHERE b.nickname IS NOT NULL "
                         "AND (b.cups > a.cups OR (b.cups = a.cups AND b.player_id < "
                         "a.player_id))) + 1 FROM accounts a "
                         "WHERE a.player_id = ? AND a.nickname IS NOT NULL") &&
         rankingRows_.prepare(db,
                              "SELECT player_id, cups, nickname FROM accounts "
                              "WHERE nickname IS NOT NULL ORDER BY cups DESC, player_id "
                              "LIMIT ? OFFSET ?");
}

std::optional<RankingPage> SqliteStore::ranking(std::int32_t playerId, int offset, int count,
                                                int limitRanked) {
  // One read transaction keeps the count, rank and rows consistent with each other; an early
  // return leaves the rollback to its destructor.
  SqliteTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  RankingPage page;
  {
    SqliteStatement::Run row = rankedCount_.run();
    if (!row.next()) return std::nullopt;
    page.ranked = static_cast<std::int32_t>(std::min<std::int64_t>(row.integer(0), limitRanked));
  }
  {
    SqliteStatement::Run row = rankOf_.run();
    row.bind(1, playerId);
    // An unnamed player yields no row, and a rank past the limit is dropped; either way ownRank
    // keeps its default.
    if (row.next() && row.integer(0) <= page.ranked) {
      page.ownRank = static_cast<std::int32_t>(row.integer(0));
    }
    if (row.failed()) return std::nullopt;
  }
  // With 100 ranked, offset 95 and count 20 give 5 rows; offset 120 gives -20, clamped to 0.
  const int rows = std::clamp(std::min(count, page.ranked - offset), 0, count);
  if (offset >= 0 && rows > 0) {
    SqliteStatement::Run run = rankingRows_.run();
    run.bind(1, rows).bind(2, offset);
    while (run.next()) {
      page.rows.push_back(RankedPlayer{static_cast<std::int32_t>(run.integer(0)),
                                       static_cast<std::int32_t>(run.integer(1)), run.text(2)});
    }
    if (run.failed()) return std::nullopt;
  }
  if (!read.commit()) return std::nullopt;
  return page;
}

}  // namespace server
