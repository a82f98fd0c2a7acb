// Opens a store worker's connection to the server's store, whichever back end its location
// names, with the results barrier its reads wait at.
#pragma once

#include <memory>

#include "ResultBarrier.h"
#include "Store.h"
#include "StoreLocation.h"

namespace server {

struct StoreOptions {
  // The SQLite file or the PostgreSQL database (made and migrated when missing).
  StoreLocation location;
  // Reads of what battle results change wait here first (null: nothing to wait for). It
  // outlives the store.
  ResultBarrier* barrier = nullptr;
  // This connection copies a SQLite file's write-ahead log back (one connection per file does).
  bool checkpoints = false;
};

// Null, with a log line, when the store cannot be opened.
std::unique_ptr<Store> openStore(const StoreOptions& options);

}  // namespace server
