// The gift bags of the SQL store: packs bought with diamonds, the monthly card activated by a
// credited recharge order, and its daily diamonds, each change in one transaction with the
// balances it touches and their ledger rows.

#include <ctime>

#include "SqlStatement.h"
#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

// Used only for the time noted on a claim. Whether a card is still running is judged by the now
// that the caller passes in.
std::int64_t wallNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The card's end as stored; 0 without a row, nothing on a failure.
std::optional<std::int64_t> cardEnd(SqlConnection* db, std::int32_t playerId) {
  // The 0 for a player without a card reads as long expired in the comparisons with now, so
  // callers need no separate case for it.
  SqlStatement select;
  if (!select.prepare(db, "SELECT ends_at FROM monthly_cards WHERE player_id = ?")) {
    return std::nullopt;
  }
  SqlStatement::Run row = select.run();
  row.bind(1, playerId);
  if (row.next()) return row.integer(0);
  // Must come before the 0 below, or a failed read would pass for having no card.
  if (row.failed()) return std::nullopt;
  return 0;
}

// Whether the player claimed the card's diamonds on that day.
std::optional<bool> claimedOn(SqlConnection* db, std::int32_t playerId, std::int32_t day) {
  // The day is a number chosen by the caller; it must be counted the same way when claiming and
  // when asking, or a claim would not be found again.
  SqlStatement select;
  if (!select.prepare(db, "SELECT 1 FROM monthly_card_claims WHERE player_id = ? AND day = ?")) {
    return std::nullopt;
  }
  SqlStatement::Run row = select.run();
  row.bind(1, playerId).bind(2, day);
  if (row.next()) return true;
  if (row.failed()) return std::nullopt;
  return false;
}

// Packs never bought get no entry in the map. On a failure the map may be partly filled, so it
// must not be used then.
bool readBought(SqlConnection* db, std::int32_t playerId, std::map<int, std::int32_t>& bought) {
  SqlStatement select;
  if (!select.prepare(db, "SELECT pack_id, bought FROM gift_purchases WHERE player_id = ?")) {
    return false;
  }
  SqlStatement::Run run = select.run();
  run.bind(1, playerId);
  while (run.next()) {
    bought[static_cast<int>(run.integer(0))] = static_cast<std::int32_t>(run.integer(1));
  }
  return !run.failed();
}

// Collects the different amounts, not the orders: two credited orders of the same yuan give one
// entry.
bool readCreditedYuan(SqlConnection* db, std::int32_t playerId, std::set<std::int32_t>& yuan) {
  SqlStatement select;
  if (!select.prepare(db,
                      "SELECT DISTINCT yuan FROM recharge_orders WHERE player_id = ? AND "
                      "state = 2")) {
    return false;
  }
  SqlStatement::Run run = select.run();
  run.bind(1, playerId);
  while (run.next()) yuan.insert(static_cast<std::int32_t>(run.integer(0)));
  return !run.failed();
}

}  // namespace

// The card, the claim, the purchases and the recharges are read in one transaction, so they all
// describe the same moment. An unknown player and a storage failure both give nothing.
std::optional<GiftBagState> SqlStore::giftBags(std::int32_t playerId, std::int32_t day) {
  awaitResults(playerId);
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  if (!accountExists(playerId)) return std::nullopt;
  SqlConnection* db = db_.get();
  GiftBagState state;
  const std::optional<std::int64_t> end = cardEnd(db, playerId);
  const std::optional<bool> claimed = claimedOn(db, playerId, day);
  if (!end || !claimed || !readBought(db, playerId, state.bought) ||
      !readCreditedYuan(db, playerId, state.creditedYuan) || !read.commit()) {
    return std::nullopt;
  }
  // Stays 0 for a player who never had a card.
  state.cardEndsAt = *end;
  state.cardClaimedToday = *claimed;
  return state;
}

