// The chests of the SQL store: counters and slots, and the changes the chest rules decide,
// each in one transaction with the balances it touches and their ledger rows.
#include "SqlStoreChests.h"

#include <limits>
#include <optional>

#include "Economy.h"
#include "SqlStatement.h"
#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

// The ceiling is 2147483647, but balances are computed in 64 bits, so a sum past it can be seen
// and refused instead of wrapping.
constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();
// Shared by writeChestState and addChestProgress, which both bind player, small, gold in this
// order. It sets the counters to the given values rather than adding to them, so the caller must
// have read them in the same transaction.
constexpr const char* kUpsertProgress =
    "INSERT INTO chest_progress (player_id, small, gold) VALUES (?, ?, ?) "
    "ON CONFLICT (player_id) DO UPDATE SET small = excluded.small, gold = excluded.gold";

// The counters and slots as stored; an absent counter row is both counters at zero.
std::optional<ChestState> readChestState(SqlConnection* db, std::int32_t playerId) {
  // Nothing is returned on a storage failure, so a caller can't mistake an unreadable state for an
  // empty one and write it back over the stored chests.
  ChestState state;
  SqlStatement progress, slots;
  if (!progress.prepare(db, "SELECT small, gold FROM chest_progress WHERE player_id = ?") ||
      !slots.prepare(db, "SELECT slot, kind, unlock_end FROM chest_slots WHERE player_id = ?")) {
    return std::nullopt;
  }
  {
    SqlStatement::Run row = progress.run();
    row.bind(1, playerId);
    // No row leaves the counters as they start. next() is also false on an error, which is why
    // failed() is asked afterwards.
    if (row.next()) {
      state.smallProgress = static_cast<std::int16_t>(row.integer(0));
      state.goldProgress = static_cast<std::int16_t>(row.integer(1));
    }
    if (row.failed()) return std::nullopt;
  }
  SqlStatement::Run run = slots.run();
  run.bind(1, playerId);
  while (run.next()) {
    const std::int64_t slot = run.integer(0);
    // Slots are numbered from 1 in the table and from 0 in the array, so slot 1 lands at index 0.
    // A number outside 1 to kChestSlotCount is skipped, as it would index past the array.
    if (slot < 1 || slot > kChestSlotCount) continue;
    state.slots[static_cast<size_t>(slot - 1)] =
        ChestSlotState{static_cast<std::int16_t>(run.integer(1)), run.integer(2)};
  }
  if (run.failed()) return std::nullopt;
  return state;
}

