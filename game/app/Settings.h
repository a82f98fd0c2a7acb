// The client's settings: where the game server is, the platform SDK's id of the game, the
// word mixed into the turn-end digest and the secret the platform signs login ids with. The
// defaults are the build's; the host may override them from the environment and its command
// line before the game starts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The platform SDK vendor's numeric id of this game.
inline constexpr int kDefaultSdkGameId = 548120;

struct ServerAddress {
  std::string host;  // dotted IPv4 text
  uint16_t port = 0;
};

struct Settings {
  std::string serverAddress;
  uint16_t serverPort;
  int gameId = kDefaultSdkGameId;
  std::string turnWord;
  std::string platformSecret;
  // The seed of the battle's rolls for a scripted run; empty: the device clock.
  std::optional<long> rollSeed;

  Settings();
};

// The settings of this run (the engine thread reads them; the host sets them before the first
// frame).
Settings& settings();

// What the battle's random generator is seeded with: settings().rollSeed when set, else the
// device clock in seconds.
long battleRollSeed();

// Four decimal numbers 0 … 255 joined by dots, without leading zeros ("10.0.0.2").
bool isDottedIPv4(std::string_view text);
// "HOST:PORT" or "HOST" (the port then being `defaultPort`; 0: the port must be given); HOST
// dotted IPv4, PORT 1 … 65535. Nothing when the text is not such an address.
std::optional<ServerAddress> parseServerAddress(std::string_view text, uint16_t defaultPort);
// The turn-end word: six ASCII letters.
bool isValidTurnWord(std::string_view word);

// Reads an environment variable: its value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Applies KORVEL_SERVER ("HOST:PORT" or "HOST"), KORVEL_PLATFORM_SECRET (not empty) and
// KORVEL_TURN_WORD (six letters) where they are set. A bad value is logged and left out; the
// result is then false with the variables named in `error`.
bool applyEnvironment(Settings* out, const EnvironmentLookup& lookup, std::string* error);
// The same on settings() from the process environment; the host calls it once at start.
bool loadSettingsFromEnvironment(std::string* error);
