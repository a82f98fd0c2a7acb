/*
 * Turns the arguments and environment of korvel-server into a checked ServerOptions, or into an
 * error text, and lays out the usage text. One table of options drives both: the parser looks each
 * argument up there to learn whether a value follows, and the usage prints the same rows. Parsing
 * goes in three stages: defaults and environment first, then the arguments from left to right,
 * then checks that need the final values, such as a development secret against the address it
 * would be served on.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <asio/ip/address.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "wire/Defaults.h"
#include "wire/DigestText.h"

#ifndef KORVEL_DEFAULT_DATA_DIR
// The value is pasted between string literals in optionTable(), so a definition from the build
// must be a quoted string literal too.
#define KORVEL_DEFAULT_DATA_DIR "res/data"
#endif

namespace server {
namespace {

// One option of the command line: its name, what follows it (null for a switch), and what
// it does with its default.
struct Option {
  // Compared whole, dashes included, with the argument as typed.
  const char* name;
  // Decides how the parser steps: null consumes no further argument, otherwise the next one is the
  // value. The text also appears in the "needs a value" error.
  const char* value;
  // A std::string, unlike the two above, because defaults are joined in at run time.
  std::string meaning;
};

// %g drops trailing zeros, so 20000 ms reads "20" and 200 ms reads "0.2", a form parseSeconds
// accepts back.
std::string secondsText(std::chrono::milliseconds ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(ms.count()) / 1000);
  return text;
}

// Built on the first call and kept for the life of the program, so the pointers findOption hands
// out stay valid. Most defaults come from default-constructed structs, so changing one in its
// header changes the help as well. A new row with a value also needs a branch in
// parseServerOptions, whose chain has no final else.
const std::vector<Option>& optionTable() {
  static const std::vector<Option> table = [] {
    const ServerLimits limits;
    const BattleTimings battle;
    return std::vector<Option>{
        {"--bind", "ADDRESS",
         std::string("address to listen on (default ") + wire::kDefaultServerAddress + ")"},
        {"--port", "N",
         "port, 0 picks a free one (default " + std::to_string(wire::kServerPort) + ")"},
        {"--db", "FILE", "SQLite database (default korvel.db)"},
        {"--store", "URI",
         "PostgreSQL database instead, a libpq connection string or URI "
         "(postgresql://USER@HOST:PORT/DB); the password from PGPASSWORD or a pgpass file"},
        {"--store-workers", "N",
         "threads running the store work, a database connection each (default " +
             std::to_string(ServerOptions{}.storeWorkers) + ")"},
        {"--platform-secret", "S",
         "secret login ids are signed with (default $KORVEL_PLATFORM_SECRET, else the "
         "development secret, which serves loopback only)"},
        {"--turn-word", "W",
         "six-letter turn-end word (default $KORVEL_TURN_WORD, else the shared one)"},
        {"--data", "DIR",
         "folder with blocks.csv, filter.txt and the task tables (default " KORVEL_DEFAULT_DATA_DIR
         ")"},
        {"--ping-interval", "SECONDS",
         "keep-alive interval (default " + secondsText(limits.pingInterval) + ")"},
        {"--login-timeout", "SECONDS",
         "close connections not logged in by then (default " + secondsText(limits.loginTimeout) +
             ")"},
        {"--idle-timeout", "SECONDS",
         "close logged-in connections silent that long (default " +
             secondsText(limits.idleTimeout) + ")"},
        {"--max-connections", "N",
         "connection cap; at the cap a connection not logged in makes room (default " +
             std::to_string(limits.maxConnections) + ")"},
        {"--eviction-grace", "SECONDS",
         "a connection this young does not make room at the cap (default " +
             secondsText(limits.evictionGrace) + ")"},
        {"--guests-per-address", "N",
         "connections not logged in one address may hold (default " +
             std::to_string(limits.guestsPerAddress) + ")"},
        {"--accepts-per-second", "N",
         "new connections one address may open a second, twice as many at once (default " +
             std::to_string(limits.acceptsPerSecond) + ")"},
        {"--max-packets", "N",
         "packets per second per connection (default " +
             std::to_string(limits.maxPacketsPerSecond) + ")"},
        {"--bot-wait", "SECONDS",
         "a lone searcher plays the bot after this wait (default " + secondsText(battle.botWait) +
             ")"},
        {"--bot-pace", "SECONDS",
         "the bot's think before each move; a bot battle's turn ends and report come no sooner "
         "(default " +
             secondsText(battle.botPace) + ")"},
        {"--turn-limit", "SECONDS",
         "a side that has not ended its turn this long after it began loses (default " +
             secondsText(battle.turnLimit) + ")"},
        {"--reconnect-window", "SECONDS",
         "a player dropped mid-battle who has not resumed by then loses (default " +
             secondsText(battle.reconnectWindow) + ")"},
        {"--pay-bind", "ADDRESS",
         std::string("address of the payment endpoint (default ") + wire::kDefaultServerAddress +
             "; the payment key is $KORVEL_PAYMENT_KEY, else the development key, which serves "
             "loopback only)"},
        {"--pay-port", "N",
         "port of the payment endpoint, 0 picks a free one (default: the one above --port, " +
             std::to_string(wire::kPayPort) + " for " + std::to_string(wire::kServerPort) +
             "; a free one for --port 0)"},
        {"--chest-seconds-scale", "FACTOR",
         "chest unlocks take their economy time times FACTOR, above 0 and at most 1, at "
         "least a second (default 1; shorter for tests)"},
        {"--cluster", "redis://HOST:PORT",
         "join the cluster of instances sharing this Redis (default none: this instance runs "
         "alone)"},
        {"--verbose", nullptr, "debug lines too: every message not served (default off)"},
        {"--help", nullptr, "this text"},
    };
  }();
  return table;
}

// Only an exact match counts, so "--port=80" is not found: name and value must be two arguments.
const Option* findOption(const std::string& name) {
  const std::vector<Option>& table = optionTable();
  auto it =
      std::find_if(table.begin(), table.end(), [&](const Option& o) { return name == o.name; });
  return it == table.end() ? nullptr : &*it;
}

// Takes plain decimal digits only: from_chars accepts neither leading spaces nor a sign here, a
// value too big for the type sets ec, and ptr == end refuses a tail as in "80x". With max 65535,
// "70000" returns false but has already been written to out, so use out only after true. Zero
// passes; callers that cannot use it test for it.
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
  // strtod also reads "inf" and "nan". A NaN fails no comparison with the bounds, so isfinite is
  // what refuses it; the end test refuses trailing text such as "5s".
  if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > 86400) {
    return false;
  }
  // Rounds to whole milliseconds but not below one: "0.2" gives 200, while "0.0001" would round to
  // 0 and becomes 1. The target is written only here, so a refused text leaves the default in
  // place.
  out = std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
  return true;
}

// make_address reads numeric addresses and does not resolve names, so "localhost" counts as not
// loopback.
bool isLoopback(const std::string& address) {
  asio::error_code error;
  const asio::ip::address ip = asio::ip::make_address(address, error);
  return !error && ip.is_loopback();
}

}  // namespace

// Each row becomes one or more lines: the option's name and value on the left, its meaning wrapped
// at spaces on the right.
std::string serverUsage() {
  // Meanings start in this column and wrap before kWidth.
  constexpr std::size_t kIndent = 28, kWidth = 100;
  std::string text = "usage: korvel-server [options]\n";
  for (const Option& o : optionTable()) {
    std::string line = "  " + std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    // Keeps at least one space after the name: "  --bind ADDRESS" has 16 characters and is padded
    // to 28, while "  --reconnect-window SECONDS" already has 28 and grows to 29.
    line.resize(std::max(line.size() + 1, kIndent), ' ');
    std::size_t start = 0;
    while (start < o.meaning.size()) {
      std::size_t end = o.meaning.size();
      if (line.size() + (end - start) > kWidth) {
        // Breaks at the last space that still fits. After a 28-character indent up to 72
        // characters of meaning remain, and a space right behind them is a valid break, as it is
        // not printed.
        end = o.meaning.rfind(' ', start + (kWidth - line.size()));
        // Without a usable space the rest goes out on one line, wider than kWidth, so that the
        // loop still moves forward.
        if (end == std::string::npos || end <= start) end = o.meaning.size();
      }
      text += line + o.meaning.substr(start, end - start) + "\n";
      line.assign(kIndent, ' ');
      // Skips the space the line was broken at; after the last piece this passes the end of the
      // text and finishes the loop.
      start = end + 1;
    }
  }
  return text;
}

// A plain option given twice keeps its last value. --help neither stops the loop nor skips the
// final checks, so a bad argument beside it still yields an error.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                const EnvLookup& env, std::string& error) {
  ServerOptions options;
  options.bind = wire::kDefaultServerAddress;
  options.port = wire::kServerPort;
  options.dataDir = KORVEL_DEFAULT_DATA_DIR;
  // An empty std::function throws when called, hence the test of env itself. A variable that is
  // set but empty counts as unset and leaves the shared default, here and for the two lookups
  // below.
  const char* secret = env ? env("KORVEL_PLATFORM_SECRET") : nullptr;
  options.platformSecret = secret && *secret ? secret : wire::kDefaultPlatformSecret;
  options.payBind = wire::kDefaultServerAddress;
  // Port 0 is a valid request for a free port, so payPort alone cannot show whether --pay-port was
  // given.
  bool payPortGiven = false;
  const char* payKey = env ? env("KORVEL_PAYMENT_KEY") : nullptr;
  options.paymentKey = payKey && *payKey ? payKey : wire::kDefaultPaymentKey;
  const char* word = env ? env("KORVEL_TURN_WORD") : nullptr;
  options.turnWord = word && *word ? word : wire::kDefaultTurnWord;

  bool storeGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // The short form is rewritten before the lookup, so the table needs one row for both.
    const std::string arg = args[i] == "-h" ? std::string("--help") : args[i];
    const Option* option = findOption(arg);
    if (!option) {
      error = arg.rfind('-', 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
      return std::nullopt;
    }
    // With two switches in the table, anything but --help means --verbose; a third switch needs
    // its own case here.
    if (!option->value) {
      (arg == "--help" ? options.help : options.verbose) = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value (" + option->value + ")";
      return std::nullopt;
    }
    // The next argument is taken whatever it looks like, even with a leading dash: "--bind --port"
    // makes "--port" the address.
    const std::string& value = args[++i];
    unsigned long long number = 0;
    if (arg == "--bind") {
      options.bind = value;
    } else if (arg == "--port" || arg == "--pay-port") {
      if (!parseUnsigned(value, 65535, number)) {
        error = arg + " wants a number from 0 to 65535";
        return std::nullopt;
      }
      (arg == "--port" ? options.port : options.payPort) = static_cast<std::uint16_t>(number);
      // Once set it stays set, so a --port that comes later does not bring back the derived
      // payment port.
      payPortGiven = payPortGiven || arg == "--pay-port";
    } else if (arg == "--pay-bind") {
      options.payBind = value;
    } else if (arg == "--cluster") {
      options.cluster = cluster::parseRedisAddress(value, error);
      if (!options.cluster) return std::nullopt;
    } else if (arg == "--db" || arg == "--store") {
      if (!takeStoreOption(arg, value, options.store, storeGiven, error)) return std::nullopt;
    } else if (arg == "--platform-secret") {
      options.platformSecret = value;
    } else if (arg == "--turn-word") {
      options.turnWord = value;
    } else if (arg == "--data") {
      options.dataDir = value;
    } else if (arg == "--ping-interval" || arg == "--login-timeout" || arg == "--idle-timeout" ||
               arg == "--bot-wait" || arg == "--bot-pace" || arg == "--turn-limit" ||
               arg == "--reconnect-window" || arg == "--eviction-grace") {
      // The last choice has no test of its own: a new time option must be added both to the
      // condition above and to this chain, or its value lands in reconnectWindow.
      std::chrono::milliseconds& target = arg == "--ping-interval"    ? options.limits.pingInterval
                                          : arg == "--login-timeout"  ? options.limits.loginTimeout
                                          : arg == "--idle-timeout"   ? options.limits.idleTimeout
                                          : arg == "--eviction-grace" ? options.limits.evictionGrace
                                          : arg == "--bot-wait"       ? options.battle.botWait
                                          : arg == "--bot-pace"       ? options.battle.botPace
                                          : arg == "--turn-limit"     ? options.battle.turnLimit
                                                                  : options.battle.reconnectWindow;
      if (!parseSeconds(value, target)) {
        error = arg + " wants seconds above 0";
        return std::nullopt;
      }
    } else if (arg == "--chest-seconds-scale") {
      char* end = nullptr;
      const double scale = std::strtod(value.c_str(), &end);
      // As in parseSeconds, the whole text must be a finite number; exactly 1 is allowed and
      // leaves the times as they are.
      if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(scale) ||
          scale <= 0 || scale > 1) {
        error = "--chest-seconds-scale wants a factor above 0 and at most 1";
        return std::nullopt;
      }
      options.chestSecondsScale = scale;
    } else if (arg == "--max-connections") {
      if (!parseUnsigned(value, 1'000'000, number) || number == 0) {
        error = "--max-connections wants a number from 1 to 1000000";
        return std::nullopt;
      }
      options.limits.maxConnections = number;
    } else if (arg == "--store-workers") {
      // The upper bound keeps the cast to int below from losing anything; the other counts stored
      // as int are bounded likewise.
      if (!parseUnsigned(value, 64, number) || number == 0) {
        error = "--store-workers wants a number from 1 to 64";
        return std::nullopt;
      }
      options.storeWorkers = static_cast<int>(number);
    } else if (arg == "--max-packets") {
      if (!parseUnsigned(value, 100'000, number) || number == 0) {
        error = "--max-packets wants a number from 1 to 100000";
        return std::nullopt;
      }
      options.limits.maxPacketsPerSecond = static_cast<int>(number);
    } else if (arg == "--guests-per-address" || arg == "--accepts-per-second") {
      if (!parseUnsigned(value, 1'000'000, number) || number == 0) {
        error = arg + " wants a number from 1 to 1000000";
        return std::nullopt;
      }
      if (arg == "--guests-per-address") {
        options.limits.guestsPerAddress = number;
      } else {
        options.limits.acceptsPerSecond = static_cast<int>(number);
      }
    }
  }
  // From here on the checks see final values, whichever source they came from. An empty
  // environment value has already given way to the default, so this catches an empty
  // --platform-secret.
  if (options.platformSecret.empty()) {
    error = "the platform secret must not be empty";
    return std::nullopt;
  }
  if (!wire::isTurnEndWord(options.turnWord)) {
    error = "the turn word must be six ASCII letters";
    return std::nullopt;
  }
  // Tested before the loopback rule, which would also refuse an empty address but with a
  // misleading reason.
  if (options.bind.empty()) {
    error = "--bind must not be empty";
    return std::nullopt;
  }
  // Judged by value, so giving the development secret explicitly is bound by the same loopback
  // rule as leaving it out.
  options.developmentSecret = options.platformSecret == wire::kDefaultPlatformSecret;
  if (options.developmentSecret && !isLoopback(options.bind)) {
    error =
        "with the development platform secret anyone can log in as any account, so it "
        "serves loopback only: set KORVEL_PLATFORM_SECRET to listen on " +
        options.bind;
    return std::nullopt;
  }
  // Derived only after the loop because --port may come anywhere on the command line. A result of
  // 0 is fine for port 0, where both ports are picked freely; for any other port it is taken to
  // mean that none lies above.
  if (!payPortGiven) {
    options.payPort = wire::payPortAbove(options.port);
    if (options.port != 0 && options.payPort == 0) {
      error = "--port " + std::to_string(options.port) +
              " has no port above it for the payment endpoint: give --pay-port";
      return std::nullopt;
    }
  }
  // Two zeros may be equal, since each asks for a free port. The addresses are not compared: equal
  // ports are refused even when --bind and --pay-bind differ.
  if (options.payPort != 0 && options.payPort == options.port) {
    error = "--pay-port must differ from --port";
    return std::nullopt;
  }
  // Secret and key are each judged against their own address: a public --bind with its own secret
  // can go with the development payment key as long as --pay-bind stays on loopback.
  options.developmentPaymentKey = options.paymentKey == wire::kDefaultPaymentKey;
  if (options.payBind.empty()) {
    error = "--pay-bind must not be empty";
    return std::nullopt;
  }
  if (options.developmentPaymentKey && !isLoopback(options.payBind)) {
    error =
        "with the development payment key anyone can report a payment, so the payment endpoint "
        "serves loopback only: set KORVEL_PAYMENT_KEY to listen on " +
        options.payBind;
    return std::nullopt;
  }
  return options;
}

}  // namespace server
