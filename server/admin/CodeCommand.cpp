/*
 * Turns the add-code arguments into a CodeCommand and hands its gift code to the store.
 * parseCodeCommand walks the options as name and value pairs, with endOfDay turning the last day
 * into an expiry time, and gives a command only when a code and an attachment are there. A command
 * with help set comes back before those checks, so the caller has to look at help before running
 * it.
 */
#include "CodeCommand.h"

#include <ctime>
#include <limits>

#include "AdminArgs.h"

namespace server {
namespace {

// The midnight that ends local day YYYY-MM-DD, in seconds since the epoch; nothing for a text
// that is not such a day (a 31 February included).
std::optional<std::int64_t> endOfDay(const std::string& text) {
  // The fixed width and dash places make the substr calls below valid and refuse short forms such
  // as 2024-3-5.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::int64_t year = 0, month = 0, day = 0;
  if (!parseNumber(text.substr(0, 4), 1970, 9999, year) ||
      !parseNumber(text.substr(5, 2), 1, 12, month) ||
      !parseNumber(text.substr(8, 2), 1, 31, day)) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = static_cast<int>(year - 1900);
  local.tm_mon = static_cast<int>(month - 1);
  local.tm_mday = static_cast<int>(day);
  // -1 lets mktime work out whether summer time applies on that day.
  local.tm_isdst = -1;
  // mktime normalises its argument, so 2023-02-31 comes back as 3 March and the changed day and
  // month give it away. It runs on a copy, so that local keeps the typed day and the open summer
  // time flag for the second call.
  std::tm check = local;
  if (std::mktime(&check) == -1 || check.tm_mday != local.tm_mday || check.tm_mon != local.tm_mon) {
    return std::nullopt;
  }
  // Stepping the calendar day, not adding 86400 seconds, stays right when a day has 23 or 25
  // hours. mktime carries the overflow: 31 December becomes day 32, which is 1 January.
  local.tm_mday += 1;
  const std::time_t end = std::mktime(&local);
  if (end == -1) return std::nullopt;
  return static_cast<std::int64_t>(end);
}

}  // namespace

bool isGiftCodeText(std::string_view text) {
  if (text.empty() || text.size() > kMaxGiftCodeLength) return false;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string codeCommandUsage() {
  return "usage: korvel-server add-code [--db FILE | --store URI] --code CODE [--uses N]\n"
         "                    [--last-day DAY]\n"
         "                    [--gold N] [--diamond N] [--jin N] [--yin N] [--ran N]\n" +
         std::string(kStoreUsage) +
         "  --code CODE      the code players type: 1 to 32 letters, digits, '-' or '_'\n"
         "  --uses N         how many accounts may redeem it in all (1 to 2147483647, 1)\n"
         "  --last-day DAY   the last local day it works, YYYY-MM-DD (without: no end)\n" +
         std::string(kAttachmentUsage) +
         "  at least one attachment; each account redeems a code once\n";
}

std::optional<CodeCommand> parseCodeCommand(const std::vector<std::string>& args,
                                            std::string& error) {
  CodeCommand command;
  bool named = false;
  bool stored = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help") {
      command.help = true;
      return command;
    }
    // Every option but --help takes a value, so a last argument standing alone is an error; the
    // wording depends on whether it begins with two dashes.
    if (i + 1 >= args.size()) {
      error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (name == "--db" || name == "--store") {
      if (!takeStoreOption(name, value, command.store, stored, error)) return std::nullopt;
    } else if (name == "--code") {
      if (!isGiftCodeText(value)) {
        error = "--code needs 1 to 32 letters, digits, '-' or '_'";
        return std::nullopt;
      }
      command.code.code = value;
      named = true;
    } else if (name == "--uses") {
      if (!parseNumber(value, 1, std::numeric_limits<std::int32_t>::max(), command.code.maxUses)) {
        error = "--uses needs a number from 1 to 2147483647, not " + value;
        return std::nullopt;
      }
    } else if (name == "--last-day") {
      std::optional<std::int64_t> end = endOfDay(value);
      if (!end) {
        error = "--last-day needs a day as YYYY-MM-DD, not " + value;
        return std::nullopt;
      }
      command.code.expiresAt = *end;
    } else if (std::optional<Currency> currency = attachmentOption(name)) {
      // Attachments add up in rewards, while a second --code or --uses replaces the first.
      if (!addAttachment(name, *currency, value, command.code.rewards, error)) {
        return std::nullopt;
      }
    } else {
      error = "unknown option " + name;
      return std::nullopt;
    }
  }
  if (!named) {
    error = "--code is needed";
    return std::nullopt;
  }
  if (command.code.rewards.empty()) {
    error = "a code needs at least one attachment (--gold, --diamond, --jin, --yin, --ran)";
    return std::nullopt;
  }
  return command;
}

int runCodeCommand(const CodeCommand& command, Store& store, std::FILE* out) {
  switch (store.addGiftCode(command.code)) {
    case AddCodeResult::kAdded:
      std::fprintf(out, "added code %s: %lld uses\n", command.code.code.c_str(),
                   static_cast<long long>(command.code.maxUses));
      return 0;
    case AddCodeResult::kExists:
      std::fprintf(out, "code %s exists already: nothing added\n", command.code.code.c_str());
      return 1;
    case AddCodeResult::kFailed:
      // Leaves the switch for the failure line below, which returns 1 as an existing code does.
      break;
  }
  std::fprintf(out, "the code could not be stored\n");
  return 1;
}

}  // namespace server
