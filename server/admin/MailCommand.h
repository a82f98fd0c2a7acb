// `korvel-server send-mail`: the admin command that mails players from the shell, writing
// into the database directly, whether a server runs on it or not (a running one tells the
// players who are online within seconds: MailWatch).
//
//   korvel-server send-mail [--db FILE | --store URI] (--player ID | --account NAME)... | --all
//                 --title TEXT [--text TEXT] [--gold N] [--diamond N] [--jin N] [--yin N]
//                 [--ran N]
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "StoreLocation.h"
#include "StoreSocial.h"

namespace server {

class Store;

// The longest title and text a mail may have, in bytes: both fit the packets that carry them.
inline constexpr std::size_t kMaxMailTitleBytes = 60;
inline constexpr std::size_t kMaxMailTextBytes = 1500;

struct MailCommand {
  StoreLocation store;
  std::vector<std::int32_t> players;
  std::vector<std::string> accounts;
  bool all = false;
  NewMail mail;
  bool help = false;
};

// Parses the arguments after "send-mail"; nothing, with the reason in error, when they do not
// make a mail with at least one recipient.
std::optional<MailCommand> parseMailCommand(const std::vector<std::string>& args,
                                            std::string& error);
std::string mailCommandUsage();

// Sends the mail to every recipient, one line each on out. 0 when all got it; 1, with nothing
// sent, when a recipient is unknown; 1 when the store failed (those named before got it).
int runMailCommand(const MailCommand& command, Store& store, std::FILE* out);

}  // namespace server
