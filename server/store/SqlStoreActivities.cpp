// The activities and gift codes of the SQL store. Their statements are prepared on use: sign-ins
// come once a login, claims and codes more rarely still.

#include <ctime>
#include <limits>

#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

// Records sign-ins, pays activity rewards once per player, and stores and redeems gift codes. An
// activity claim reads the player's standing, lets the caller's rule judge it, and pays straight
// into the balances. A gift code instead sends its rewards as attachments of a mail and changes no
// balance here. Both do their checks and writes in one write transaction and report success only
// after its commit, so an early return leaves nothing stored.
constexpr std::int64_t kMaxAmount = std::numeric_limits<std::int32_t>::max();

// A day already stored is skipped without an error, so several logins on one day count as one
// sign-in day.
constexpr const char* kInsertSignIn =
    "INSERT INTO sign_ins (player_id, day) VALUES (?, ?) ON CONFLICT DO NOTHING";
// The wins are the lifetime counter (day 0) of TaskCounter::kWins; the recharges the orders
// credited (state 2).
constexpr const char* kStanding =
    "SELECT exp, (SELECT COUNT(*) FROM sign_ins s WHERE s.player_id = a.player_id), "
    "(SELECT COALESCE(SUM(yuan), 0) FROM recharge_orders o "
    "WHERE o.player_id = a.player_id AND o.state = 2), "
    "(SELECT COUNT(*) FROM recharge_orders o WHERE o.player_id = a.player_id AND o.state = 2), "
    "(SELECT COALESCE(MAX(value), 0) FROM task_counters t "
    "WHERE t.player_id = a.player_id AND t.day = 0 AND t.counter = ?) "
    "FROM accounts a WHERE player_id = ?";
constexpr const char* kClaimsOf = "SELECT kind, item FROM activity_claims WHERE player_id = ?";
// A repeated claim inserts no row instead of failing, and claimActivity detects that by the number
// of changed rows.
constexpr const char* kInsertClaim =
    "INSERT INTO activity_claims (player_id, kind, item, at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT DO NOTHING";
constexpr const char* kInsertCode =
    "INSERT INTO gift_codes (code, max_uses, expires_at, created_at) "
    "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING";
constexpr const char* kInsertCodeReward =
    "INSERT INTO gift_code_rewards (code, position, currency, amount) VALUES (?, ?, ?, ?)";
constexpr const char* kCodeOf = "SELECT max_uses, uses, expires_at FROM gift_codes WHERE code = ?";
constexpr const char* kCodeRewards =
    "SELECT currency, amount FROM gift_code_rewards WHERE code = ? ORDER BY position";
constexpr const char* kCodeUsedBy = "SELECT 1 FROM gift_code_uses WHERE code = ? AND player_id = ?";
// The limit is part of the update itself: with max_uses 100 and uses 100 no row matches, and the
// caller sees that nothing changed.
constexpr const char* kCountUse =
    "UPDATE gift_codes SET uses = uses + 1 WHERE code = ? AND uses < max_uses";
constexpr const char* kInsertUse =
    "INSERT INTO gift_code_uses (code, player_id, mail_id, at) VALUES (?, ?, ?, ?)";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Each reward must name a currency from 0 to kCurrencyCount - 1 and an amount from 1 to
