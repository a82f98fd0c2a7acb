// What the event thread shares between sessions: the tables, the store (run at once when there
// is no pool of store workers), the directory of logged-in accounts, the battles and the
// friends. Used from the server's one event thread only; store work gets the tables alone.
#pragma once

#include "FeatureTables.h"
#include "Friends.h"
#include "RoomDirectory.h"
#include "SessionDirectory.h"
#include "Store.h"

namespace server {

class StorePool;

struct ServerContext : FeatureTables {
  Store& store;
  SessionDirectory directory{};
  RoomDirectory battles{};
  Friends friends{};
  // Store work runs here, off the event thread; null runs it at once on the caller's thread
  // with `store`.
  StorePool* pool = nullptr;
};

}  // namespace server
