/*
 * Runs finishBattle on the records in order; flag i belongs to record i, even after failures.
 */
#include "BattleStore.h"

namespace server {

std::vector<bool> BattleStore::finishBattles(std::span<BattleRecord> records) {
  std::vector<bool> stored;
  stored.reserve(records.size());
  for (BattleRecord& record : records) stored.push_back(finishBattle(record));
  return stored;
}

}  // namespace server
