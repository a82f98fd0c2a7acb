// The mail box of the SQL store.

#include <algorithm>
#include <ctime>
#include <limits>

#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

// The highest balance a claim may leave and the largest single attachment. It is held in 64 bits
// so that sums can be compared with it before anything wraps.
constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();

// Accepts a mail without attachments, as all_of() is true for an empty list. An amount must be
// between 1 and kMaxBalance.
bool validAttachments(const NewMail& mail) {
  return std::all_of(mail.attachments.begin(), mail.attachments.end(),
                     [](const Attachment& attachment) {
                       // An enum variable can hold a number that none of its names has, so the
                       // range is tested on the plain integer.
                       const int currency = static_cast<int>(attachment.currency);
                       return currency >= 0 && currency < kCurrencyCount && attachment.amount > 0 &&
                              attachment.amount <= kMaxBalance;
                     });
}

// Reads the columns by position, so `withText` must match the query: `mailOf_` selects the body
// after the title, `mailsOf_` does not. The sending time is column 4 with the body and column 3
// without, and a wrong flag would shift every field after the title. Attachments are left for
// readAttachments().
MailRecord mailRow(SqlStatement::Run& row, bool withText) {
  MailRecord mail;
  int column = 0;
  mail.mailId = row.integer(column++);
  mail.playerId = static_cast<std::int32_t>(row.integer(column++));
  mail.title = row.text(column++);
  if (withText) mail.text = row.text(column++);
  mail.sentAt = row.integer(column++);
  mail.read = row.integer(column++) != 0;
  mail.claimed = row.integer(column++) != 0;
  return mail;
}

}  // namespace

// Prepares the statements that the mail methods below reuse, so it has to succeed before they are
// called. The chain stops at the first one that fails and returns false.
bool SqlStore::prepareMail() {
  SqlConnection* db = db_.get();
  return insertMail_.prepare(db,
                             "INSERT INTO mails (player_id, title, body, sent_at, welcome) "
                             "VALUES (?, ?, ?, ?, ?)") &&
         insertAttachment_.prepare(db,
                                   "INSERT INTO mail_attachments (mail_id, position, currency, "
                                   "amount) VALUES (?, ?, ?, ?)") &&
         hasWelcome_.prepare(db, "SELECT 1 FROM mails WHERE player_id = ? AND welcome = 1") &&
         mailsOf_.prepare(
             db,
             "SELECT mail_id, player_id, title, sent_at, was_read, claimed FROM mails m "
             "WHERE player_id = ? ORDER BY (was_read = 1 AND (claimed = 1 OR NOT "
             "EXISTS (SELECT 1 FROM mail_attachments a WHERE a.mail_id = "
             "m.mail_id))), mail_id DESC LIMIT ?") &&
         mailOf_.prepare(db,
                         "SELECT mail_id, player_id, title, body, sent_at, was_read, claimed "
                         "FROM mails WHERE mail_id = ? AND player_id = ?") &&
         attachmentsOf_.prepare(db,
                                "SELECT currency, amount FROM mail_attachments WHERE mail_id = ? "
                                "ORDER BY position") &&
         markRead_.prepare(db, "UPDATE mails SET was_read = 1 WHERE mail_id = ?") &&
         markClaimed_.prepare(db,
                              "UPDATE mails SET claimed = 1, was_read = 1 "
                              "WHERE mail_id = ? AND claimed = 0") &&
         mailsAfter_.prepare(db,
                             "SELECT mail_id, player_id, welcome FROM mails WHERE mail_id > ? "
                             "ORDER BY mail_id") &&
         lastMail_.prepare(db, "SELECT COALESCE(MAX(mail_id), 0) FROM mails") &&
         playerIds_.prepare(db, "SELECT player_id FROM accounts ORDER BY player_id");
}

