// The store's side of a card draw or mofen chest: the payment, the slates and the mofen of
// the ones drawn again, in one write transaction.
#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {

Store::DrawReceipt SqlStore::payDraw(std::int32_t playerId, const DrawPayment& payment) {
  DrawReceipt receipt;
  if (payment.price < 0 || payment.slates.size() != payment.mofen.size()) return receipt;
  // The player's battle gold goes into his ledger before this draw's change does.
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return receipt;
  receipt.result = addToBalance(playerId, payment.currency, -payment.price, payment.reason);
  if (receipt.result != BalanceResult::kDone) return receipt;
  receipt.result = BalanceResult::kFailed;

  std::int64_t mofen = 0;
  for (size_t i = 0; i < payment.slates.size(); ++i) {
    // The collection's key ignores a slate the player owns already, so the insert itself
    // says whether it is new, also for one that came earlier in this draw.
    if (!insertOwned_.run().bind(1, playerId).bind(2, payment.slates[i]).exec()) return receipt;
    const bool isNew = changedOneRow();
    receipt.isNew.push_back(isNew);
    if (!isNew) mofen += payment.mofen[i];
  }
  if (mofen > 0) {
    const BalanceResult credit =
        addToBalance(playerId, Currency::kMofen, mofen, payment.mofenReason);
    if (credit != BalanceResult::kDone) {
      receipt.result = credit;
      return receipt;
    }
  }
  AccountRecord account;
  account.playerId = playerId;
  if (!readBalances(account) || !write.commit()) return receipt;
  receipt.balances = account.balances;
  receipt.result = BalanceResult::kDone;
  return receipt;
}

}  // namespace server
