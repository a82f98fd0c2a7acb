// The players' mail: the list (4001 → 4002), opening one mail, which marks it read (4003 →
// 4004), and claiming its attachments once (4005 → 4006, then the balances as 2007). Every
// account gets the welcome mail once; mail from the admin command (MailCommand) reaches an
// online player as the mail dot (2011) through MailWatch.
#pragma once

#include <cstdint>
#include <optional>

#include "StoreSocial.h"

namespace wire {
class Reader;
}

namespace server {

class SessionLink;
class Store;

namespace mail {

// The attachment kinds of 4004: 1 diamonds, 2 gold, 3 JinCount, 4 YinCount, 5 RanCount.
// Nothing for a currency no mail can carry (mofen).
std::optional<std::int16_t> wireKind(Currency currency);

// A mail request of the session's player, read from its body: false when it is malformed.
bool onMessage(Store& store, SessionLink& link, std::int32_t playerId, std::int32_t number,
               wire::Reader& body);
// The player data went out: the welcome mail (once per account), and the mail dot when
// there is unread mail.
void onPlayerData(Store& store, SessionLink& link, std::int32_t playerId);

}  // namespace mail
}  // namespace server
