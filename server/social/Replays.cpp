/*
 * Serves a player's battle records: the list of recent ones and the opponent's deck from one of
 * them. onMessage chooses between the two by message number. The list sends each battle's ordinal
 * as its replayId, and the deck request's replayId is looked up as an ordinal again, so the two
 * must keep the same meaning.
 */
#include "Replays.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "BattleStore.h"
#include "Economy.h"
#include "Log.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "wire/Reader.h"
#include "wire/messages/Social.h"

namespace server::replays {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t asShort(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::int32_t asInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void list(BattleStore& store, SessionLink& link, std::int32_t playerId) {
  std::optional<std::vector<BattleSummary>> battles =
      store.recentBattles(playerId, economy::kReplayListLength);
  if (!battles) {
    logLine("player %d: battle records cannot be read", playerId);
    reply(link, in::GetReplay{.code = code::kReplayStoreFailed});
    return;
  }
  in::GetReplay answer;
  for (const BattleSummary& b : *battles) {
    // Numbers past a short are not listed (nobody plays that many battles here).
    if (b.ordinal > std::numeric_limits<std::int16_t>::max()) continue;
    answer.replays.push_back(wire::msg::ReplayEntry{.replayId = asShort(b.ordinal),
                                                    .result = b.outcome,
                                                    .groundCount = asShort(b.blocks),
                                                    .time = asInt(b.endedAt),
                                                    .cups = b.cups,
                                                    .exp = b.exp,
                                                    .rightId = b.opponentId,
                                                    .rightCups = b.opponentCups,
                                                    .rightExp = b.opponentExp,
                                                    .rightName = b.opponentName});
  }
  reply(link, answer);
}

void opponentDeck(BattleStore& store, SessionLink& link, std::int32_t playerId,
                  const out::GetReplayCard& request) {
  std::optional<std::vector<wire::DeckPlace>> deck = store.opponentDeck(playerId, request.replayId);
  if (!deck) {
    logLine("player %d: refused the deck of battle record %d: not his", playerId, request.replayId);
    reply(link, in::SingleReplay{.code = code::kReplayNotFound});
    return;
  }
  // The deck is moved into the answer, so it must not be read after this line.
  reply(link, in::SingleReplay{.code = code::kReplayOk, .slates = std::move(*deck)});
}

}  // namespace

bool onMessage(BattleStore& store, SessionLink& link, std::int32_t playerId, std::int32_t number,
               wire::Reader& body) {
  switch (number) {
    case out::kGetReplay:
      list(store, link, playerId);
      return true;
    case out::kGetReplayCard: {
      out::GetReplayCard request;
      if (!request.readBody(body)) return false;
      opponentDeck(store, link, playerId, request);
      return true;
    }
    default:
      // A number not handled here is ignored without an answer; false is kept for a malformed
      // body.
      return true;
  }
}

}  // namespace server::replays
