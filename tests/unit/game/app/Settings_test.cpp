/*
 * Checks the client's settings in three steps: the defaults, the parsing of a server address, and
 * the overriding of defaults by environment variables. The last two run tables of cases, each
 * pairing an input with the full outcome. The environment is replaced by a lookup in a map, so the
 * real process environment is neither read nor changed. A refused value must leave its setting at
 * the default without holding back the others.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "wire/Defaults.h"

namespace {

TEST(Settings, DefaultsAreTheBuildsAndTheWireOnes) {
  Settings s;
  EXPECT_EQ(s.serverAddress, wire::kDefaultServerAddress);
  EXPECT_EQ(s.serverPort, wire::kServerPort);
  EXPECT_EQ(s.turnWord, wire::kDefaultTurnWord);
  EXPECT_EQ(s.platformSecret, wire::kDefaultPlatformSecret);
  EXPECT_EQ(s.gameId, kDefaultSdkGameId);
  // The built-in word has to pass the same check that the tests below expect of a word from the
  // environment.
  EXPECT_TRUE(isValidTurnWord(s.turnWord));
}

TEST(Settings, ServerAddressesAreDottedIPv4WithAPort) {
  // `host` and `port` are compared for accepted texts alone; refused rows fill them with
  // placeholders.
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  const Case cases[] = {
      {"127.0.0.1:32001", true, "127.0.0.1", 32001},
      {"10.0.0.2", true, "10.0.0.2", 4000},  // the default port
      {"0.0.0.0:1", true, "0.0.0.0", 1},
      {"255.255.255.255:65535", true, "255.255.255.255", 65535},
      {"", false, "", 0},
      {"localhost:32001", false, "", 0},
      {"1.2.3:80", false, "", 0},
      {"1.2.3.4.5:80", false, "", 0},
      {"256.1.1.1:80", false, "", 0},
      {"01.2.3.4:80", false, "", 0},
      {"1..3.4:80", false, "", 0},
      {"1.2.3.4.:80", false, "", 0},
      {" 1.2.3.4:80", false, "", 0},
      {"1.2.3.4:", false, "", 0},
      {"1.2.3.4:0", false, "", 0},
      {"1.2.3.4:65536", false, "", 0},
      {"1.2.3.4:080", false, "", 0},
      {"1.2.3.4:80x", false, "", 0},
      {"1.2.3.4:-1", false, "", 0},
      {"1.2.3.4:1:2", false, "", 0},
  };
  for (const Case& c : cases) {
    auto a = parseServerAddress(c.text, 4000);
    ASSERT_EQ(a.has_value(), c.ok) << c.text;
    if (a) {
      EXPECT_EQ(a->host, c.host);
      EXPECT_EQ(a->port, c.port);
    }
  }
  // Without a default the port is required.
  EXPECT_FALSE(parseServerAddress("10.0.0.2", 0));
  // A default of 0 means there is none, and a port written in the text still counts.
  EXPECT_TRUE(parseServerAddress("10.0.0.2:9", 0));
}

TEST(Settings, TheEnvironmentOverridesWhatItSetsAndRefusesBadValues) {
  struct Case {
    std::map<std::string, std::string> env;
    bool ok;
    std::string address;
    uint16_t port;
    std::string secret;
    std::string word;
    const char* refused;  // named in the error
  };
  // Untouched defaults, used as the expected value of each setting that a case doesn't set or sets
  // badly.
  const Settings d;
  const Case cases[] = {
      {{}, true, d.serverAddress, d.serverPort, d.platformSecret, d.turnWord, ""},
      {{{"KORVEL_SERVER", "10.1.2.3:4100"},
        {"KORVEL_PLATFORM_SECRET", "s3"},
        {"KORVEL_TURN_WORD", "abcDEF"}},
       true,
       "10.1.2.3",
       4100,
       "s3",
       "abcDEF",
       ""},
      {{{"KORVEL_SERVER", "10.1.2.3"}},
       true,
       "10.1.2.3",
       d.serverPort,
       d.platformSecret,
       d.turnWord,
       ""},
      // A bad one is left out; the good ones still apply.
      {{{"KORVEL_SERVER", "example.org:1"}, {"KORVEL_PLATFORM_SECRET", "s3"}},
       false,
       d.serverAddress,
       d.serverPort,
       "s3",
       d.turnWord,
       "KORVEL_SERVER"},
      {{{"KORVEL_PLATFORM_SECRET", ""}},
       false,
       d.serverAddress,
       d.serverPort,
       d.platformSecret,
       d.turnWord,
       "KORVEL_PLATFORM_SECRET"},
      {{{"KORVEL_TURN_WORD", "abc"}},
       false,
       d.serverAddress,
       d.serverPort,
       d.platformSecret,
       d.turnWord,
       "KORVEL_TURN_WORD"},
      {{{"KORVEL_TURN_WORD", "abcde1"}},
       false,
       d.serverAddress,
       d.serverPort,
       d.platformSecret,
       d.turnWord,
       "KORVEL_TURN_WORD"},
  };
  for (const Case& c : cases) {
    Settings s;
    std::string error;
    // The return value tells whether every value was accepted, not whether any was applied: a bad
    // KORVEL_SERVER next to a good secret gives false, yet the secret becomes "s3".
    bool ok = applyEnvironment(
        &s,
        [&](const char* name) -> const char* {
          // A null pointer means unset and keeps the default, while an empty string means set to
          // nothing, which is refused for the secret. The returned pointer stays valid because
          // `c.env` outlives the call.
          auto it = c.env.find(name);
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        &error);
    const std::string what = testing::PrintToString(c.env);
    EXPECT_EQ(ok, c.ok) << what;
    EXPECT_EQ(s.serverAddress, c.address) << what;
    EXPECT_EQ(s.serverPort, c.port) << what;
    EXPECT_EQ(s.platformSecret, c.secret) << what;
    EXPECT_EQ(s.turnWord, c.word) << what;
    // The error text must name the refused variable, so that the user can tell which one to
    // correct.
    if (!c.ok) {
      EXPECT_NE(error.find(c.refused), std::string::npos) << what << ": " << error;
    }
  }
}

}  // namespace
