// What a store waits on before it reads what a battle's results change (a player's account,
// balances, ledger and battle records): results of that player that are queued for another
// connection to commit. A read after the results are owed never sees the account without them.
#pragma once

#include <cstdint>

namespace server {

class ResultBarrier {
 public:
  virtual ~ResultBarrier() = default;
  // Returns once no result of playerId is waiting to be committed; true when it had to wait.
  virtual bool awaitResults(std::int32_t playerId) = 0;
};

}  // namespace server
