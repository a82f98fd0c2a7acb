/*
 * Checks how host::parseHostOptions turns arguments, a display flag and an error string into
 * options, with a result that holds a value only when the arguments are accepted. The first test
 * combines window flags with a present or absent display. The second reads one long valid command
 * line, then the defaults, then command lines that must be refused.
 */
#include "HostOptions.h"

#include <gtest/gtest.h>

namespace {

// When ok is false the window value is not compared. The "--fast" rows show how the two interact:
// with no display it runs windowless and is accepted, with a display it is refused, and adding
// "--headless" makes it acceptable again.
struct Case {
  std::vector<std::string> args;
  bool display;
  bool ok;
  bool window;
};

TEST(HostOptions, WindowFollowsTheDisplayUnlessForced) {
  const Case cases[] = {
      {{}, true, true, true},
      {{}, false, true, false},
      {{"--headless"}, true, true, false},
      {{"--window"}, false, true, true},
      {{"--window", "--headless"}, true, false, false},
      {{"--fast"}, false, true, false},
      {{"--fast"}, true, false, false},
      {{"--fast", "--headless"}, true, true, false},
      {{"--paused", "--automation", "4000"}, false, true, false},
      {{"--paused", "--automation", "4000"}, true, false, false},
      {{"--paused", "--automation", "4000", "--headless"}, true, true, false},
      // Without the channel nothing would ever run a frame.
      {{"--paused"}, false, false, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = host::parseHostOptions(c.args, c.display, &error);
    ASSERT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args) << " " << error;
    if (o) {
      EXPECT_EQ(o->window, c.window) << testing::PrintToString(c.args);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(HostOptions, ValuesAreReadAndChecked) {
  std::string error;
  auto o = host::parseHostOptions(
      {"--frames",  "120",          "--screenshot", "s.png",         "--scale",
       "0.25",      "--automation", "40123",        "--resources",   "/r",
       "--account", "alice_1",      "--server",     "10.1.2.3:4000", "--screenshot-dir",
       "shots",     "--paused",     "--verbose",    "--seed",        "42"},
      false, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->screenshot, "s.png");
  EXPECT_FLOAT_EQ(o->screenshotScale, 0.25f);
  EXPECT_EQ(o->automationPort, 40123);
  EXPECT_EQ(o->resources, "/r");
  EXPECT_EQ(o->account, "alice_1");
  ASSERT_TRUE(o->server);
  EXPECT_EQ(o->server->host, "10.1.2.3");
  EXPECT_EQ(o->server->port, 4000);
  EXPECT_EQ(o->screenshotDir, "shots");
  EXPECT_TRUE(o->paused);
  EXPECT_TRUE(o->verbose);
  EXPECT_EQ(o->seed, 42);

  // With no arguments the account is an empty string, so refusing an explicit empty "--account"
  // below keeps that value meaning that none was given.
  auto plain = host::parseHostOptions({}, false, &error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->account, "");
  EXPECT_FALSE(plain->server);
  EXPECT_FALSE(plain->verbose);
  EXPECT_FALSE(plain->seed);

  // Many rows sit just past a limit: 0 frames, port 65536, an account of 33 letters. Others end at
  // the flag with its value absent, or carry trailing text such as "12x".
  const std::vector<std::vector<std::string>> refused = {
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "12x"},
      {"--scale", "-1"},
      {"--scale", "nan"},
      {"--automation", "70000"},
      {"--automation", "0"},
      {"--screenshot"},
      {"--screenshot-dir"},
      {"--screenshot-dir", ""},
      {"--bogus"},
      {"--resources", ""},
      {"--account"},
      {"--account", ""},
      {"--account", "a b"},
      {"--account", "x.y"},
      {"--account", std::string(33, 'a')},
      {"--server"},
      {"--seed"},
      {"--seed", "-1"},
      {"--seed", "7s"},
      {"--server", "10.1.2.3"},
      {"--server", "localhost:32001"},
      {"--server", "10.1.2.3:0"},
      {"--server", "10.1.2.3:65536"},
      {"--server", "300.1.2.3:80"},
      // Secrets stay off the command line.
      {"--platform-secret", "s3cret"},
  };
  for (const auto& args : refused) {
    // No display is passed, and an empty list is accepted that way above, so each refusal comes
    // from the row's own arguments.
    EXPECT_FALSE(host::parseHostOptions(args, false, &error)) << testing::PrintToString(args);
  }
}

}  // namespace
