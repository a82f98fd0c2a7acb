// The store's battles and their results: a finished battle's results and record, the bot's
// deck, and the records read back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace server {

class BattleStore {
 public:
  virtual ~BattleStore() = default;

  // Ends a battle in one transaction: each player's MatchTime goes up by one, cups, experience
  // and gold change by the side's earnings (gold with a ledger row), and the record is stored
  // with its decks and moves. Fills recordId and endedAt, and each side's cupsDelta with what
  // the cups really changed by. False, with nothing written, on a storage failure.
  virtual bool finishBattle(BattleRecord& record) = 0;
  // The bot's deck of playerId's last bot battle in that room, once; false when there is no
  // such record or it already has the bot's deck.
  virtual bool setBotDeck(std::int32_t playerId, std::int32_t room,
                          std::span<const wire::DeckPlace> deck) = 0;
  // The battles playerId took part in, newest first.
  virtual std::optional<std::vector<BattleRecord>> battleRecords(std::int32_t playerId) = 0;
  // Group commit: every record in one transaction (one sync) where the back end can, each
  // battle in it all or nothing, so a battle the store refuses is rolled back alone and the
  // others are kept. Whether each record is stored; stored ones are filled as finishBattle
  // fills them. Without group commit each battle is its own transaction.
  virtual std::vector<bool> finishBattles(std::span<BattleRecord> records);
  // The player's last `limit` battles, newest first.
  virtual std::optional<std::vector<BattleSummary>> recentBattles(std::int32_t playerId,
                                                                  int limit) = 0;
  // The deck the opponent played in the player's battle of that ordinal; nothing when he has
  // no such battle.
  virtual std::optional<std::vector<wire::DeckPlace>> opponentDeck(std::int32_t playerId,
                                                                   std::int32_t ordinal) = 0;
};

}  // namespace server
