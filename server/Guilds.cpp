/*
 * Carries one guild command from text line to answer: the line is parsed into a GuildCommand, its
 * kind picks a guild list, a member's card or a change, and the result becomes one of the three
 * GuildAnswer types. A change reads the player's guild from the store, checks ids, jobs and texts
 * against that copy, and then writes. The state sent back is read again afterwards, so it shows
 * the guild as it stands after the command. Jobs rank downwards: the smaller the number, the
 * higher the member. Nothing is kept here between commands.
 */
#include "Guilds.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "Economy.h"
#include "Log.h"
#include "NicknameRules.h"
#include "ResultCodes.h"

namespace server {
namespace {

namespace in = wire::msg::in;
using Kind = GuildCommand::Kind;
using Code = in::ClanState;

// What a new guild's notice says until its managers set one.
constexpr const char* kFirstNotice = "请进入设置界面设置公会公告";

struct Keyword {
  std::string_view text;
  Kind kind;
};
// Parsing and the log both use this table. kUnknown has no row, which is how a keyword that
// matches none is told apart.
constexpr Keyword kKeywords[] = {
    {"AllClan", Kind::kAll},         {"MyClan", Kind::kMine},
    {"CreateClan", Kind::kCreate},   {"JoinClan", Kind::kJoin},
    {"SetClanJob", Kind::kSetJob},   {"ExitClan", Kind::kExit},
    {"DeleteClan", Kind::kDelete},   {"MemberCard", Kind::kMemberCard},
    {"SetClanName", Kind::kSetName}, {"SetClanPost", Kind::kSetPost},
    {"SetClanAuto", Kind::kSetAuto},
};

const char* keywordOf(Kind kind) {
  for (const Keyword& k : kKeywords) {
    // The table's texts are string literals, so data() ends in a zero byte and can go to a
    // printf-style %s.
    if (k.kind == kind) return k.text.data();
  }
  return "an unknown guild command";
}

// A decimal number without a sign that fits an int32.
bool readNumber(std::string_view token, std::int32_t& value) {
  // from_chars would take a leading minus for a signed type, so the digits are checked first:
  // "-5", "+5" and "" all fail here.
  if (token.empty() ||
      !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const char* end = token.data() + token.size();
  auto [stop, error] = std::from_chars(token.data(), end, value);
  // Digits alone may still be too large: "2147483648" gives an out-of-range error and is refused.
  return error == std::errc() && stop == end;
}

// The value is written before the range is checked, so after false it may hold a number outside
// low..high and must not be used.
bool readNumberIn(std::string_view token, std::int32_t low, std::int32_t high,
                  std::int32_t& value) {
  return readNumber(token, value) && value >= low && value <= high;
}

// The text before the first space and the text after it.
bool splitFirst(std::string_view text, std::string_view& head, std::string_view& rest) {
  // Only one space is consumed: "17  Name" gives "17" and " Name". Without a space both outputs
  // stay as they were.
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return false;
  head = text.substr(0, space);
  rest = text.substr(space + 1);
  return true;
}

// The text before the last space and the text after it.
bool splitLast(std::string_view text, std::string_view& rest, std::string_view& tail) {
  // The text is taken by value, so a caller may pass the same view as text and rest; the tail is
  // still cut from the unshortened copy.
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos) return false;
  rest = text.substr(0, space);
  tail = text.substr(space + 1);
  return true;
}

// "USER NAME FRAME AUTO TEXTURE", the name holding any spaces it was typed with.
bool readCreate(std::string_view args, GuildCommand& c) {
  // The three numbers are peeled off the end because the name may hold spaces. "17 Red Fox 2 1 3"
  // gives user 17, then texture 3, autoJoin 1 and frame 2, and "Red Fox" remains. With no name,
  // "17 2 1 3" runs out of spaces at the frame and is refused.
  std::string_view user, rest, frame, autoJoin, texture;
  std::int32_t f = 0, a = 0, t = 0;
  if (!splitFirst(args, user, rest) || !readNumber(user, c.id) || !splitLast(rest, rest, texture) ||
      !splitLast(rest, rest, autoJoin) || !splitLast(rest, rest, frame) ||
      !readNumberIn(frame, 1, 3, f) || !readNumberIn(autoJoin, 0, 1, a) ||
      !readNumberIn(texture, 1, 3, t)) {
    return false;
  }
  // An empty name can get this far when two spaces follow the user id; validName() refuses it
  // later.
  c.fields.name = std::string(rest);
  c.fields.frame = static_cast<std::int16_t>(f);
  c.fields.autoJoin = a == 1;
  c.fields.texture = static_cast<std::int16_t>(t);
  return true;
}

// Expects c.kind to be set already. hasArgs tells "AllClan" from "AllClan " with a trailing space:
// args is empty in both, but the second is refused. On false, some fields of c may already be
// filled.
bool readArguments(std::string_view args, bool hasArgs, GuildCommand& c) {
  std::string_view first, rest;
  switch (c.kind) {
    case Kind::kAll:
    case Kind::kMine:
      return !hasArgs;
    case Kind::kCreate:
      return readCreate(args, c);
    case Kind::kJoin:
    case Kind::kExit:
    case Kind::kDelete:
    case Kind::kMemberCard:
      return hasArgs && readNumber(args, c.id);
    case Kind::kSetJob:
      return splitFirst(args, first, rest) && readNumber(first, c.id) &&
             readNumberIn(rest, 1, 4, c.job);
    case Kind::kSetAuto: {
      std::int32_t on = 0;
      if (!splitFirst(args, first, rest) || !readNumber(first, c.id) ||
          !readNumberIn(rest, 0, 1, on)) {
        return false;
      }
      c.fields.autoJoin = on == 1;
      return true;
    }
    case Kind::kSetName:
    case Kind::kSetPost:
      // The rest is kept as typed, spaces included. "SetClanPost 5" does not read for want of a
      // second space, while "SetClanPost 5 " reads as an empty notice.
      if (!splitFirst(args, first, rest) || !readNumber(first, c.id)) return false;
      (c.kind == Kind::kSetName ? c.fields.name : c.fields.notice) = std::string(rest);
      return true;
    case Kind::kUnknown:
      break;
  }
  return false;
}

// A missing guild and a missing member share one code. The switch has no default, so compilers
// that check enum switches can point out a result added later; until it gets a case it would
// answer kFailed.
std::int16_t codeOf(GuildResult result) {
  switch (result) {
    case GuildResult::kDone:
      return Code::kDone;
    case GuildResult::kNameTaken:
      return Code::kNameTaken;
    case GuildResult::kInAGuild:
      return Code::kInAGuild;
    case GuildResult::kNoSuchGuild:
    case GuildResult::kNotMember:
      return Code::kNoSuchGuild;
    case GuildResult::kFull:
      return Code::kFull;
    case GuildResult::kFailed:
      break;
  }
  return Code::kFailed;
}

// Cups are summed in 64 bits but sent in 32: a total of 3000000000 goes out as 2147483647, and a
// negative one as 0.
std::int32_t clampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The pointer leads into guild.members, so it holds only while that record lives and its member
// list is unchanged.
const GuildMemberRecord* findMember(const GuildRecord& guild, std::int32_t playerId) {
  auto it = std::find_if(guild.members.begin(), guild.members.end(),
                         [playerId](const GuildMemberRecord& m) { return m.playerId == playerId; });
  return it == guild.members.end() ? nullptr : &*it;
}

// The different reasons checkShownName() can give collapse into one bool; callers answer kBadName
// for each of them.
bool validName(std::string_view name, const WordFilter& filter) {
  return checkShownName(name, filter, economy::kGuildNameCharacters) == code::kNameOk;
}

// The player's guild as the answer to a command that ended with `code`.
in::ClanState stateOf(Store& store, std::int32_t playerId, std::int16_t code) {
  in::ClanState state{.code = code};
  std::optional<GuildRecord> guild = store.guildOf(playerId);
  // A failed read replaces the command's own code, since there is no guild state to show with it.
  if (!guild) {
    state.code = Code::kFailed;
    return state;
  }
  // Guild id 0 means the player is in no guild. The code is still passed on, with the guild fields
  // left at their defaults.
  if (guild->guildId == 0) return state;
  std::int64_t cups = 0;
  for (const GuildMemberRecord& m : guild->members) {
    cups += m.cups;
    state.members.push_back(
        {.userId = m.playerId, .exp = m.exp, .cups = m.cups, .job = m.job, .name = m.nickname});
  }
  state.guildId = guild->guildId;
  // The level comes from the full 64-bit sum, not from the clamped number that is sent.
  state.level = economy::guildLevel(cups);
  state.cups = clampToInt(cups);
  state.name = guild->fields.name;
  state.frame = guild->fields.frame;
  state.texture = guild->fields.texture;
  state.autoJoin = guild->fields.autoJoin ? 1 : 0;
  state.notice = guild->fields.notice;
  return state;
}

in::ClanList guildList(Store& store) {
  std::optional<std::vector<GuildSummary>> guilds = store.listGuilds(economy::kGuildListRows);
  if (!guilds) return {.code = Code::kFailed};
  in::ClanList list;
  for (const GuildSummary& g : *guilds) {
    list.clans.push_back({.guildId = g.guildId,
                          .level = economy::guildLevel(g.cups),
                          .members = g.members,
                          .cups = clampToInt(g.cups),
                          .name = g.fields.name,
                          .frame = g.fields.frame,
                          .texture = g.fields.texture,
                          .autoJoin = static_cast<std::int16_t>(g.fields.autoJoin ? 1 : 0)});
  }
  return list;
}

in::MemberCard memberCard(Store& store, std::int32_t playerId, std::int32_t memberId) {
  // Starts as a refusal and changes only if the store fails or the two turn out to be in the same
  // guild. A player without a guild and a target outside it get the same code.
  in::MemberCard card{{.code = Code::kNoSuchGuild, .userId = memberId}};
  std::optional<GuildRecord> guild = store.guildOf(playerId);
  if (!guild) {
    card.code = Code::kFailed;
  } else if (guild->guildId != 0 && findMember(*guild, memberId)) {
    std::optional<PlayerData> member = store.loadPlayer(memberId);
    card.code = member ? Code::kDone : Code::kFailed;
    if (member) card.groups = member->groups;
  }
  return card;
}

// Joining admits at once only into a guild that admits so.
std::int16_t join(Store& store, std::int32_t playerId, std::int32_t guildId) {
  std::optional<GuildRecord> target = store.guildById(guildId);
  if (!target) return Code::kFailed;
  // The store answers a failed read with no record and an unknown guild with id 0, so the two get
  // different codes.
  if (target->guildId == 0) return Code::kNoSuchGuild;
  if (!target->fields.autoJoin) return Code::kClosed;
  // Whether the player already has a guild or this one is full is not checked here; both come back
  // as the store's result, with the member limit passed along.
  return codeOf(store.addGuildMember(guildId, playerId, economy::kGuildNewcomerJob,
                                     economy::kGuildMaxMembers));
}

// A leader has left `guild` (as it stood before): unless another member of job 1 stays, the
// member of the highest job left, the longest in the guild among equals, leads it now, so
// that someone can always manage it.
std::int16_t handOver(Store& store, const GuildRecord& guild, std::int32_t leaver) {
  const GuildMemberRecord* heir = nullptr;
  // The members come highest job first, then in the order they joined.
  for (const GuildMemberRecord& m : guild.members) {
    // The record was taken before the removal, so the leaver is still listed and has to be
    // skipped. With jobs 1 (the leaver), 2, 2 and 4, the first member of job 2 becomes the heir.
    if (m.playerId != leaver) {
      heir = &m;
      break;
    }
  }
  // No heir means the leaver was the last member; an heir who already has the founder's job means
  // the guild still has a leader. Neither case needs a write.
  if (heir == nullptr || heir->job == economy::kGuildFounderJob) return Code::kDone;
  const std::int16_t code =
      codeOf(store.setGuildJob(guild.guildId, heir->playerId, economy::kGuildFounderJob));
  if (code == Code::kDone) {
    logLine("guild %d: player %d left its lead; player %d leads it now", guild.guildId, leaver,
            heir->playerId);
  }
  return code;
}

// A command that changes the player's guild (or only asks for it), against the guild the
// player is in now.
std::int16_t change(Store& store, const WordFilter& filter, std::int32_t playerId,
                    const GuildCommand& c) {
  // Nothing to change: runGuildCommand() reads the guild for the answer after this returns.
  if (c.kind == Kind::kMine) return Code::kDone;
  if (c.kind == Kind::kCreate) {
    // The line names its user, but a guild can be founded only for the player the connection is
    // bound to.
    if (c.id != playerId) return Code::kNotAllowed;
    if (!validName(c.fields.name, filter)) return Code::kBadName;
    GuildFounding fields = c.fields;
    fields.notice = kFirstNotice;
    return codeOf(store.createGuild(playerId, fields));
  }
  if (c.kind == Kind::kJoin) return join(store, playerId, c.id);

  std::optional<GuildRecord> guild = store.guildOf(playerId);
  if (!guild) return Code::kFailed;
  // The commands below all act with the player's job, so a player not found in the member list is
  // turned away before any of them.
  const GuildMemberRecord* self = findMember(*guild, playerId);
  if (!self) return Code::kNoSuchGuild;
  const int myJob = self->job;
  const std::int32_t guildId = guild->guildId;
  // For SetClanJob and ExitClan c.id is a user; for the others it is a guild and must be the
  // player's own.
  switch (c.kind) {
    case Kind::kSetJob:
    case Kind::kExit: {
      const GuildMemberRecord* member = findMember(*guild, c.id);
      if (!member) return Code::kNoSuchGuild;
      const bool own = c.id == playerId;
      if (c.kind == Kind::kSetJob) {
        if (!maySetJob(own, myJob, member->job, c.job)) return Code::kNotAllowed;
        return codeOf(store.setGuildJob(guildId, c.id, c.job));
      }
      // Leaving needs no rank; expelling someone else does.
      if (!own && !mayManage(myJob, member->job)) return Code::kNotAllowed;
      const std::int16_t left = codeOf(store.removeGuildMember(guildId, c.id));
      // member still points into the record read before the removal, so the job the member had can
      // be read here.
      if (left == Code::kDone && member->job == economy::kGuildFounderJob) {
        return handOver(store, *guild, c.id);
      }
      return left;
    }
    case Kind::kDelete:
      // No job is asked for: being the only member left is what counts.
      if (c.id != guildId) return Code::kNoSuchGuild;
      // Only the last member takes the guild away; the others leave it.
      if (guild->members.size() != 1) return Code::kNotAllowed;
      return codeOf(store.deleteGuild(guildId));
    case Kind::kSetAuto:
      if (c.id != guildId) return Code::kNoSuchGuild;
      // Members of the newcomer job may not change settings; those of a higher job may.
      if (myJob >= economy::kGuildNewcomerJob) return Code::kNotAllowed;
      return codeOf(store.setGuildAutoJoin(guildId, c.fields.autoJoin));
    case Kind::kSetName:
    case Kind::kSetPost:
      if (c.id != guildId) return Code::kNoSuchGuild;
      if (myJob >= economy::kGuildNewcomerJob) return Code::kNotAllowed;
      if (c.kind == Kind::kSetName) {
        if (!validName(c.fields.name, filter)) return Code::kBadName;
        return codeOf(store.renameGuild(guildId, c.fields.name));
      }
      // An empty notice passes, which lets managers clear it.
      if (!isCleanShownText(c.fields.notice, economy::kGuildNoticeCharacters)) {
        return Code::kBadNotice;
      }
      return codeOf(store.setGuildNotice(guildId, c.fields.notice));
    default:
      return Code::kMalformed;
  }
}

}  // namespace

GuildCommand parseGuildCommand(std::string_view line) {
  GuildCommand c;
  const std::size_t space = line.find(' ');
  // Without a space, find() gives npos and substr() takes the whole line as the keyword. The match
  // is exact, including case.
  const std::string_view keyword = line.substr(0, space);
  for (const Keyword& k : kKeywords) {
    if (k.text == keyword) c.kind = k.kind;
  }
  if (c.kind == Kind::kUnknown) return c;
  const bool hasArgs = space != std::string_view::npos;
  const std::string_view args = hasArgs ? line.substr(space + 1) : std::string_view{};
  // The kind stays set on a malformed line, so that runGuildCommand() can still choose the answer
  // type that fits the command.
  c.malformed = !readArguments(args, hasArgs, c);
  return c;
}

// Equals cannot manage each other: job 2 over job 2 fails, as 2 < 2 is false.
bool mayManage(int actorJob, int memberJob) {
  return actorJob < economy::kGuildNewcomerJob && actorJob < memberJob;
}

// One's own job can only go down in rank, to a larger number. For others, the new job may equal
// the actor's but not outrank it: an actor of job 2 may raise a member of job 3 to 2, but not to
// 1.
bool maySetJob(bool self, int actorJob, int memberJob, int newJob) {
  if (newJob < economy::kGuildFounderJob || newJob > economy::kGuildNewcomerJob) return false;
  if (self) return newJob > actorJob;
  return mayManage(actorJob, memberJob) && newJob >= actorJob;
}

GuildAnswer runGuildCommand(Store& store, const WordFilter& filter, std::int32_t playerId,
                            std::string_view line) {
  const GuildCommand c = parseGuildCommand(line);
  std::int16_t code = Code::kMalformed;
  GuildAnswer answer;
  // A refused line still gets the answer type its command would have had; an unknown keyword gets
  // the player's guild state with the malformed code.
  if (c.kind == Kind::kUnknown || c.malformed) {
    if (c.kind == Kind::kAll) {
      answer = in::ClanList{.code = code};
    } else if (c.kind == Kind::kMemberCard) {
      answer = in::MemberCard{{.code = code}};
    } else {
      answer = stateOf(store, playerId, code);
    }
  } else if (c.kind == Kind::kAll) {
    in::ClanList list = guildList(store);
    // The code is copied out before the list is moved into the answer, because the log check below
    // needs it.
    code = list.code;
    answer = std::move(list);
  } else if (c.kind == Kind::kMemberCard) {
    in::MemberCard card = memberCard(store, playerId, c.id);
    code = card.code;
    answer = std::move(card);
  } else {
    code = change(store, filter, playerId, c);
    // Read after change() has written, so success and refusal alike answer with the stored state.
    answer = stateOf(store, playerId, code);
  }
  if (code != Code::kDone) {
    // Only the keyword from the table is logged, not the text the player sent.
    logLine("player %d: %s refused (code %d)", playerId,
            c.kind == Kind::kUnknown ? "a line that is no guild command" : keywordOf(c.kind), code);
  }
  return answer;
}

}  // namespace server
