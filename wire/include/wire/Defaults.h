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

// Where the payment platform tells the game server about paid orders (HTTP, loopback).
inline constexpr uint16_t kPayPort = 32002;
// The key the payment platform and the game server sign orders and notifications with
// (environment KORVEL_PAYMENT_KEY; never logged).
inline constexpr const char* kDefaultPaymentKey = "korvel-dev-payment-key";

}  // namespace wire
