/*
 * Answers a player's mail requests and raises the unread dot once his player data is out.
 * onMessage picks a handler by message number; the handler asks the Store, turns an empty result
 * into an error code and answers through the SessionLink. Nothing is kept here between calls: the
 * read and claimed marks come from the store, and the player id comes from the caller, not from
 * the message body.
 */
#include "Mail.h"

#include <algorithm>
#include <limits>

#include "Draws.h"
#include "Economy.h"
#include "Log.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "wire/Limits.h"
#include "wire/Reader.h"
#include "wire/messages/Account.h"
#include "wire/messages/Social.h"

namespace server::mail {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// The list's fixed part (length word, number, code, count) and each entry's beside its title.
constexpr std::size_t kListHead = 4 + 4 + 2 + 2;
constexpr std::size_t kEntryFixed = wire::msg::MailEntry::kMinSize;

// Fits a 64-bit value into a non-negative 32-bit field without wrapping: -5 becomes 0 and
// 3000000000 becomes 2147483647.
std::int32_t clampInt(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

void list(Store& store, SessionLink& link, std::int32_t playerId) {
  std::optional<std::vector<MailRecord>> mails = store.mailsOf(playerId, economy::kMailListLength);
  if (!mails) {
    logLine("player %d: mail list cannot be read", playerId);
    reply(link, in::GetMail{.code = code::kMailStoreFailed});
    return;
  }
  in::GetMail answer;
  std::size_t size = kListHead;
  for (const MailRecord& mail : *mails) {
    // The newest that fit one packet.
    size += kEntryFixed + mail.title.size();
    // The entry's size is added before the test, so one that would cross the limit is left out
    // whole. The loop stops there instead of trying a shorter, older mail, which keeps the list
    // free of gaps.
    if (size > wire::kMaxPacketSize) break;
    answer.mails.push_back(
        wire::msg::MailEntry{.mailId = static_cast<std::int32_t>(mail.mailId),
                             .title = mail.title,
                             .time = clampInt(mail.sentAt),
                             .wasRead = static_cast<std::int16_t>(mail.read ? 1 : 0)});
  }
  reply(link, answer);
}

void open(Store& store, SessionLink& link, std::int32_t playerId, const out::LoadMail& request) {
  std::optional<MailRecord> mail = store.openMail(playerId, request.mailId);
  if (!mail) {
    logLine("player %d: refused to open mail %d: not his", playerId, request.mailId);
    reply(link, in::GetMailInfo{.code = code::kMailNotFound});
    return;
  }
  in::GetMailInfo answer{.code = code::kMailOk,
                         .mailId = request.mailId,
                         .taken = static_cast<std::int16_t>(mail->claimed ? 1 : 0),
                         .text = mail->text};
  for (const Attachment& attachment : mail->attachments) {
    // An attachment whose currency has no wire number is left out; the others are still sent.
    if (std::optional<std::int16_t> kind = wireKind(attachment.currency)) {
      answer.attachments.push_back({*kind, clampInt(attachment.amount)});
    }
  }
  reply(link, answer);
}

std::int16_t claimCode(MailClaimResult result) {
  switch (result) {
    case MailClaimResult::kClaimed:
      return code::kMailOk;
    case MailClaimResult::kNoSuchMail:
      return code::kMailNotFound;
    case MailClaimResult::kAlreadyClaimed:
      return code::kMailAlreadyClaimed;
    case MailClaimResult::kNothingToClaim:
      return code::kMailNothingToClaim;
    case MailClaimResult::kOverflow:
      return code::kMailOverflow;
    // Shares the code after the switch with any value outside the enum. Without a default label
    // the compiler can warn when a new result is not handled.
    case MailClaimResult::kFailed:
      break;
  }
  return code::kMailStoreFailed;
}

void claim(Store& store, SessionLink& link, std::int32_t playerId, const out::MailReward& request) {
  const std::int16_t result = claimCode(store.claimMail(playerId, request.mailId));
  reply(link, in::GetMailGift{{result}});
  if (result != code::kMailOk) {
    logLine("player %d: claim of mail %d refused (code %d)", playerId, request.mailId, result);
    return;
  }
  // The claim is already stored and answered here, so a failed read costs the client only the
  // balance refresh, not the result.
  std::optional<PlayerData> data = store.loadPlayer(playerId);
  if (!data) {
    logLine("player %d: balances after mail %d cannot be read", playerId, request.mailId);
    return;
  }
  reply(link, moneyRefreshOf(data->account.balances));
}

}  // namespace

std::optional<std::int16_t> wireKind(Currency currency) {
  switch (currency) {
    case Currency::kDiamond:
      return 1;
    case Currency::kGold:
      return 2;
    case Currency::kJin:
      return 3;
    case Currency::kYin:
      return 4;
    case Currency::kRan:
      return 5;
    case Currency::kMofen:
      break;
  }
  return std::nullopt;
}

bool onMessage(Store& store, SessionLink& link, std::int32_t playerId, std::int32_t number,
               wire::Reader& body) {
  switch (number) {
    case out::kGetEmail:
      list(store, link, playerId);
      return true;
    case out::kLoadMail: {
      out::LoadMail request;
      // A malformed body returns before the store is touched, so no mail is opened for it.
      if (!request.readBody(body)) return false;
      open(store, link, playerId, request);
      return true;
    }
    case out::kMailReward: {
      out::MailReward request;
      if (!request.readBody(body)) return false;
      claim(store, link, playerId, request);
      return true;
    }
    default:
      return true;
  }
}

void onPlayerData(Store& store, SessionLink& link, std::int32_t playerId) {
  // Comes before the mailbox is read, so a welcome mail stored just now can raise the dot below. A
  // failure is only logged, and the dot still depends on the mail already there.
  if (!store.sendWelcomeMail(playerId, economy::welcomeMail())) {
    logLine("player %d: the welcome mail could not be stored", playerId);
  }
  std::optional<std::vector<MailRecord>> mails = store.mailsOf(playerId, economy::kMailListLength);
  if (!mails) return;
  for (const MailRecord& mail : *mails) {
    // One dot stands for any number of unread mails, so the first one found ends the search.
    if (!mail.read) {
      reply(link, in::MailDotOnMenu{});
      return;
    }
  }
}

}  // namespace server::mail
