// Login ids issued by the platform: "NAME.MAC", where MAC is the lowercase hexadecimal
// HMAC-SHA256 of NAME under the platform secret. The server verifies the MAC, so a client
// cannot log in as someone else by naming them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wire {

// Account names: 1 to 32 characters of A-Z, a-z, 0-9, '_' and '-'.
bool isValidAccountName(std::string_view name);
// The sid for an account; empty when the name is not valid.
std::string makeSid(std::string_view name, std::string_view secret);
// The account name when the sid is well formed and its MAC matches (compared in constant
// time); nothing otherwise.
std::optional<std::string> verifySid(std::string_view sid, std::string_view secret);

}  // namespace wire
