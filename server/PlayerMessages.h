// The server's answers of the account and player-data messages, each written as one whole
// packet into a wire::Writer (the writer fails, and nothing is sent, if one would not fit).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "Store.h"
#include "wire/Writer.h"

namespace server {

// 1010: code; for code 0 and 3 also the player id and the account id.
void writeTokenLogin(wire::Writer& packet, std::int16_t code, std::int32_t playerId,
                     std::string_view accountId);
// A bare status answer: 1008, 3002, 3004.
void writeStatus(wire::Writer& packet, std::int32_t number, std::int16_t code);
// 2002 from the account; a non-zero code sends the code alone.
void writeUserInfo(wire::Writer& packet, std::int16_t code, const AccountRecord& account);
// 2004: the owned slate ids.
void writeAllCards(wire::Writer& packet, std::int16_t code, std::span<const std::int16_t> owned);
// 2006: the current group and the three groups.
void writeCardPacket(wire::Writer& packet, std::int16_t code, std::int16_t currentGroup,
                     const Groups& groups);
// 10002: the chest state with three empty slots and both progress counters at zero.
void writeEmptyChestState(wire::Writer& packet);

}  // namespace server
