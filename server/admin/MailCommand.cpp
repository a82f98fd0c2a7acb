/*
 * Parses the send-mail arguments into a MailCommand, then resolves its recipients to player ids
 * and passes them to the store in one call. parseMailCommand checks sizes and the choice of
 * recipients without touching the store; whether the players and accounts exist is only found out
 * in runMailCommand. Those lookups all come before sendMail, so an unknown name ends the command
 * with nothing sent.
 */
#include "MailCommand.h"

#include <limits>

#include "AdminArgs.h"
#include "Store.h"

namespace server {

std::string mailCommandUsage() {
  return "usage: korvel-server send-mail [--db FILE | --store URI]\n"
         "                    (--player ID | --account NAME)... | --all\n"
         "                    --title TEXT [--text TEXT] [--gold N] [--diamond N] [--jin N]\n"
         "                    [--yin N] [--ran N]\n" +
         std::string(kStoreUsage) +
         "  --player ID      a recipient by player id (repeatable)\n"
         "  --account NAME   a recipient by platform account name (repeatable)\n"
         "  --all            every account\n"
         "  --title TEXT     the title, 1 to 60 bytes (\"#*#\" shows as a space)\n"
         "  --text TEXT      the text, at most 1500 bytes\n" +
         std::string(kAttachmentUsage);
}

std::optional<MailCommand> parseMailCommand(const std::vector<std::string>& args,
                                            std::string& error) {
  MailCommand command;
  bool titled = false;
  bool stored = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help") {
      command.help = true;
      return command;
    }
    // --all stands alone, so it is taken before the value check; further down it would swallow the
    // next argument as its value.
    if (name == "--all") {
      command.all = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
      return std::nullopt;
    }
    // The value is taken as it stands, even with leading dashes: --title --all makes the title
    // "--all" and does not set the all flag.
    const std::string& value = args[++i];
    std::int64_t number = 0;
    if (name == "--db" || name == "--store") {
      if (!takeStoreOption(name, value, command.store, stored, error)) return std::nullopt;
    } else if (name == "--player") {
      if (!parseNumber(value, 1, std::numeric_limits<std::int32_t>::max(), number)) {
        error = "--player needs a player id, not " + value;
        return std::nullopt;
      }
      // The range check above ends at the largest 32-bit value, so the cast loses nothing.
      command.players.push_back(static_cast<std::int32_t>(number));
    } else if (name == "--account") {
      command.accounts.push_back(value);
    } else if (name == "--title") {
      command.mail.title = value;
      titled = true;
    } else if (name == "--text") {
      command.mail.text = value;
    } else {
      std::optional<Currency> currency = attachmentOption(name);
      if (!currency) {
        error = "unknown option " + name;
        return std::nullopt;
      }
      if (!addAttachment(name, *currency, value, command.mail.attachments, error)) {
        return std::nullopt;
      }
    }
  }
  // size() counts bytes, not characters: 21 characters of three bytes each make 63 and are
  // refused.
  if (!titled || command.mail.title.empty() || command.mail.title.size() > kMaxMailTitleBytes) {
    error = "--title needs a title of 1 to 60 bytes";
    return std::nullopt;
  }
  if (command.mail.text.size() > kMaxMailTextBytes) {
    error = "--text is longer than 1500 bytes";
    return std::nullopt;
  }
  // True in both bad cases: --all together with a named recipient (true == true), and neither of
  // them (false == false).
  if (command.all == (!command.players.empty() || !command.accounts.empty())) {
    error = "name the recipients with --player or --account, or send to --all";
    return std::nullopt;
  }
  return command;
}

int runMailCommand(const MailCommand& command, Store& store, std::FILE* out) {
  std::vector<std::int32_t> recipients = command.players;
  if (command.all) {
    std::optional<std::vector<std::int32_t>> everyone = store.playerIds();
    if (!everyone) {
      std::fprintf(out, "the accounts cannot be read\n");
      return 1;
    }
    recipients = std::move(*everyone);
  }
  for (const std::string& account : command.accounts) {
    std::optional<AccountRecord> found = store.findAccount(account);
    if (!found) {
      std::fprintf(out, "no account %s: nothing sent\n", account.c_str());
      return 1;
    }
    recipients.push_back(found->playerId);
  }
  // Only typed ids need this lookup, as the ids from playerIds and findAccount come from the store
  // itself.
  for (std::int32_t playerId : command.players) {
    if (!store.loadPlayer(playerId)) {
      std::fprintf(out, "no player %d: nothing sent\n", playerId);
      return 1;
    }
  }
  // Every recipient or none: a mail that cannot be stored for one is sent to nobody.
  std::optional<std::vector<std::int64_t>> mailIds = store.sendMail(recipients, command.mail);
  if (!mailIds) {
    std::fprintf(out, "the mail could not be stored: nothing sent\n");
    return 1;
  }
  // Pairs the ids by position: mailIds[i] is reported as the mail of recipients[i], so recipients
  // must keep its order after sendMail.
  for (std::size_t i = 0; i < recipients.size(); ++i) {
    std::fprintf(out, "sent mail %lld to player %d\n", static_cast<long long>((*mailIds)[i]),
                 recipients[i]);
  }
  return 0;
}

}  // namespace server