// Replaces the whole stored state: the counters are overwritten, all slot rows deleted, and the
// occupied slots inserted again. It opens no transaction, so the caller must hold one; otherwise a
// failure after the delete would lose the player's chests.
bool writeChestState(SqlConnection* db, std::int32_t playerId, const ChestState& state) {
  SqlStatement progress, clear, insert;
  if (!progress.prepare(db, kUpsertProgress) ||
      !clear.prepare(db, "DELETE FROM chest_slots WHERE player_id = ?") ||
      !insert.prepare(db,
                      "INSERT INTO chest_slots (player_id, slot, kind, unlock_end) "
                      "VALUES (?, ?, ?, ?)")) {
    return false;
  }
  if (!progress.run()
           .bind(1, playerId)
           .bind(2, state.smallProgress)
           .bind(3, state.goldProgress)
           .exec() ||
      !clear.run().bind(1, playerId).exec()) {
    return false;
  }
  for (int slot = 1; slot <= kChestSlotCount; ++slot) {
    const ChestSlotState& chest = state.slots[static_cast<size_t>(slot - 1)];
    // An empty slot has kind 0 and gets no row, so the delete above is what empties it in the
    // table.
    if (chest.kind == 0) continue;
    if (!insert.run()
             .bind(1, playerId)
             .bind(2, slot)
             .bind(3, chest.kind)
             .bind(4, chest.unlockEnd)
             .exec()) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Reads the counters, lets the economy rule change copies of them and stores the copies. The slots
// are read along with them but never written here.
bool addChestProgress(SqlConnection* db, std::int32_t playerId, int outcome) {
  std::optional<ChestState> state = readChestState(db, playerId);
  if (!state) return false;
  std::int16_t small = state->smallProgress, gold = state->goldProgress;
  economy::addChestProgress(outcome, small, gold);
  // Counters the rule left alone need no write, and that counts as success.
  if (small == state->smallProgress && gold == state->goldProgress) return true;
  SqlStatement write;
  return write.prepare(db, kUpsertProgress) &&
         write.run().bind(1, playerId).bind(2, small).bind(3, gold).exec();
}

std::optional<ChestState> SqlStore::chests(std::int32_t playerId) {
  // The wait comes before the read transaction opens, so that the snapshot includes the battle
  // results.
  awaitResults(playerId);
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  // An unknown player and a storage failure both come back as nothing; the caller can't tell them
  // apart.
  if (!accountExists(playerId)) return std::nullopt;
  std::optional<ChestState> state = readChestState(db_.get(), playerId);
  if (!state || !read.commit()) return std::nullopt;
  return state;
}

// The rule only decides; this method reads the state it decides on, checks the price, moves the
// balances and stores the new state. Every return before the commit leaves the stored chests and
// balances as they were.
ChestOutcome SqlStore::changeChests(std::int32_t playerId, const ChestRule& decide) {
  ChestOutcome outcome;
  // The player's battle results (which fill the counters) are in before this reads them.
  awaitResults(playerId);
  // The write lock comes first: a second request for the same chest waits here and then
  // decides on what the first one left.
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return outcome;
  AccountRecord account;
  account.playerId = playerId;
  {
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    if (!row.next()) {
      // Only a clean read without a row means an unknown player; a failed read keeps the outcome's
      // initial result.
      if (!row.failed()) outcome.result = ChestResult::kUnknownPlayer;
      return outcome;
    }
  }
  std::optional<ChestState> before = readChestState(db_.get(), playerId);
  if (!before || !readBalances(account)) return outcome;
  // Filled in before the rule runs, so a refusal or a lack of diamonds still reports the current
  // chests and balances.
  outcome.state = *before;
  outcome.balances = account.balances;

  ChestDecision decision = decide(*before);
  if (!decision.refusal.empty()) {
    outcome.result = ChestResult::kRefused;
    outcome.refusal = std::move(decision.refusal);
    return outcome;
  }
  const ChestChange& change = decision.change;
  // Checked ahead of any write, so that too few diamonds gets its own result; inside pay it would
  // be a plain failure.
  if (change.diamondCost > account.balances[static_cast<size_t>(Currency::kDiamond)]) {
    outcome.result = ChestResult::kInsufficient;
    return outcome;
  }

  // One balance changed by delta, with its ledger row.
  auto pay = [&](Currency currency, std::int64_t delta) {
    // A zero change writes no ledger row.
    if (delta == 0) return true;
    std::int64_t& balance = account.balances[static_cast<size_t>(currency)];
    const std::int64_t after = balance + delta;
    // With 2147483600 held, a gain of 100 would give 2147483700, above the ceiling, so the whole
    // change is dropped.
    if (after < 0 || after > kMaxBalance) return false;
    if (!setBalance_.run()
             .bind(1, after)
             .bind(2, playerId)
             .bind(3, static_cast<int>(currency))
             .exec() ||
        !changedOneRow() || !writeLedger(playerId, currency, delta, after, change.reason)) {
      return false;
    }
    // Kept in step with the table, so a later pay in the same currency starts from the new amount
    // and the outcome can report the balances without reading them again.
    balance = after;
    return true;
  };
  bool slateNew = false;
  if (change.slateId > 0) {
    if (!insertOwned_.run().bind(1, playerId).bind(2, change.slateId).exec()) return outcome;
    // Taken right after the insert, because pay runs statements of its own that change the row
    // count.
    slateNew = changedOneRow();
  }
  // The order matters through the short circuit: the first step that fails stops the rest, and the
  // commit is reached only when all succeeded. The mofen is paid only for a slate the player owned
  // already.
  if (!pay(Currency::kDiamond, -static_cast<std::int64_t>(change.diamondCost)) ||
      (change.slateId > 0 && !slateNew && !pay(Currency::kMofen, change.duplicateMofen)) ||
      !pay(Currency::kGold, change.gold) || !writeChestState(db_.get(), playerId, change.after) ||
      !write.commit()) {
    return outcome;
  }
  outcome.result = ChestResult::kDone;
  outcome.state = change.after;
  // change refers into decision, so its new state is copied out above before this move empties it.
  outcome.change = std::move(decision.change);
  outcome.slateNew = slateNew;
  outcome.balances = account.balances;
  return outcome;
}

}  // namespace server
