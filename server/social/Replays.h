// The player's battle records: the list of his recent battles (8001 → 8002; he is always the
// left side) and the deck his opponent played in one of them (8003 → 8004). A record is named
// by its number among the player's own battles, so no one can ask for a battle he was not in.
#pragma once

#include <cstdint>

namespace wire {
class Reader;
}

namespace server {

class SessionLink;
class BattleStore;

namespace replays {

// A replay request of the session's player, read from its body: false when it is malformed.
bool onMessage(BattleStore& store, SessionLink& link, std::int32_t playerId, std::int32_t number,
               wire::Reader& body);

}  // namespace replays
}  // namespace server
