// Settings that the client and the development server must hold alike, with their default
// values. Each can be overridden where it is used (command line or environment); these are
// the only place the defaults are written.
#pragma once

#include <cstdint>

namespace wire {

inline constexpr const char* kDefaultServerAddress = "127.0.0.1";
inline constexpr uint16_t kServerPort = 32001;
// The secret the platform signs login ids with (environment KORVEL_PLATFORM_SECRET).
inline constexpr const char* kDefaultPlatformSecret = "korvel-dev-secret";
// The six-letter word mixed into the turn-end digest (environment KORVEL_TURN_WORD).
inline constexpr const char* kDefaultTurnWord = "qzhmxt";

// Where the payment platform tells the game server about paid orders (HTTP, loopback): one
// port above the game server's unless told otherwise (32001 gives 32002), so that a second
// server on another port keeps its payments to itself. A game port of 0 (any free one) gives
// 0 as well; 65535 has none above it (0: the payment port must be given).
inline constexpr uint16_t payPortAbove(uint16_t gamePort) {
  return gamePort == 0 || gamePort == 65535 ? 0 : static_cast<uint16_t>(gamePort + 1);
}
inline constexpr uint16_t kPayPort = payPortAbove(kServerPort);
// The key the payment platform and the game server sign orders and notifications with
// (environment KORVEL_PAYMENT_KEY; never logged).
inline constexpr const char* kDefaultPaymentKey = "korvel-dev-payment-key";

}  // namespace wire