// Returns the new mail id, or 0 on a failure. A failure may come after the mail row or some
// attachments were written, so the caller must hold a transaction and leave it uncommitted on 0,
// as both senders do.
std::int64_t SqlStore::insertMail(std::int32_t playerId, const NewMail& mail, bool welcome) {
  if (!insertMail_.run()
           .bind(1, playerId)
           .bind(2, mail.title)
           .bind(3, mail.text)
           .bind(4, static_cast<std::int64_t>(std::time(nullptr)))
           .bind(5, welcome ? 1 : 0)
           .exec()) {
    return 0;
  }
  // Taken before the loop, since the attachment inserts are inserts on the same connection too.
  const std::int64_t mailId = db_->lastInsertId();
  // The index is stored as the position, which lets `attachmentsOf_` give the attachments back in
  // the order they were sent.
  for (size_t position = 0; position < mail.attachments.size(); ++position) {
    const Attachment& attachment = mail.attachments[position];
    if (!insertAttachment_.run()
             .bind(1, mailId)
             .bind(2, static_cast<std::int64_t>(position))
             .bind(3, static_cast<int>(attachment.currency))
             .bind(4, attachment.amount)
             .exec()) {
      return 0;
    }
  }
  return mailId;
}

// Sends to all the players or to none: one unknown account or failed insert ends the call before
// commit(). The ids come back in the order of `playerIds`; a player listed twice gets two mails,
// and an empty list gives an empty result.
std::optional<std::vector<std::int64_t>> SqlStore::sendMail(std::span<const std::int32_t> playerIds,
                                                            const NewMail& mail) {
  // Tested before the transaction starts, so a mail that cannot be sent does not hold up other
  // writers.
  if (!validAttachments(mail)) return std::nullopt;
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return std::nullopt;
  std::vector<std::int64_t> mailIds;
  mailIds.reserve(playerIds.size());
  for (std::int32_t playerId : playerIds) {
    const std::int64_t mailId = accountExists(playerId) ? insertMail(playerId, mail, false) : 0;
    if (mailId == 0) return std::nullopt;
    mailIds.push_back(mailId);
  }
  if (!write.commit()) return std::nullopt;
  return mailIds;
}

// Returns the mail id, 0 if the player already has a welcome mail, or nullopt on a failure or a
// missing account. An optional holding 0 still counts as true, so callers have to look at the
// value. The lookup and the insert share a transaction, which keeps two calls from both finding no
// welcome mail.
std::optional<std::int64_t> SqlStore::sendWelcomeMail(std::int32_t playerId, const NewMail& mail) {
  if (!validAttachments(mail)) return std::nullopt;
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return std::nullopt;
  if (!accountExists(playerId)) return std::nullopt;
  {
    SqlStatement::Run row = hasWelcome_.run();
    row.bind(1, playerId);
    if (row.next()) return 0;
    if (row.failed()) return std::nullopt;
  }
  const std::int64_t mailId = insertMail(playerId, mail, true);
  if (mailId == 0 || !write.commit()) return std::nullopt;
  return mailId;
}

// Mails that still want something come first: unread ones, and those with attachments not yet
// claimed. Within each group the newest leads, so the limit cuts off finished mails before open
// ones. If mail 5 is read and has no attachments, 4 is unread and 3 is read but unclaimed with
// attachments, the order is 4, 3, 5.
std::optional<std::vector<MailRecord>> SqlStore::mailsOf(std::int32_t playerId, int limit) {
  std::vector<MailRecord> mails;
  SqlStatement::Run run = mailsOf_.run();
  run.bind(1, playerId).bind(2, limit);
  while (run.next()) mails.push_back(mailRow(run, false));
  if (run.failed()) return std::nullopt;
  return mails;
}

// Appends to the record's list, so it expects a record fresh from mailRow(). On false the list may
// be partly filled.
bool SqlStore::readAttachments(MailRecord& mail) {
  SqlStatement::Run run = attachmentsOf_.run();
  run.bind(1, mail.mailId);
  while (run.next()) {
    const std::int64_t currency = run.integer(0);
    // A stored number outside the currency range is left out instead of being cast to an enum
    // value that does not exist; the rest of the mail can still be read.
    if (currency < 0 || currency >= kCurrencyCount) continue;
    mail.attachments.push_back(Attachment{static_cast<Currency>(currency), run.integer(1)});
  }
  return !run.failed();
}

