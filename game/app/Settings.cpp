/*
 * Keeps one set of settings for the whole run, built from the defaults on first use, and lets
 * environment values replace them. Each text passes a strict parser before it is stored, so a bad
 * value leaves its field as it was. Nothing announces a change, so overrides must be loaded before
 * the values are used.
 */
#include "app/Settings.h"

#include <charconv>
#include <cstdlib>

#include "eng/Clock.h"
#include "eng/Log.h"
#include "wire/Defaults.h"

Settings::Settings()
    : serverAddress(wire::kDefaultServerAddress),
      serverPort(wire::kServerPort),
      turnWord(wire::kDefaultTurnWord),
      platformSecret(wire::kDefaultPlatformSecret) {}

Settings& settings() {
  static Settings s;
  return s;
}

long battleRollSeed() {
  // The test is for presence, not value, so a seed of 0 counts as set.
  return settings().rollSeed ? *settings().rollSeed : static_cast<long>(eng::Clock::now());
}

namespace {

// A decimal number of 1 to `maxDigits` digits without a leading zero (except "0" itself).
bool parseDecimal(std::string_view text, size_t maxDigits, unsigned* out) {
  if (text.empty() || text.size() > maxDigits) return false;
  if (text.size() > 1 && text[0] == '0') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  // For "80a" from_chars reads 80 and stops at the letter; comparing with the end refuses such
  // leftovers.
  return ec == std::errc() && ptr == end;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool isDottedIPv4(std::string_view text) {
  for (int part = 0; part < 4; ++part) {
    size_t dot = text.find('.');
    bool last = part == 3;
    // Only the fourth part may lack a dot after it: three parts fail at the third, five at the
    // fourth.
    if (last != (dot == std::string_view::npos)) return false;
    unsigned value = 0;
    if (!parseDecimal(text.substr(0, dot), 3, &value) || value > 255) return false;
    if (!last) text.remove_prefix(dot + 1);
  }
  return true;
}

std::optional<ServerAddress> parseServerAddress(std::string_view text, uint16_t defaultPort) {
  ServerAddress a;
  size_t colon = text.find(':');
  // Without a colon the position is npos, and substr then takes the whole text as host.
  std::string_view host = text.substr(0, colon);
  if (!isDottedIPv4(host)) return std::nullopt;
  a.host = std::string(host);
  a.port = defaultPort;
  if (colon != std::string_view::npos) {
    unsigned port = 0;
    if (!parseDecimal(text.substr(colon + 1), 5, &port) || port < 1 || port > 65535) {
      return std::nullopt;
    }
    a.port = static_cast<uint16_t>(port);
  }
  // Reached with 0 only when the text gave no port and the default is 0.
  if (a.port == 0) return std::nullopt;
  return a;
}

bool isValidTurnWord(std::string_view word) {
  if (word.size() != 6) return false;
  for (char c : word)
    if (!isAsciiLetter(c)) return false;
  return true;
}

bool applyEnvironment(Settings* out, const EnvironmentLookup& lookup, std::string* error) {
  std::string refused;
  auto refuse = [&](const char* name, const char* why) {
    eng::log("settings: %s refused (%s); the previous value stays", name, why);
    if (!refused.empty()) refused += ", ";
    refused += name;
  };
  if (const char* server = lookup("KORVEL_SERVER")) {
    // The current port serves as default, so a value with only a host keeps it.
    if (auto a = parseServerAddress(server, out->serverPort)) {
      out->serverAddress = a->host;
      out->serverPort = a->port;
    } else {
      refuse("KORVEL_SERVER", "not a dotted IPv4 address with an optional port 1-65535");
    }
  }
  if (const char* secret = lookup("KORVEL_PLATFORM_SECRET")) {
    // A variable that is set but empty is refused, while an unset one is skipped silently.
    if (*secret) {
      out->platformSecret = secret;
    } else {
      refuse("KORVEL_PLATFORM_SECRET", "empty");
    }
  }
  if (const char* word = lookup("KORVEL_TURN_WORD")) {
    if (isValidTurnWord(word)) {
      out->turnWord = word;
    } else {
      refuse("KORVEL_TURN_WORD", "not six letters");
    }
  }
  // One refusal does not stop the others from being applied; the error lists them all.
  if (refused.empty()) return true;
  if (error) *error = "bad environment value: " + refused;
  return false;
}

bool loadSettingsFromEnvironment(std::string* error) {
  return applyEnvironment(
      &settings(), [](const char* name) -> const char* { return std::getenv(name); }, error);
}
