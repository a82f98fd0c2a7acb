// The desktop host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"

namespace host {

// The exit status when --window was given and no window could open (no display answers).
constexpr int kNoWindowExit = 3;

struct HostOptions {
  // Window when a display is there and --headless was not given.
  bool window = false;
  bool windowForced = false;
  std::string resources;
  long frames = -1;
  std::string screenshot;
  float screenshotScale = 0.5f;
  // Loopback port of the automation channel; 0 = off.
  int automationPort = 0;
  // Frames back to back instead of in real time (headless only).
  bool fast = false;
  // Frames run only when the automation channel's "wait" asks (headless only).
  bool paused = false;
  // The folder automation screenshots are written into; empty: the working folder.
  std::string screenshotDir;
  // The engine demo screen instead of the game.
  bool demo = false;
  bool help = false;
  // --verbose: the engine's debug lines (eng::setDebugLogging) are written and kept too.
  bool verbose = false;
  // --account: the player the dev SDK logs in as (a valid account name); empty: asked for.
  std::string account;
  // --server: the game server's address for this run.
  std::optional<ServerAddress> server;
  // --pay-server: the game server's payment endpoint the dev payment platform notifies;
  // unset: the game server's host at the default payment port.
  std::optional<ServerAddress> payServer;
  // --pay: what the player does on the pay screen headless (a window asks).
  bool payAccepts = true;
  // --seed: the seed of the battle's rolls instead of the device clock.
  std::optional<long> seed;
};

// Parses argv (without the program name). `hasDisplay`: whether a window could open.
// Returns the options, or nothing with a message in `error`.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, bool hasDisplay,
                                            std::string* error);

std::string hostUsage();

}  // namespace host
