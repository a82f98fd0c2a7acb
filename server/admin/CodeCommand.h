// `korvel-server add-code`: the admin command that adds a gift code from the shell, writing
// into the database directly, whether a server runs on it or not. A player redeems the code on
// the settings screen (14007), each account once, and its rewards arrive as a mail.
//
//   korvel-server add-code [--db FILE | --store URI] --code CODE [--uses N] [--last-day YYYY-MM-DD]
//                 [--gold N] [--diamond N] [--jin N] [--yin N] [--ran N]
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Store.h"
#include "StoreLocation.h"

namespace server {

// A code is 1 to 32 letters, digits, '-' or '_'; the game's field takes longer ones, which
// the server therefore never knows.
inline constexpr std::size_t kMaxGiftCodeLength = 32;
bool isGiftCodeText(std::string_view text);

struct CodeCommand {
  StoreLocation store;
  GiftCode code;
  bool help = false;
};

// Parses the arguments after "add-code"; nothing, with the reason in error, when they do not
// make a code with at least one reward. The last day is a local calendar day: the code works
// until the midnight after it.
std::optional<CodeCommand> parseCodeCommand(const std::vector<std::string>& args,
                                            std::string& error);
std::string codeCommandUsage();

// Adds the code, one line on out. 0 when added; 1 when the code exists already or the store
// failed.
int runCodeCommand(const CodeCommand& command, Store& store, std::FILE* out);

}  // namespace server
