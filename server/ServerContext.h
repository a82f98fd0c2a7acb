// What every session shares: the store, the tables, the platform secret, the starter kit
// and the directory of logged-in accounts. Used from the server's one thread only.
#pragma once

#include <string>

#include "CardTable.h"
#include "SessionDirectory.h"
#include "Store.h"
#include "WordFilter.h"

namespace server {

struct ServerContext {
  Store& store;
  const CardTable& cards;
  const WordFilter& filter;
  std::string platformSecret;
  StarterKit starter;
  SessionDirectory directory{};
};

}  // namespace server