// Checks the limit, takes the diamonds, gives the grants and slates, pays mofen for slates already
// owned and counts the purchase, all in one write transaction. An early return anywhere skips the
// commit, so a player can't pay without getting the whole pack.
GiftPackReceipt SqlStore::buyGiftPack(std::int32_t playerId, const GiftPackPurchase& purchase) {
  GiftPackReceipt receipt;
  // slates and mofen are parallel lists, the second holding what a duplicate of the first is
  // worth, so they must be equally long. A negative price would turn the payment into a credit.
  if (purchase.price < 0 || purchase.slates.size() != purchase.mofen.size()) return receipt;
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return receipt;
  SqlConnection* db = db_.get();
  std::map<int, std::int32_t> bought;
  // Read under the write lock, so two purchases at once can't both take the last one allowed.
  if (!readBought(db, playerId, bought)) return receipt;
  std::int64_t counted = 0;
  // Several packs can share one limit. With packs 3 and 4 bought once each and a limit of 2,
  // neither can be bought again. A pack without an entry is created by the lookup and counts as 0.
  for (int pack : purchase.limitPacks) counted += bought[pack];
  if (counted >= purchase.limit) {
    receipt.result = GiftPackResult::kSoldOut;
    return receipt;
  }
  // Translates a balance result into the receipt's own and returns the receipt, so each failing
  // step can leave in one line. kDone is listed only to complete the switch; the callers pass in
  // failures.
  auto failedWith = [&](BalanceResult result) {
    switch (result) {
      case BalanceResult::kInsufficient:
        receipt.result = GiftPackResult::kInsufficient;
        break;
      case BalanceResult::kOverflow:
        receipt.result = GiftPackResult::kOverflow;
        break;
      case BalanceResult::kUnknownPlayer:
        receipt.result = GiftPackResult::kUnknownPlayer;
        break;
      case BalanceResult::kDone:
      case BalanceResult::kFailed:
        receipt.result = GiftPackResult::kFailed;
        break;
    }
    return receipt;
  };
  // The payment comes before the grants, so diamonds contained in the pack can't help to pay for
  // it.
  BalanceResult paid = addToBalance(playerId, Currency::kDiamond, -purchase.price, purchase.reason);
  if (paid != BalanceResult::kDone) return failedWith(paid);
  for (const auto& [currency, amount] : purchase.grants) {
    // An empty grant is skipped rather than sent through addToBalance.
    if (amount == 0) continue;
    const BalanceResult credit = addToBalance(playerId, currency, amount, purchase.reason);
    if (credit != BalanceResult::kDone) return failedWith(credit);
  }
  std::int64_t mofen = 0;
  for (size_t i = 0; i < purchase.slates.size(); ++i) {
    // The collection's key ignores a slate owned already: the insert says whether it is new.
    if (!insertOwned_.run().bind(1, playerId).bind(2, purchase.slates[i]).exec()) {
      return failedWith(BalanceResult::kFailed);
    }
    // A slate listed twice in the same pack is new the first time and a duplicate the second. The
    // amounts are summed, so duplicates worth 20 and 30 become a single credit of 50.
    if (!changedOneRow()) mofen += purchase.mofen[i];
  }
  if (mofen > 0) {
    const BalanceResult credit =
        addToBalance(playerId, Currency::kMofen, mofen, purchase.mofenReason);
    if (credit != BalanceResult::kDone) return failedWith(credit);
  }
  SqlStatement count;
  // The first purchase stores 1 and each later one adds 1. It is counted under the pack's own id,
  // even where the limit is shared with others.
  if (!count.prepare(
          db,
          "INSERT INTO gift_purchases (player_id, pack_id, bought) VALUES (?, ?, 1) "
          "ON CONFLICT (player_id, pack_id) DO UPDATE SET bought = gift_purchases.bought + 1") ||
      !count.run().bind(1, playerId).bind(2, purchase.packId).exec()) {
    return failedWith(BalanceResult::kFailed);
  }
  AccountRecord account;
  account.playerId = playerId;
  // The balances are read back after all changes but before the commit, so they are exactly what
  // this purchase left. The receipt gets them only once the commit has succeeded.
  if (!readBalances(account) || !write.commit()) return failedWith(BalanceResult::kFailed);
  receipt.balances = account.balances;
  receipt.result = GiftPackResult::kBought;
  return receipt;
}

