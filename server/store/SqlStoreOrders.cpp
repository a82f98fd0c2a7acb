// The recharge orders of the SQL store.

#include <ctime>

#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

constexpr std::int64_t kMaxBalance = 2147483647;
constexpr const char* kOrderColumns =
    "SELECT order_id, player_id, yuan, account_id, callback_info, state, platform_order, "
    "diamonds, created_at FROM recharge_orders WHERE order_id = ?";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The column numbers follow the order in `kOrderColumns`, so the two have to change together.
RechargeOrder readOrder(SqlStatement::Run& row) {
  RechargeOrder order;
  order.orderId = row.text(0);
  order.playerId = static_cast<std::int32_t>(row.integer(1));
  order.yuan = static_cast<std::int32_t>(row.integer(2));
  order.accountId = row.text(3);
  order.callbackInfo = row.text(4);
  order.state = static_cast<OrderState>(row.integer(5));
  // `insertOrder_` does not set this column, so it can be NULL until markOrderPaid() fills it;
  // NULL becomes an empty string.
  order.platformOrderId = row.isNull(6) ? std::string() : row.text(6);
  order.diamonds = row.integer(7);
  order.createdAt = row.integer(8);
  return order;
}

}  // namespace

// An order moves from state 0 to 1 to 2, and each UPDATE names the state it expects. Repeating a
// step therefore changes no row, which the callers notice through changedOneRow(). `credit_seq`
// numbers the orders as they are credited, each one above the highest so far.
bool SqlStore::prepareOrders() {
  SqlConnection* db = db_.get();
  return insertOrder_.prepare(db,
                              "INSERT INTO recharge_orders (order_id, player_id, yuan, account_id, "
                              "callback_info, created_at) VALUES (?, ?, ?, ?, ?, ?)") &&
         orderById_.prepare(db, kOrderColumns) &&
         markOrderPaid_.prepare(db,
                                "UPDATE recharge_orders SET state = 1, platform_order = ?, "
                                "paid_at = ? WHERE order_id = ? AND state = 0") &&
         markOrderCredited_.prepare(db,
                                    "UPDATE recharge_orders SET state = 2, diamonds = ?, "
                                    "credited_at = ?, credit_seq = (SELECT COALESCE(MAX("
                                    "credit_seq), 0) + 1 FROM recharge_orders) "
                                    "WHERE order_id = ? AND state = 1") &&
         creditedOfTier_.prepare(db,
                                 "SELECT 1 FROM recharge_orders WHERE player_id = ? AND yuan = ? "
                                 "AND state = 2 LIMIT 1");
}

// Sets the creation time and state in the caller's order as well, and does so even if the insert
// then fails.
bool SqlStore::openOrder(RechargeOrder& order) {
  order.createdAt = now();
  order.state = OrderState::kOpen;
  return insertOrder_.run()
      .bind(1, order.orderId)
      .bind(2, order.playerId)
      .bind(3, order.yuan)
      .bind(4, order.accountId)
      .bind(5, order.callbackInfo)
      .bind(6, order.createdAt)
      .exec();
}

// An unknown order and a failed query both give nullopt.
std::optional<RechargeOrder> SqlStore::findOrder(std::string_view orderId) {
  SqlStatement::Run row = orderById_.run();
  row.bind(1, orderId);
  if (!row.next()) return std::nullopt;
  return readOrder(row);
}

