#include "ServerOptions.h"

#include <gtest/gtest.h>

#include <map>

#include "wire/Defaults.h"

namespace {

using namespace std::chrono_literals;

// Gives the options, or nothing when the parser refuses. A refusal with an empty reason fails the
// test here, so the callers need not check for it.
std::optional<server::ServerOptions> parse(std::vector<std::string> args,
                                           std::map<std::string, std::string> env = {}) {
  std::string error;
  auto options = server::parseServerOptions(
      args,
      [&env](const char* name) -> const char* {
        // Answers as getenv does, with null for a variable that is not set. The pointer leads into
        // env, which lives until parse returns.
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      error);
  if (!options) {
    EXPECT_FALSE(error.empty());
  }
  return options;
}

TEST(ServerOptions, DefaultsAreTheSharedOnes) {
  std::optional<server::ServerOptions> options = parse({});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->bind, "127.0.0.1");
  EXPECT_EQ(options->port, wire::kServerPort);
  EXPECT_EQ(options->store.kind, server::StoreLocation::Kind::kSqlite);
  EXPECT_EQ(options->store.target, "korvel.db");
  EXPECT_EQ(options->platformSecret, wire::kDefaultPlatformSecret);
  EXPECT_EQ(options->turnWord, wire::kDefaultTurnWord);
  EXPECT_EQ(options->dataDir, KORVEL_RES_DATA);
  EXPECT_TRUE(options->developmentSecret);
  EXPECT_FALSE(options->verbose);
  EXPECT_FALSE(options->cluster);
}

TEST(ServerOptions, TheClusterIsNamedByItsRedis) {
  struct Case {
    const char* url;
    const char* host;  // null: refused
    std::uint16_t port;
    const char* reason;
  };
  const Case cases[] = {
      {"redis://127.0.0.1:6380", "127.0.0.1", 6380, nullptr},
      {"redis://cache.internal", "cache.internal", 6379, nullptr},
      {"redis://[::1]:7000", "::1", 7000, nullptr},
      {"redis://[::1]", "::1", 6379, nullptr},
      {"redis://127.0.0.1:", nullptr, 0, "the port is empty"},
      {"redis://127.0.0.1:0", nullptr, 0, "from 1 to 65535"},
      {"redis://127.0.0.1:65536", nullptr, 0, "from 1 to 65535"},
      {"redis://127.0.0.1:63x9", nullptr, 0, "from 1 to 65535"},
      {"redis://:6379", nullptr, 0, "host is missing"},
      {"redis://bad_host:6379", nullptr, 0, "not a host name"},
      {"redis://[::1:6379", nullptr, 0, "not closed"},
      {"redis://[::1]6379", nullptr, 0, "after a colon"},
      {"redis://user:secret@127.0.0.1:6379", nullptr, 0, "password does not belong"},
      {"redis://127.0.0.1:6379/2", nullptr, 0, "nothing may follow the port"},
      {"127.0.0.1:6379", nullptr, 0, "must start with redis://"},
      {"", nullptr, 0, "must start with redis://"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = server::parseServerOptions({"--cluster", c.url}, nullptr, error);
    if (!c.host) {
      EXPECT_FALSE(options) << c.url;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.url << ": " << error;
      continue;
    }
    ASSERT_TRUE(options && options->cluster) << c.url << ": " << error;
    EXPECT_EQ(options->cluster->host, c.host);
    EXPECT_EQ(options->cluster->port, c.port);
  }
  // Log lines name an IPv6 Redis as an address with its port.
  std::string error;
  EXPECT_EQ(server::parseServerOptions({"--cluster", "redis://[::1]:7000"}, nullptr, error)
                ->cluster->text(),
            "[::1]:7000");
}

TEST(ServerOptions, TheCommandLineWinsOverTheEnvironment) {
  const std::map<std::string, std::string> env = {{"KORVEL_PLATFORM_SECRET", "env-secret"},
                                                  {"KORVEL_TURN_WORD", "abcdef"}};
  // First the environment alone, to show that it is read at all; the same variables then lose to
  // the command line below.
  std::optional<server::ServerOptions> fromEnv = parse({}, env);
  ASSERT_TRUE(fromEnv);
  EXPECT_EQ(fromEnv->platformSecret, "env-secret");
  EXPECT_EQ(fromEnv->turnWord, "abcdef");

  std::optional<server::ServerOptions> options = parse({"--platform-secret",
                                                        "cli",
                                                        "--turn-word",
                                                        "Zyxwvu",
                                                        "--port",
                                                        "0",
                                                        "--bind",
                                                        "::1",
                                                        "--db",
                                                        "/tmp/x.db",
                                                        "--data",
                                                        "/d",
                                                        "--ping-interval",
                                                        "0.25",
                                                        "--idle-timeout",
                                                        "60",
                                                        "--max-connections",
                                                        "3",
                                                        "--max-packets",
                                                        "9",
                                                        "--bot-wait",
                                                        "0.5",
                                                        "--turn-limit",
                                                        "2",
                                                        "--reconnect-window",
                                                        "1.5",
                                                        "--chest-seconds-scale",
                                                        "0.25",
                                                        "--verbose"},
                                                       env);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->platformSecret, "cli");
  EXPECT_EQ(options->turnWord, "Zyxwvu");
  // Port 0 is accepted, so the valid range starts there and not at 1.
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->bind, "::1");
  EXPECT_EQ(options->dataDir, "/d");
  // Seconds may be fractions and are kept to the millisecond: 0.25 becomes 250 ms here, and 1.5
  // becomes 1500 ms for the reconnect window.
  EXPECT_EQ(options->limits.pingInterval, 250ms);
  EXPECT_EQ(options->limits.idleTimeout, 60s);
  EXPECT_EQ(options->limits.maxConnections, 3u);
  EXPECT_EQ(options->limits.maxPacketsPerSecond, 9);
  EXPECT_EQ(options->battle.botWait, 500ms);
  EXPECT_EQ(options->battle.turnLimit, 2s);
  EXPECT_EQ(options->battle.reconnectWindow, 1500ms);
  // An exact comparison works because 0.25 has an exact binary form.
  EXPECT_EQ(options->chestSecondsScale, 0.25);
  EXPECT_TRUE(options->verbose);
  // A secret of one's own clears the flag that the defaults set.
  EXPECT_FALSE(options->developmentSecret);
}

