// The store work of a session's requests. Each reads its packet, works on the store it is
// handed and writes its answers to `out` (and packets for other players to out's outlet), on
// whichever thread runs it: a store worker, or the event thread when there is no pool. What it
// reads besides the store is fixed while the server serves (the tables, the friends' clock).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "FeatureTables.h"
#include "Outbox.h"
#include "Store.h"

namespace server {

class Friends;

struct StoreRequest {
  Store& store;
  const FeatureTables& tables;
  const Friends& friends;
  Outbox& out;
  // The bound player and his platform account name.
  std::int32_t playerId = 0;
  std::string_view accountName;
};

// Whether a bound player's message of this number is store work (every one but the battle's
// relay, which never waits for the store).
bool isStoreRequest(std::int32_t number);
// Serves one whole packet (number, player id, body) of such a message: false when it is
// malformed.
bool serveStoreRequest(const StoreRequest& request, std::int32_t number,
                       std::span<const std::uint8_t> packet);

// The token login's store work for a verified account name: opens the account (a new one with
// the starter kit), counts the login and the day's sign-in, answers 1010 and, for a named
// player, pushes his data. The account, or nothing when the store failed (answered).
std::optional<AccountRecord> logIn(Store& store, const FeatureTables& tables, SessionLink& out,
                                   std::string_view accountName);
// 2002, 2004 and 2006, unasked, and the mail dot when mail waits.
void pushPlayerData(Store& store, SessionLink& out, std::int32_t playerId);

}  // namespace server
