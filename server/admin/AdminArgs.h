// What the admin commands (send-mail, add-code) parse alike: whole decimal numbers within a
// range, and the attachment options that name a currency and an amount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Store.h"

namespace server {

// The whole text as a decimal number from min to max; false for anything else.
bool parseNumber(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out);

// The currency an attachment option names (--gold, --diamond, --jin, --yin, --ran); nothing
// for another option.
std::optional<Currency> attachmentOption(const std::string& name);

// Parses `value` as the amount of attachment option `name` (1 to 2147483647) into `to`;
// false, with the reason in error, when it is not one.
bool addAttachment(const std::string& name, Currency currency, const std::string& value,
                   std::vector<Attachment>& to, std::string& error);

// The usage lines of the attachment options.
inline constexpr const char* kAttachmentUsage =
    "  --gold, --diamond, --jin, --yin, --ran N\n"
    "                   attachments: that many gold, diamonds, gold, silver and random\n"
    "                   draw tickets (1 to 2147483647 each)\n";

}  // namespace server