// Spends the player's latest credited order on a card that runs until endsAt, which the caller has
// worked out. No balance moves here, so it does not wait for battle results.
CardResult SqlStore::activateMonthlyCard(std::int32_t playerId, std::int32_t yuan, std::int64_t now,
                                         std::int64_t endsAt) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return CardResult::kFailed;
  SqlConnection* db = db_.get();
  const std::optional<std::int64_t> end = cardEnd(db, playerId);
  if (!end) return CardResult::kFailed;
  // A running card can't be extended. One that ends exactly at now counts as over and may be
  // replaced.
  if (*end > now) return CardResult::kAlreadyHeld;
  std::string orderId;
  {
    SqlStatement last;
    // Only the most recently credited order is looked at; an older unused one of the right amount
    // does not help.
    if (!last.prepare(db,
                      "SELECT order_id, yuan, card_activated FROM recharge_orders WHERE "
                      "player_id = ? AND state = 2 ORDER BY credit_seq DESC LIMIT 1")) {
      return CardResult::kFailed;
    }
    SqlStatement::Run row = last.run();
    row.bind(1, playerId);
    if (!row.next()) return row.failed() ? CardResult::kFailed : CardResult::kNoOrder;
    // A different amount and an order already spent on a card are both reported as no order.
    if (row.integer(1) != yuan || row.integer(2) != 0) return CardResult::kNoOrder;
    orderId = row.text(0);
  }
  SqlStatement mark, card;
  // The condition on card_activated and the changed row together make sure that an order activates
  // one card at most. The card is written only after the order has been marked, and both are
  // committed together.
  if (!mark.prepare(db,
                    "UPDATE recharge_orders SET card_activated = 1 WHERE order_id = ? AND "
                    "card_activated = 0") ||
      !mark.run().bind(1, orderId).exec() || !changedOneRow() ||
      !card.prepare(db,
                    "INSERT INTO monthly_cards (player_id, ends_at, order_id) VALUES (?, ?, ?) "
                    "ON CONFLICT (player_id) DO UPDATE SET ends_at = excluded.ends_at, "
                    "order_id = excluded.order_id") ||
      !card.run().bind(1, playerId).bind(2, endsAt).bind(3, orderId).exec()) {
    return CardResult::kFailed;
  }
  return write.commit() ? CardResult::kActivated : CardResult::kFailed;
}

// Pays the card's diamonds once per day. The claim and the credit share a transaction, so neither
// is stored without the other.
ClaimResult SqlStore::claimMonthlyDiamonds(std::int32_t playerId, std::int32_t day,
                                           std::int64_t now, std::int64_t diamonds,
                                           std::string_view reason) {
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return ClaimResult::kFailed;
  SqlConnection* db = db_.get();
  const std::optional<std::int64_t> end = cardEnd(db, playerId);
  const std::optional<bool> claimed = claimedOn(db, playerId, day);
  if (!end || !claimed) return ClaimResult::kFailed;
  // The counterpart of the test in activateMonthlyCard: with an end of 1000, a now of 999 still
  // pays, while at 1000 the claim is refused and a new card can be activated.
  if (*end <= now) return ClaimResult::kNotComplete;
  if (*claimed) return ClaimResult::kAlreadyClaimed;
  SqlStatement insert;
  // Recorded before the payment. If the credit below fails, the method returns without committing,
  // so the day is not used up.
  if (!insert.prepare(db,
                      "INSERT INTO monthly_card_claims (player_id, day, at) VALUES (?, ?, ?)") ||
      !insert.run().bind(1, playerId).bind(2, day).bind(3, wallNow()).exec()) {
    return ClaimResult::kFailed;
  }
  // Overflow and an unknown player keep their own results. Insufficient is treated as a plain
  // failure, as it is an answer to a payment and this is a credit.
  switch (addToBalance(playerId, Currency::kDiamond, diamonds, reason)) {
    case BalanceResult::kDone:
      break;
    case BalanceResult::kOverflow:
      return ClaimResult::kOverflow;
    case BalanceResult::kUnknownPlayer:
      return ClaimResult::kUnknownPlayer;
    case BalanceResult::kInsufficient:
    case BalanceResult::kFailed:
      return ClaimResult::kFailed;
  }
  // The claim counts as paid only once the commit has gone through.
  return write.commit() ? ClaimResult::kPaid : ClaimResult::kFailed;
}

}  // namespace server
