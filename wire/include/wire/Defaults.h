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

}  // namespace wire
