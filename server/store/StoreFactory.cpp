/*
 * Opens the store at the configured location and, if that succeeds, attaches the results barrier.
 */
#include "StoreFactory.h"

#include "SqlStore.h"

namespace server {

std::unique_ptr<Store> openStore(const StoreOptions& options) {
  std::unique_ptr<SqlStore> store = openStore(options.location, options.checkpoints);
  if (store) store->setResultBarrier(options.barrier);
  return store;
}

}  // namespace server