// kMaxAmount. An empty list passes, so a claim can consist of a slate alone.
bool validRewards(const std::vector<Attachment>& rewards) {
  for (const Attachment& a : rewards) {
    const int currency = static_cast<int>(a.currency);
    if (currency < 0 || currency >= kCurrencyCount || a.amount <= 0 || a.amount > kMaxAmount) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A single insert, so it opens no transaction of its own. True means that the day is stored,
// whether by this call or an earlier one.
bool SqlStore::recordSignIn(std::int32_t playerId, std::int32_t day) {
  if (day <= 0) return false;
  SqlStatement insert;
  return prepareOn(insert, kInsertSignIn) && insert.run().bind(1, playerId).bind(2, day).exec();
}

// Gathers what activity rules are judged by, and the claims already made. An unknown player and a
// failed read both give nullopt; claimActivity tells them apart afterwards.
std::optional<ActivityStanding> SqlStore::readActivityStanding(std::int32_t playerId) {
  SqlStatement standing, claims;
  if (!prepareOn(standing, kStanding) || !prepareOn(claims, kClaimsOf)) return std::nullopt;
  ActivityStanding result;
  {
    SqlStatement::Run row = standing.run();
    // The counter is bound first because its placeholder stands in a subquery, ahead of the player
    // id in the outer WHERE.
    row.bind(1, static_cast<int>(TaskCounter::kWins)).bind(2, playerId);
    if (!row.next()) return std::nullopt;
    result.exp = static_cast<std::int32_t>(row.integer(0));
    result.signInDays = static_cast<std::int32_t>(row.integer(1));
    result.rechargeYuan = row.integer(2);
    result.recharged = row.integer(3) > 0;
    result.victories = row.integer(4);
  }
  SqlStatement::Run run = claims.run();
  run.bind(1, playerId);
  while (run.next()) {
    // Claims are kept as (kind, item) pairs, so the same item number under two kinds is two
    // separate claims.
    result.claimed.emplace(static_cast<int>(run.integer(0)), static_cast<int>(run.integer(1)));
  }
  if (run.failed()) return std::nullopt;
  return result;
}

std::optional<ActivityStanding> SqlStore::activityStanding(std::int32_t playerId) {
  // The victories come with the player's battle results, which may still be queued.
  awaitResults(playerId);
  // The standing and the claims come from two queries; the read transaction makes them describe
  // the same moment.
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  std::optional<ActivityStanding> standing = readActivityStanding(playerId);
  if (!standing || !read.commit()) return std::nullopt;
  return standing;
}

// Pays an activity reward once: the rewards of the claim, plus a slate or its compensation. Where
// no result is set before a return, the receipt keeps its default one.
ActivityReceipt SqlStore::claimActivity(std::int32_t playerId, const ActivityClaim& claim,
                                        const ActivityReached& reached) {
  ActivityReceipt receipt;
  if (!validRewards(claim.rewards) || claim.reason.empty() || claim.duplicateMofen < 0) {
    return receipt;
  }
  // Has to come before the write transaction. The queued results may be written by another store,
  // which would be kept out by the lock held here.
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return receipt;
  std::optional<ActivityStanding> standing = readActivityStanding(playerId);
  if (!standing) {
    // Looks the account up again only to find out why the standing was missing: no row and no
    // failure means that the player does not exist.
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    if (!row.next() && !row.failed()) receipt.result = ActivityClaimResult::kUnknownPlayer;
    return receipt;
  }
  if (standing->claimed.count({claim.kind, claim.item}) > 0) {
    receipt.result = ActivityClaimResult::kAlreadyClaimed;
    return receipt;
  }
  // The caller's rule runs while the write lock is held, on the standing just read, so nothing can
  // change between the decision and the payment. It should be quick and not call back into this
  // store.
  if (!reached(*standing)) {
    receipt.result = ActivityClaimResult::kNotReached;
    return receipt;
  }
  SqlStatement insert;
  if (!prepareOn(insert, kInsertClaim) || !insert.run()
                                               .bind(1, playerId)
                                               .bind(2, claim.kind)
                                               .bind(3, claim.item)
                                               .bind(4, now())
                                               .exec()) {
    return receipt;
  }
  // Another server on the file paid it between the read and here: nothing was inserted.
  if (!changedOneRow()) {
    receipt.result = ActivityClaimResult::kAlreadyClaimed;
    return receipt;
  }
  // A copy, because compensation for a slate may be added to it.
  std::vector<Attachment> pay = claim.rewards;
  if (claim.slateId > 0) {
    if (!insertOwned_.run().bind(1, playerId).bind(2, claim.slateId).exec()) return receipt;
    // Must be read right after the insert, since it refers to the last statement run. No changed
    // row means that the player already owned the slate.
    receipt.slateNew = changedOneRow();
    if (!receipt.slateNew && claim.duplicateMofen > 0) {
      // For example, two rewards and a slate already owned with duplicateMofen 50 make three
      // payments, the last one 50 of kMofen.
      pay.push_back({Currency::kMofen, claim.duplicateMofen});
    }
  }
  for (const Attachment& a : pay) {
    switch (addToBalance(playerId, a.currency, a.amount, claim.reason)) {
      case BalanceResult::kDone:
        break;
      case BalanceResult::kOverflow:
        receipt.result = ActivityClaimResult::kOverflow;
        // The slate insert is given up with the rest of the transaction, so the receipt must not
        // announce a new slate. The other failure paths below reset it for the same reason.
        receipt.slateNew = false;
        return receipt;
      default:
        receipt.slateNew = false;
        return receipt;
    }
  }
  if (!write.commit()) {
    receipt.slateNew = false;
    return receipt;
  }
  receipt.result = ActivityClaimResult::kPaid;
  return receipt;
}

// Stores a code with its rewards in one transaction, so a code is never visible with only part of
// them. An existing code is left as it is and reported as kExists.
AddCodeResult SqlStore::addGiftCode(const GiftCode& code) {
  if (code.code.empty() || code.maxUses < 1 || code.maxUses > kMaxAmount || code.expiresAt < 0 ||
      !validRewards(code.rewards)) {
    return AddCodeResult::kFailed;
  }
  SqlStatement insert, reward;
  // Prepared before the transaction starts, so the write lock is not held for it.
  if (!prepareOn(insert, kInsertCode) || !prepareOn(reward, kInsertCodeReward)) {
    return AddCodeResult::kFailed;
  }
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return AddCodeResult::kFailed;
  if (!insert.run()
           .bind(1, code.code)
           .bind(2, code.maxUses)
           .bind(3, code.expiresAt)
           .bind(4, now())
           .exec()) {
    return AddCodeResult::kFailed;
  }
  // Has to be checked before the rewards are inserted, because their statements would replace the
  // row count and they would be added to a code that already exists.
  if (!changedOneRow()) return AddCodeResult::kExists;
  for (std::size_t position = 0; position < code.rewards.size(); ++position) {
    const Attachment& a = code.rewards[position];
    if (!reward.run()
             .bind(1, code.code)
             .bind(2, static_cast<std::int64_t>(position))
             .bind(3, static_cast<int>(a.currency))
             .bind(4, a.amount)
             .exec()) {
      return AddCodeResult::kFailed;
    }
  }
  return write.commit() ? AddCodeResult::kAdded : AddCodeResult::kFailed;
}

// Checks the code, counts the use, sends the mail and records who used it, all or nothing. The
// caller's time at serves both for the expiry and for the stored use. An unknown player or a
// database failure leaves the default result.
Redemption SqlStore::redeemGiftCode(std::int32_t playerId, std::string_view code, std::int64_t at,
                                    const NewMail& mail) {
  Redemption redemption;
  SqlStatement codeOf, rewards, usedBy, countUse, insertUse;
  if (!prepareOn(codeOf, kCodeOf) || !prepareOn(rewards, kCodeRewards) ||
      !prepareOn(usedBy, kCodeUsedBy) || !prepareOn(countUse, kCountUse) ||
      !prepareOn(insertUse, kInsertUse)) {
    return redemption;
  }
  // One write transaction from the first read: two servers on the file redeeming the last use
  // at the same moment take turns, and the second finds it gone.
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return redemption;
  {
    SqlStatement::Run row = accountById_.run();
    row.bind(1, playerId);
    if (!row.next()) return redemption;
  }
  {
    SqlStatement::Run row = codeOf.run();
    row.bind(1, code);
    if (!row.next()) {
      if (!row.failed()) redemption.result = RedeemResult::kUnknownCode;
      return redemption;
    }
    const std::int64_t maxUses = row.integer(0);
    const std::int64_t uses = row.integer(1);
    const std::int64_t expiresAt = row.integer(2);
    // 0 means that the code never expires. Otherwise the expiry second itself is too late: with
    // expiresAt 1000, a redemption at 999 passes and one at 1000 is refused.
    if (expiresAt != 0 && at >= expiresAt) {
      redemption.result = RedeemResult::kExpired;
      return redemption;
    }
    {
      // Checked before the use limit, so a player who took the last use hears that he already used
      // the code, not that it is used up.
      SqlStatement::Run used = usedBy.run();
      used.bind(1, code).bind(2, playerId);
      if (used.next()) {
        redemption.result = RedeemResult::kAlreadyUsed;
        return redemption;
      }
      if (used.failed()) return redemption;
    }
    if (uses >= maxUses) {
      redemption.result = RedeemResult::kUsedUp;
      return redemption;
    }
  }
  // Only the rest of the caller's mail is kept; its attachments are replaced by the rewards stored
  // with the code.
  NewMail reward = mail;
  reward.attachments.clear();
  {
    SqlStatement::Run run = rewards.run();
    run.bind(1, code);
    while (run.next()) {
      reward.attachments.push_back({static_cast<Currency>(run.integer(0)), run.integer(1)});
    }
    if (run.failed()) return redemption;
  }
  // Repeats the limit check in the update, so a mail is sent only if a use was really counted.
  if (!countUse.run().bind(1, code).exec() || !changedOneRow()) return redemption;
  const std::int64_t mailId = insertMail(playerId, reward, false);
  // insertMail gives 0 on failure. The use row stores the mail's id, so the mail has to be
  // inserted first.
  if (mailId == 0 ||
      !insertUse.run().bind(1, code).bind(2, playerId).bind(3, mailId).bind(4, at).exec() ||
      !write.commit()) {
    return redemption;
  }
  // Set only after the commit, so a mail id is never returned for a mail that was not stored.
  redemption.result = RedeemResult::kRedeemed;
  redemption.mailId = mailId;
  return redemption;
}

}  // namespace server