OrderPaidResult SqlStore::markOrderPaid(std::string_view orderId, std::int32_t yuan,
                                        std::string_view accountId,
                                        std::string_view platformOrderId) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return OrderPaidResult::kFailed;
  RechargeOrder order;
  {
    SqlStatement::Run row = orderById_.run();
    row.bind(1, orderId);
    if (!row.next()) {
      return row.failed() ? OrderPaidResult::kFailed : OrderPaidResult::kUnknownOrder;
    }
    order = readOrder(row);
  }
  // Compared before the state, so a repeated notification with another amount or account is a
  // mismatch too, even if its platform order id fits.
  if (order.yuan != yuan || order.accountId != accountId) return OrderPaidResult::kMismatch;
  if (order.state != OrderState::kOpen) {
    // The platform repeats notifications until it is answered; a second one for the same
    // payment changes nothing. Another payment for the same order is not ours to take.
    return order.platformOrderId == platformOrderId ? OrderPaidResult::kAlreadyPaid
                                                    : OrderPaidResult::kMismatch;
  }
  if (!markOrderPaid_.run().bind(1, platformOrderId).bind(2, now()).bind(3, orderId).exec() ||
      !changedOneRow()) {
    return OrderPaidResult::kFailed;
  }
  return write.commit() ? OrderPaidResult::kPaid : OrderPaidResult::kFailed;
}

// Credits an order only if it is in kPaid; for another state it just reports the state and
// balance. A second call for the same order finds it credited and adds nothing. nullopt covers
// failures, an unknown order and an order of another player.
std::optional<OrderCredit> SqlStore::creditOrder(
    std::int32_t playerId, std::string_view orderId,
    const std::function<std::int64_t(std::int32_t yuan, bool firstOfTier)>& diamondsFor) {
  // The player's battle results reach his balances before this credit reads them.
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return std::nullopt;
  RechargeOrder order;
  {
    SqlStatement::Run row = orderById_.run();
    row.bind(1, orderId);
    if (!row.next()) return std::nullopt;
    order = readOrder(row);
  }
  if (order.playerId != playerId) return std::nullopt;
  OrderCredit credit;
  credit.state = order.state;
  {
    // Read whatever the state, because the balance is part of the answer even when nothing is
    // credited.
    SqlStatement::Run row = balanceOf_.run();
    row.bind(1, playerId).bind(2, static_cast<int>(Currency::kDiamond));
    if (!row.next()) return std::nullopt;
    credit.balance = row.integer(0);
  }
  if (order.state == OrderState::kPaid) {
    // The query looks for credited orders of this player with the same yuan amount. The current
    // order is still only paid, so it does not count itself. After one credited order of 30 yuan,
    // another of 30 is not the first, while one of 60 is.
    bool firstOfTier = true;
    {
      SqlStatement::Run row = creditedOfTier_.run();
      row.bind(1, playerId).bind(2, order.yuan);
      firstOfTier = !row.next();
      // A failed query also makes next() false, which would look like a first purchase without
      // this test.
      if (row.failed()) return std::nullopt;
    }
    // The callback runs while the write transaction is open, so other writers wait for as long as
    // it takes.
    const std::int64_t diamonds = diamondsFor(order.yuan, firstOfTier);
    const std::int64_t after = credit.balance + diamonds;
    // Zero diamonds are accepted, a negative number is not. A balance of 2147483600 can take 47
    // more; with 48 the call ends and the order stays paid but not credited.
    if (diamonds < 0 || after > kMaxBalance) return std::nullopt;
    // Balance, ledger and order state change in one transaction. The order of the chain matters:
    // each changedOneRow() has to follow directly on the UPDATE it checks.
    if (!setBalance_.run()
             .bind(1, after)
             .bind(2, playerId)
             .bind(3, static_cast<int>(Currency::kDiamond))
             .exec() ||
        !changedOneRow() ||
        !writeLedger(playerId, Currency::kDiamond, diamonds, after, "recharge " + order.orderId) ||
        !markOrderCredited_.run().bind(1, diamonds).bind(2, now()).bind(3, orderId).exec() ||
        !changedOneRow()) {
      return std::nullopt;
    }
    credit.creditedNow = true;
    credit.state = OrderState::kCredited;
    credit.diamonds = diamonds;
    credit.balance = after;
  }
  // Reached for uncredited orders too. The result is handed out only after the commit, so a
  // reported credit has been stored.
  if (!write.commit()) return std::nullopt;
  return credit;
}

}  // namespace server
