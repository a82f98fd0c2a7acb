// Opens a connection to the server's store, whichever back end the options name: one per
// store worker, one for the result writer, one for the payment endpoint, one per admin command.
#pragma once

#include <memory>
#include <string>

#include "ResultBarrier.h"
#include "Store.h"

namespace server {

struct StoreOptions {
  // The SQLite database file (made and migrated when missing).
  std::string db = "korvel.db";
  // Reads of what battle results change wait here first (null: nothing to wait for). It
  // outlives the store.
  ResultBarrier* barrier = nullptr;
  // This connection copies the file's write-ahead log back (one connection per file does).
  bool checkpoints = false;
};

// Null, with a log line, when the store cannot be opened.
std::unique_ptr<Store> openStore(const StoreOptions& options);

}  // namespace server