// Opening marks the mail as read, so it takes a write transaction although it mostly reads. A
// missing mail and a failure both give nullopt.
std::optional<MailRecord> SqlStore::openMail(std::int32_t playerId, std::int64_t mailId) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return std::nullopt;
  MailRecord mail;
  {
    SqlStatement::Run row = mailOf_.run();
    // Both ids are bound, so a mail that belongs to another player looks like one that does not
    // exist.
    row.bind(1, mailId).bind(2, playerId);
    if (!row.next()) return std::nullopt;
    mail = mailRow(row, true);
  }
  if (!readAttachments(mail)) return std::nullopt;
  if (!mail.read && !markRead_.run().bind(1, mailId).exec()) return std::nullopt;
  if (!write.commit()) return std::nullopt;
  // The record was filled before the update, so the flag is set by hand to match what was just
  // committed.
  mail.read = true;
  return mail;
}

MailClaimResult SqlStore::claimMail(std::int32_t playerId, std::int64_t mailId) {
  // The write lock comes first: a second claim of the same mail waits here and then finds it
  // claimed.
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return MailClaimResult::kFailed;
  MailRecord mail;
  {
    SqlStatement::Run row = mailOf_.run();
    row.bind(1, mailId).bind(2, playerId);
    if (!row.next()) return row.failed() ? MailClaimResult::kFailed : MailClaimResult::kNoSuchMail;
    mail = mailRow(row, true);
  }
  if (mail.claimed) return MailClaimResult::kAlreadyClaimed;
  if (!readAttachments(mail)) return MailClaimResult::kFailed;
  if (mail.attachments.empty()) return MailClaimResult::kNothingToClaim;
  const std::string reason = "mail " + std::to_string(mailId);
  // The balance is read anew for each attachment, so two of the same currency add up: 100 with
  // attachments of 50 and 30 becomes 150, then 180, with a ledger entry for each step.
  for (const Attachment& attachment : mail.attachments) {
    std::int64_t balance = 0;
    {
      SqlStatement::Run row = balanceOf_.run();
      row.bind(1, playerId).bind(2, static_cast<int>(attachment.currency));
      if (!row.next()) return MailClaimResult::kFailed;
      balance = row.integer(0);
    }
    const std::int64_t after = balance + attachment.amount;
    // A balance of 2147483000 can take 647 more, but 648 is refused. The return skips commit(), so
    // attachments credited earlier in the loop are not kept either.
    if (after > kMaxBalance) return MailClaimResult::kOverflow;
    if (!setBalance_.run()
             .bind(1, after)
             .bind(2, playerId)
             .bind(3, static_cast<int>(attachment.currency))
             .exec() ||
        !changedOneRow() ||
        !writeLedger(playerId, attachment.currency, attachment.amount, after, reason)) {
      return MailClaimResult::kFailed;
    }
  }
  // The UPDATE matches only an unclaimed mail and marks it read as well. It shares the transaction
  // with the credits, so neither is kept without the other.
  if (!markClaimed_.run().bind(1, mailId).exec() || !changedOneRow())
    return MailClaimResult::kFailed;
  return write.commit() ? MailClaimResult::kClaimed : MailClaimResult::kFailed;
}

// Returns mails with an id strictly above `after`, lowest first, so the last id of one result can
// be passed as the next `after`.
std::optional<std::vector<MailArrival>> SqlStore::mailsAfter(std::int64_t after) {
  std::vector<MailArrival> arrivals;
  SqlStatement::Run run = mailsAfter_.run();
  run.bind(1, after);
  while (run.next()) {
    arrivals.push_back(MailArrival{run.integer(0), static_cast<std::int32_t>(run.integer(1)),
                                   run.integer(2) != 0});
  }
  if (run.failed()) return std::nullopt;
  return arrivals;
}

// An empty table gives 0 through COALESCE, so nullopt means a failure and not a lack of mails.
std::optional<std::int64_t> SqlStore::lastMailId() {
  SqlStatement::Run run = lastMail_.run();
  if (!run.next()) return std::nullopt;
  return run.integer(0);
}

std::optional<std::vector<std::int32_t>> SqlStore::playerIds() {
  std::vector<std::int32_t> ids;
  SqlStatement::Run run = playerIds_.run();
  while (run.next()) ids.push_back(static_cast<std::int32_t>(run.integer(0)));
  if (run.failed()) return std::nullopt;
  return ids;
}

}  // namespace server
