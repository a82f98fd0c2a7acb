// Gift codes on the server: 14007 redeems a code that `korvel-server add-code` made, at most
// once per account, within its uses and before its expiry, and its rewards arrive as a mail
// (14008 code 0); an unknown, used, used-up or expired code is refused.
#pragma once

#include <cstdint>

#include "OrderStore.h"
#include "wire/messages/Shop.h"

namespace server {

// The answer to playerId's 14007 at `now` (seconds since the epoch).
wire::msg::in::CDKEY redeemGiftCode(OrderStore& store, std::int32_t playerId,
                                    const wire::msg::out::CDKEY& request, std::int64_t now);

}  // namespace server
