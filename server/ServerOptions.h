// The command line and environment of korvel-server.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BattleTimings.h"
#include "ServerLimits.h"
#include "StoreLocation.h"
#include "cluster/RedisAddress.h"

namespace server {

struct ServerOptions {
  std::string bind;
  std::uint16_t port = 0;
  StoreLocation store;
  // Threads that run the store work, each with a connection of its own.
  int storeWorkers = 4;
  std::string platformSecret;
  std::string turnWord;
  // Folder holding blocks.csv, filter.txt, honor.csv, reward.csv and day.csv.
  std::string dataDir;
  ServerLimits limits;
  BattleTimings battle;
  // The payment endpoint the payment platform notifies (HTTP); port 0 picks a free one.
  std::string payBind;
  std::uint16_t payPort = 0;
  // The key orders and the platform's notifications are signed with (KORVEL_PAYMENT_KEY).
  std::string paymentKey;
  // The payment key is the development one: the endpoint then listens on loopback only.
  bool developmentPaymentKey = false;
  // Chest unlocks take their economy time times this, 0 < scale <= 1 (tests shorten them).
  double chestSecondsScale = 1;
  // The cluster's Redis (--cluster redis://HOST:PORT); none runs this instance alone.
  std::optional<cluster::RedisAddress> cluster;
  // Debug lines too (every message not served).
  bool verbose = false;
  bool help = false;
  // The platform secret is the development one written in the source, so anyone can sign a
  // login for any account: the server then listens on loopback only.
  bool developmentSecret = false;
};

// Looks an environment variable up; null when unset.
using EnvLookup = std::function<const char*(const char*)>;

// Parses the arguments after the program name. The command line wins over the environment
// (KORVEL_PLATFORM_SECRET, KORVEL_TURN_WORD, KORVEL_PAYMENT_KEY), which wins over the shared
// defaults. On a bad argument (or the development secret with an address that is not loopback)
// returns nothing and puts the reason into error.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                const EnvLookup& env, std::string& error);

// The usage text of --help: every option with its default.
std::string serverUsage();

}  // namespace server
