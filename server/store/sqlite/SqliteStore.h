// The store on one SQLite file, the embedded default of a server on one machine: WAL mode and
// full synchronous commits (an answered change survives the process being killed, and the
// machine losing power). The log is copied back into the file by a SqliteCheckpointer, never
// inside one of this store's commits. Several stores, in one process or several, may share
// a file.
#pragma once

#include <memory>
#include <string>

#include "SqlStore.h"
#include "SqliteCheckpointer.h"
#include "SqliteConnection.h"

namespace server {

class SqliteStore final : public SqlStore {
 public:
  enum class Checkpoints {
    kOwnThread,  // this store starts the file's SqliteCheckpointer
    kElsewhere,  // another store on the same file has one
  };
  using Patience = SqlitePatience;
  static constexpr std::chrono::milliseconds kAdminPatience{60'000};
  // Opens (creating if needed) and migrates the database; null with a log line on failure,
  // including a database newer than this server.
  static std::unique_ptr<SqliteStore> open(const std::string& path,
                                           Checkpoints checkpoints = Checkpoints::kOwnThread,
                                           Patience patience = {});
  ~SqliteStore() override;

  // Checkpoints the log has had so far (none for an in-memory database).
  std::uint64_t checkpoints() const { return checkpointer_ ? checkpointer_->checkpoints() : 0; }

 private:
  using SqlStore::SqlStore;

  // On its own thread and connection; stops before the store's connection closes.
  std::unique_ptr<SqliteCheckpointer> checkpointer_;
};

}  // namespace server