TEST(ServerOptions, ThePaymentPortFollowsTheGamePortUnlessGiven) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::uint16_t> payPort;  // none: refused
  };
  const Case cases[] = {
      {{}, wire::kPayPort},
      {{"--port", "32003"}, 32004},
      {{"--port", "0"}, 0},
      {{"--port", "32003", "--pay-port", "40000"}, 40000},
      {{"--pay-port", "40000", "--port", "32003"}, 40000},
      {{"--port", "65535"}, std::nullopt},
      {{"--port", "65535", "--pay-port", "1"}, 1},
      {{"--port", "5000", "--pay-port", "5000"}, std::nullopt},
      {{"--port", "0", "--pay-port", "0"}, 0},
  };
  for (const Case& c : cases) {
    std::optional<server::ServerOptions> options = parse(c.args);
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    ASSERT_EQ(options.has_value(), c.payPort.has_value()) << line;
    if (options) {
      EXPECT_EQ(options->payPort, *c.payPort) << line;
    }
  }
}

TEST(ServerOptions, BadArgumentsAreRefused) {
  // Missing values, trailing characters and numbers out of range. A port goes up to 65535. A turn
  // word such as abcdef passes, but five letters or digits among them do not. The ping interval
  // and the turn limit must be above 0, and the chest scale above 0 and at most 1, so 1.5 is
  // refused where 0.25 was taken.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},
      {"--port", "65536"},
      {"--port", "-1"},
      {"--port", "1x"},
      {"--turn-word", "short"},
      {"--turn-word", "abc123"},
      {"--frobnicate"},
      {"--platform-secret", ""},
      {"--ping-interval", "0"},
      {"--idle-timeout", "soon"},
      {"--bot-wait", "-1"},
      {"--turn-limit", "0"},
      {"--reconnect-window", "never"},
      {"--max-connections", "0"},
      {"--chest-seconds-scale", "0"},
      {"--chest-seconds-scale", "1.5"},
      {"--chest-seconds-scale", "fast"},
      {"stray"},
  };
  for (const std::vector<std::string>& args : bad) {
    // Some lists hold a single argument, so the second is printed only if there is one.
    EXPECT_FALSE(parse(args)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  // A turn word from the environment is checked as well; eleven letters are too many.
  EXPECT_FALSE(parse({}, {{"KORVEL_TURN_WORD", "toolongword"}}));
}

TEST(ServerOptions, StoreNamesAPostgresDatabaseWithoutItsPassword) {
  for (const char* conninfo : {"postgresql://korvel@127.0.0.1:5432/korvel",
                               "host=db.internal port=5433 dbname=korvel user=game"}) {
    std::optional<server::ServerOptions> options = parse({"--store", conninfo});
    ASSERT_TRUE(options) << conninfo;
    EXPECT_EQ(options->store.kind, server::StoreLocation::Kind::kPostgres);
    EXPECT_EQ(options->store.target, conninfo);
  }
  // What the log shows of it names the database, never a password.
  const server::StoreLocation location =
      server::StoreLocation::postgres("postgresql://game@db.internal:5433/korvel");
  EXPECT_EQ(location.describe(), "postgresql user=game dbname=korvel host=db.internal port=5433");
}

TEST(ServerOptions, TheReasonNamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--frobnicate", "1"}, "unknown option --frobnicate"},
      {{"--port", "1", "-x"}, "unknown option -x"},
      {{"stray"}, "unexpected argument stray"},
      {{"--port"}, "--port needs a value"},
      {{"--verbose", "--db"}, "--db needs a value"},
      {{"--db", "a.db", "--store", "postgresql://k@h/db"}, "one of --db and --store"},
      {{"--store", "postgresql://k@h/db", "--store", "dbname=x"}, "one of --db and --store"},
      {{"--store", "postgresql://k:hunter2@h/db"}, "must not carry a password"},
      {{"--store", "host=h password=hunter2 dbname=db"}, "must not carry a password"},
      {{"--store", "host='unclosed"}, "must not carry a password (nor be malformed)"},
      {{"--store", ""}, "--store must not be empty"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(server::parseServerOptions(c.args, nullptr, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ServerOptions, TheDevelopmentSecretServesLoopbackOnly) {
  struct Case {
    std::vector<std::string> args;
    const char* envSecret;
    bool ok;
  };
  const std::string dev = wire::kDefaultPlatformSecret;
  const Case cases[] = {
      {{"--bind", "127.0.0.1"}, nullptr, true},
      {{"--bind", "127.0.0.2"}, nullptr, true},
      {{"--bind", "::1"}, nullptr, true},
      {{"--bind", "0.0.0.0"}, nullptr, false},
      {{"--bind", "::"}, nullptr, false},
      {{"--bind", "192.168.1.5"}, nullptr, false},
      {{"--bind", "localhost"}, nullptr, false},
      // Named on the command line, it is the development secret all the same.
      {{"--bind", "0.0.0.0", "--platform-secret", dev}, nullptr, false},
      {{"--bind", "0.0.0.0"}, "a-real-secret", true},
      {{"--bind", "0.0.0.0", "--platform-secret", "another"}, nullptr, true},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> env;
    // Null leaves the variable unset, which is not the same as setting it to an empty text.
    if (c.envSecret) env["KORVEL_PLATFORM_SECRET"] = c.envSecret;
    std::string error;
    std::optional<server::ServerOptions> options = server::parseServerOptions(
        c.args,
        [&env](const char* name) -> const char* {
          auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        },
        error);
    EXPECT_EQ(options.has_value(), c.ok) << testing::PrintToString(c.args) << " " << error;
    if (!options) {
      // The refusal must name the variable, so that whoever starts the server learns what to set.
      EXPECT_NE(error.find("KORVEL_PLATFORM_SECRET"), std::string::npos) << error;
    }
  }
}

TEST(ServerOptions, HelpShowsEveryOptionWithItsDefault) {
  struct Case {
    const char* option;
    std::string byDefault;
  };
  const Case cases[] = {
      {"--bind ADDRESS", "127.0.0.1"},
      {"--port N", std::to_string(wire::kServerPort)},
      {"--db FILE", "korvel.db"},
      {"--platform-secret S", "$KORVEL_PLATFORM_SECRET"},
      {"--turn-word W", "$KORVEL_TURN_WORD"},
      {"--data DIR", KORVEL_RES_DATA},
      {"--ping-interval SECONDS", "20"},
      {"--login-timeout SECONDS", "600"},
      {"--idle-timeout SECONDS", "3600"},
      {"--max-connections N", "20000"},
      {"--max-packets N", "60"},
      {"--eviction-grace SECONDS", "5"},
      {"--guests-per-address N", "64"},
      {"--accepts-per-second N", "50"},
      {"--bot-wait SECONDS", "10"},
      {"--turn-limit SECONDS", "45"},
      {"--reconnect-window SECONDS", "20"},
      {"--chest-seconds-scale FACTOR", "1"},
      {"--cluster redis://HOST:PORT", "none"},
      {"--verbose", "off"},
  };
  const std::string usage = server::serverUsage();
  for (const Case& c : cases) {
    const std::size_t at = usage.find(std::string("  ") + c.option + " ");
    ASSERT_NE(at, std::string::npos) << c.option;
    // The option's text runs up to the next option's line; wrapped lines are joined.
    std::string text;
    for (char ch : usage.substr(at, usage.find("\n  --", at) - at)) {
      if (ch == '\n') ch = ' ';
      if (ch != ' ' || text.empty() || text.back() != ' ') text += ch;
    }
    EXPECT_NE(text.find("(default " + c.byDefault), std::string::npos) << text;
  }
  EXPECT_NE(usage.find("--help"), std::string::npos);
}

}  // namespace
