#include "ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "wire/Defaults.h"
#include "wire/DigestText.h"

#ifndef KORVEL_DEFAULT_DATA_DIR
#define KORVEL_DEFAULT_DATA_DIR "res/data"
#endif

namespace server {
namespace {

bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out <= max;
}

// Seconds, fractions allowed ("0.2"), more than zero and at most a day.
bool parseSeconds(const std::string& text, std::chrono::milliseconds& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > 86400) {
    return false;
  }
  out = std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
  return true;
}

}  // namespace

std::string serverUsage() {
  return "usage: korvel-server [options]\n"
         "  --bind ADDRESS            address to listen on (default 127.0.0.1)\n"
         "  --port N                  port, 0 picks a free one (default 32001)\n"
         "  --db FILE                 SQLite database (default korvel.db)\n"
         "  --platform-secret S       secret login ids are signed with\n"
         "                            (default $KORVEL_PLATFORM_SECRET, else the shared one)\n"
         "  --turn-word W             six-letter turn-end word\n"
         "                            (default $KORVEL_TURN_WORD, else the shared one)\n"
         "  --data DIR                folder with blocks.csv and filter.txt\n"
         "  --ping-interval SECONDS   keep-alive interval (default 20)\n"
         "  --login-timeout SECONDS   close connections not logged in by then (default 600)\n"
         "  --idle-timeout SECONDS    close logged-in connections silent that long (default 3600)\n"
         "  --max-connections N       connection cap (default 20000)\n"
         "  --max-packets N           packets per second per connection (default 60)\n"
         "  --help                    this text\n";
}

std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                const EnvLookup& env, std::string& error) {
  ServerOptions options;
  options.bind = wire::kDefaultServerAddress;
  options.port = wire::kServerPort;
  options.db = "korvel.db";
  options.dataDir = KORVEL_DEFAULT_DATA_DIR;
  const char* secret = env ? env("KORVEL_PLATFORM_SECRET") : nullptr;
  options.platformSecret = secret && *secret ? secret : wire::kDefaultPlatformSecret;
  const char* word = env ? env("KORVEL_TURN_WORD") : nullptr;
  options.turnWord = word && *word ? word : wire::kDefaultTurnWord;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    unsigned long long number = 0;
    if (arg == "--bind") {
      options.bind = value;
    } else if (arg == "--port") {
      if (!parseUnsigned(value, 65535, number)) {
        error = "--port wants a number from 0 to 65535";
        return std::nullopt;
      }
      options.port = static_cast<std::uint16_t>(number);
    } else if (arg == "--db") {
      options.db = value;
    } else if (arg == "--platform-secret") {
      options.platformSecret = value;
    } else if (arg == "--turn-word") {
      options.turnWord = value;
    } else if (arg == "--data") {
      options.dataDir = value;
    } else if (arg == "--ping-interval" || arg == "--login-timeout" || arg == "--idle-timeout") {
      std::chrono::milliseconds& target = arg == "--ping-interval"   ? options.limits.pingInterval
                                          : arg == "--login-timeout" ? options.limits.loginTimeout
                                                                     : options.limits.idleTimeout;
      if (!parseSeconds(value, target)) {
        error = arg + " wants seconds above 0";
        return std::nullopt;
      }
    } else if (arg == "--max-connections") {
      if (!parseUnsigned(value, 1'000'000, number) || number == 0) {
        error = "--max-connections wants a number from 1 to 1000000";
        return std::nullopt;
      }
      options.limits.maxConnections = number;
    } else if (arg == "--max-packets") {
      if (!parseUnsigned(value, 100'000, number) || number == 0) {
        error = "--max-packets wants a number from 1 to 100000";
        return std::nullopt;
      }
      options.limits.maxPacketsPerSecond = static_cast<int>(number);
    } else {
      error = "unknown argument " + arg;
      return std::nullopt;
    }
  }
  if (options.platformSecret.empty()) {
    error = "the platform secret must not be empty";
    return std::nullopt;
  }
  if (!wire::isTurnEndWord(options.turnWord)) {
    error = "the turn word must be six ASCII letters";
    return std::nullopt;
  }
  if (options.db.empty() || options.bind.empty()) {
    error = "--db and --bind must not be empty";
    return std::nullopt;
  }
  return options;
}

}  // namespace server
