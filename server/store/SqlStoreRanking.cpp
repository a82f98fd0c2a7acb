// The ranking of the SQL store: named players by cups, most first, the older account first among
// equal cups. Only the ranked top is ever read: it walks the cups index for at most that many
// rows, so a page costs the same with a hundred players or a million.
#include <algorithm>

#include "SqlStore.h"

namespace server {

bool SqlStore::prepareRanking() {
  return topPlayers_.prepare(db_.get(),
                             "SELECT player_id, cups, nickname FROM accounts "
                             "WHERE nickname IS NOT NULL ORDER BY cups DESC, player_id LIMIT ?");
}

std::optional<RankingPage> SqlStore::ranking(std::int32_t playerId, int offset, int count,
                                             int limitRanked) {
  // The player's own cups count his last battle even while its result waits to be written.
  awaitResults(playerId);
  RankingPage page;
  SqlStatement::Run run = topPlayers_.run();
  run.bind(1, std::max(limitRanked, 0));
  while (run.next()) {
    const auto id = static_cast<std::int32_t>(run.integer(0));
    ++page.ranked;
    if (id == playerId) page.ownRank = page.ranked;
    if (page.ranked > offset && page.ranked <= offset + count) {
      page.rows.push_back(RankedPlayer{id, static_cast<std::int32_t>(run.integer(1)), run.text(2)});
    }
  }
  if (run.failed()) return std::nullopt;
  return page;
}

}  // namespace server
