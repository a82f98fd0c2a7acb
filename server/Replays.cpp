/*
 * Serves battle records from the store: onMessage picks the handler by message number, and both
 * handlers answer through reply. The list sends each battle's ordinal as its replayId, and a deck
 * request names a battle by that id. The store looks it up together with the session's player id,
 * so the same number means a different battle for another player.
 */
#include "Replays.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "Economy.h"
#include "Log.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "ServerContext.h"
#include "wire/Reader.h"
#include "wire/messages/Social.h"

namespace server::replays {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// Clamps where a plain cast would wrap: 40000 becomes 32767, not -25536.
std::int16_t asShort(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::int32_t asInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// No value means the store failed; an empty list is a normal result and is answered with no
// entries.
void list(ServerContext& context, Session& session) {
  std::optional<std::vector<BattleSummary>> battles =
      context.store.recentBattles(session.playerId(), economy::kReplayListLength);
  if (!battles) {
    logLine("player %d: battle records cannot be read", session.playerId());
    reply(session, in::GetReplay{.code = code::kReplayStoreFailed});
    return;
  }
  in::GetReplay answer;
  for (const BattleSummary& b : *battles) {
    // Numbers past a short are not listed (nobody plays that many battles here).
    if (b.ordinal > std::numeric_limits<std::int16_t>::max()) continue;
    // Ordinals above 32767 had to be skipped before this point: asShort would give them all the id
    // 32767, and a deck request with that id would name another battle.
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
  reply(session, answer);
}

// Whatever the reason the store returns no deck, the player gets the one code kReplayNotFound.
void opponentDeck(ServerContext& context, Session& session, const out::GetReplayCard& request) {
  std::optional<std::vector<wire::DeckPlace>> deck =
      context.store.opponentDeck(session.playerId(), request.replayId);
  if (!deck) {
    logLine("player %d: refused the deck of battle record %d: not his", session.playerId(),
            request.replayId);
    reply(session, in::SingleReplay{.code = code::kReplayNotFound});
    return;
  }
  reply(session, in::SingleReplay{.code = code::kReplayOk, .slates = std::move(*deck)});
}

}  // namespace

// Returns false only when a deck request cannot be read. A list request is answered without
// looking at its body, and refusals by the handlers still count as handled.
bool onMessage(ServerContext& context, Session& session, std::int32_t number, wire::Reader& body) {
  switch (number) {
    case out::kGetReplay:
      list(context, session);
      return true;
    case out::kGetReplayCard: {
      out::GetReplayCard request;
      if (!request.readBody(body)) return false;
      opponentDeck(context, session, request);
      return true;
    }
    // Another number is accepted silently: nothing is read and nothing is answered.
    default:
      return true;
  }
}

}  // namespace server::replays
