#include "StoreFactory.h"

#include "SqliteStore.h"

namespace server {

std::unique_ptr<Store> openStore(const StoreOptions& options) {
  std::unique_ptr<SqliteStore> store =
      SqliteStore::open(options.db, options.checkpoints ? SqliteStore::Checkpoints::kOwnThread
                                                        : SqliteStore::Checkpoints::kElsewhere);
  if (store) store->setResultBarrier(options.barrier);
  return store;
}

}  // namespace server
