/*
 * Answers a ranking request with one page of rows from the store, or with an error code when the
 * page is out of range or the read fails.
 */
#include "Ranking.h"

#include <optional>

#include "Economy.h"
#include "Log.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "SocialStore.h"
#include "wire/Reader.h"
#include "wire/messages/Social.h"

namespace server::ranking {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

bool onMessage(SocialStore& store, SessionLink& link, std::int32_t playerId, wire::Reader& body) {
  out::GetRank request;
  if (!request.readBody(body)) return false;
  constexpr int kPages = economy::kRankedPlayers / economy::kRankPageRows;
  // Pages count from 0. The check comes before the multiplication below, so the offset stays
  // inside the ranked players.
  if (request.page < 0 || request.page >= kPages) {
    logLine("player %d: refused ranking page %d", playerId, request.page);
    reply(link, in::GetRanking{.code = code::kRankBadPage});
    // A refused page still returns true, because the body itself was well formed.
    return true;
  }
  // With ten rows a page, page 2 starts at offset 20.
  std::optional<RankingPage> page = store.ranking(playerId, request.page * economy::kRankPageRows,
                                                  economy::kRankPageRows, economy::kRankedPlayers);
  if (!page) {
    logLine("player %d: the ranking cannot be read", playerId);
    reply(link, in::GetRanking{.code = code::kRankStoreFailed});
    return true;
  }
  in::GetRanking answer{.code = code::kRankOk,
                        .ownRank = page->ownRank,
                        .total = static_cast<std::int16_t>(page->ranked)};
  for (const RankedPlayer& row : page->rows) {
    answer.rows.push_back(
        wire::msg::RankEntry{.userId = row.playerId, .cups = row.cups, .name = row.nickname});
  }
  reply(link, answer);
  return true;
}

}  // namespace server::ranking
