#include "ServerOptions.h"

#include <gtest/gtest.h>

#include <map>

#include "wire/Defaults.h"

namespace {

using namespace std::chrono_literals;

std::optional<server::ServerOptions> parse(std::vector<std::string> args,
                                           std::map<std::string, std::string> env = {}) {
  std::string error;
  auto options = server::parseServerOptions(
      args,
      [&env](const char* name) -> const char* {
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
  EXPECT_EQ(options->db, "korvel.db");
  EXPECT_EQ(options->platformSecret, wire::kDefaultPlatformSecret);
  EXPECT_EQ(options->turnWord, wire::kDefaultTurnWord);
  EXPECT_EQ(options->dataDir, KORVEL_RES_DATA);
}

TEST(ServerOptions, TheCommandLineWinsOverTheEnvironment) {
  const std::map<std::string, std::string> env = {{"KORVEL_PLATFORM_SECRET", "env-secret"},
                                                  {"KORVEL_TURN_WORD", "abcdef"}};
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
                                                        "9"},
                                                       env);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->platformSecret, "cli");
  EXPECT_EQ(options->turnWord, "Zyxwvu");
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->bind, "::1");
  EXPECT_EQ(options->dataDir, "/d");
  EXPECT_EQ(options->limits.pingInterval, 250ms);
  EXPECT_EQ(options->limits.idleTimeout, 60s);
  EXPECT_EQ(options->limits.maxConnections, 3u);
  EXPECT_EQ(options->limits.maxPacketsPerSecond, 9);
}

TEST(ServerOptions, BadArgumentsAreRefused) {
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
      {"--max-connections", "0"},
      {"stray"},
  };
  for (const std::vector<std::string>& args : bad) {
    EXPECT_FALSE(parse(args)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  EXPECT_FALSE(parse({}, {{"KORVEL_TURN_WORD", "toolongword"}}));
}

}  // namespace
