// The guild commands (16001 text lines such as "CreateClan 17 Name 2 1 3"): reading a line,
// the rules of jobs, and running a command for the bound player against the store. The line
// is data: its numbers are read strictly, its names and notices go to the store as bound
// values, and a line that does not read is refused with an answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Store.h"
#include "WordFilter.h"
#include "wire/messages/Social.h"

namespace server {

struct GuildCommand {
  enum class Kind {
    kUnknown,
    kAll,         // "AllClan": the guild list
    kMine,        // "MyClan": the player's guild
    kCreate,      // "CreateClan USER NAME FRAME AUTO TEXTURE"
    kJoin,        // "JoinClan GUILD"
    kSetJob,      // "SetClanJob USER JOB"
    kExit,        // "ExitClan USER": the player's own id leaves, a member's expels
    kDelete,      // "DeleteClan GUILD"
    kMemberCard,  // "MemberCard USER"
    kSetName,     // "SetClanName GUILD NAME"
    kSetPost,     // "SetClanPost GUILD NOTICE"
    kSetAuto,     // "SetClanAuto GUILD 0|1" (ours: whether a join is admitted at once)
  };
  Kind kind = Kind::kUnknown;
  // The keyword was known but its arguments did not read.
  bool malformed = false;
  // The user or guild id, then the job.
  std::int32_t id = 0;
  std::int32_t job = 0;
  // CreateClan's fields; SetClanName's name and SetClanPost's notice go into name / notice.
  GuildFounding fields;
};

// Reads one command line. Numbers are decimal without a sign; a name may hold spaces (the
// create line's name is what lies between the user id and its last three numbers), a notice
// anything after the guild id.
GuildCommand parseGuildCommand(std::string_view line);

// Whether a member of actorJob may expel a member of memberJob, or change that member's job.
bool mayManage(int actorJob, int memberJob);
// Whether a member of actorJob may give newJob to a member of memberJob (self: to oneself):
// nobody raises their own job or keeps it, and nobody makes another higher than themselves.
bool maySetJob(bool self, int actorJob, int memberJob, int newJob);

using GuildAnswer =
    std::variant<wire::msg::in::ClanList, wire::msg::in::ClanState, wire::msg::in::MemberCard>;

// Runs one command line for the bound player and gives its one answer; a refusal is logged.
GuildAnswer runGuildCommand(Store& store, const WordFilter& filter, std::int32_t playerId,
                            std::string_view line);

}  // namespace server
