/*
 * Turns the text of admin options into numbers and attachments: attachmentOption looks a name up
 * in one table, and addAttachment then checks its amount through parseNumber.
 */
#include "AdminArgs.h"

#include <charconv>
#include <limits>

namespace server {
namespace {

struct AttachmentName {
  const char* name;
  Currency currency;
};
constexpr AttachmentName kAttachmentNames[] = {
    {"--gold", Currency::kGold}, {"--diamond", Currency::kDiamond}, {"--jin", Currency::kJin},
    {"--yin", Currency::kYin},   {"--ran", Currency::kRan},
};

}  // namespace

bool parseNumber(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The ptr test refuses trailing characters: "12x" parses as 12 but stops at the x. When only the
  // range fails, out already holds the number, so use it only after true.
  return ec == std::errc() && ptr == end && out >= min && out <= max;
}

std::optional<Currency> attachmentOption(const std::string& name) {
  for (const AttachmentName& option : kAttachmentNames) {
    if (name == option.name) return option.currency;
  }
  return std::nullopt;
}

bool addAttachment(const std::string& name, Currency currency, const std::string& value,
                   std::vector<Attachment>& to, std::string& error) {
  std::int64_t amount = 0;
  if (!parseNumber(value, 1, std::numeric_limits<std::int32_t>::max(), amount)) {
    error = name + " needs an amount from 1 to 2147483647, not " + value;
    return false;
  }
  // Repeated options are not merged: --gold 5 --gold 7 appends two entries.
  to.push_back(Attachment{currency, amount});
  return true;
}

}  // namespace server
