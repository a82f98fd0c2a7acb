// The ranking (11001 → 11002): a page of ten named players by cups, most first (equal cups:
// the older account first), the player's own rank (0 outside the top) and how many are ranked.
#pragma once

#include <cstdint>

namespace wire {
class Reader;
}

namespace server {

class SessionLink;
class SocialStore;

namespace ranking {

// A ranking request of the session's player, read from its body: false when it is malformed.
bool onMessage(SocialStore& store, SessionLink& link, std::int32_t playerId, wire::Reader& body);

}  // namespace ranking
}  // namespace server
