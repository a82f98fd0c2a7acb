// The guild part of the SQL store: guilds, their members and their jobs.

#include <ctime>

#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

constexpr const char* kMembershipOf = "SELECT guild_id FROM guild_members WHERE player_id = ?";
constexpr const char* kGuildById =
    "SELECT name, frame, texture, auto_join, notice FROM guilds WHERE guild_id = ?";
// Members come sorted by job number and, within a job, by `seq`, which grows in the order they
// joined. The join drops a member row that has no account, and a NULL nickname is turned into an
// empty string.
constexpr const char* kMembersOf =
    "SELECT m.player_id, COALESCE(a.nickname, ''), a.cups, a.exp, m.job FROM guild_members m "
    "JOIN accounts a ON a.player_id = m.player_id WHERE m.guild_id = ? ORDER BY m.job, m.seq";
// COUNT(*) gives a row even when nothing matches, so an unknown guild reads as 0. That is why the
// callers take a missing row for a failure.
constexpr const char* kMemberCount = "SELECT COUNT(*) FROM guild_members WHERE guild_id = ?";
// The numbered parameters let the guild id be bound once and used twice. The new `seq` is the
// guild's highest plus one: an empty guild gives 1, and a guild holding 1, 2 and 4 gives 5, so
// gaps are not filled.
constexpr const char* kInsertMember =
    "INSERT INTO guild_members (player_id, guild_id, job, seq) VALUES (?1, ?2, ?3, "
    "(SELECT COALESCE(MAX(seq), 0) + 1 FROM guild_members WHERE guild_id = ?2))";
constexpr const char* kNameOwner = "SELECT guild_id FROM guilds WHERE name = ?";

}  // namespace

// The count belongs to the connection and not to one statement, so it has to be read right after
// the exec() it is meant for, before another write replaces it.
int SqlStore::changedRows() const { return db_->changedRows(); }

// Prepares a statement that lives only as long as the calling method's local variable. The guild
// methods use it for their own queries, while mail and orders keep theirs prepared as members of
// the store.
bool SqlStore::prepareOn(SqlStatement& statement, const char* sql) {
  return statement.prepare(db_.get(), sql);
}

// The guild that owns `name`, 0 for none, -1 on a failure.
std::int64_t SqlStore::nameOwner(std::string_view name) {
  // Declared before the run that uses it: locals are destroyed in reverse order, so the run ends
  // while its statement still exists.
  SqlStatement owner;
  if (!prepareOn(owner, kNameOwner)) return -1;
  SqlStatement::Run row = owner.run();
  row.bind(1, name);
  if (row.next()) return row.integer(0);
  // next() gives false both at the end of the rows and on an error, and only failed() tells them
  // apart. Returning 0 and -1 for these cases relies on real guild ids being positive.
  return row.failed() ? -1 : 0;
}

// The guild the player is in, 0 for none, -1 on a failure.
std::int64_t SqlStore::membershipOf(std::int32_t playerId) {
  SqlStatement membership;
  if (!prepareOn(membership, kMembershipOf)) return -1;
  SqlStatement::Run row = membership.run();
  row.bind(1, playerId);
  if (row.next()) return row.integer(0);
  return row.failed() ? -1 : 0;
}

// Checks neither an existing membership nor the guild's size; createGuild() and addGuildMember()
// do that first. Both call it inside their write transaction, so the `seq` worked out from the
// current maximum belongs to the same unit of work as the insert.
bool SqlStore::insertMember(std::int64_t guildId, std::int32_t playerId, int job) {
  SqlStatement insert;
  return prepareOn(insert, kInsertMember) &&
         insert.run().bind(1, playerId).bind(2, guildId).bind(3, job).exec();
}

// Checks and inserts share one write transaction, so the answers about the founder and the name
// still hold when the rows go in. Each early return leaves before commit(), and a guild is
// therefore not kept without its founder.
GuildResult SqlStore::createGuild(std::int32_t founder, const GuildFounding& guild) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GuildResult::kFailed;
  {
    // The inner block ends the run of the shared `accountById_` statement before the next queries
    // start. Only the existence of the row matters here; its columns are not read.
    SqlStatement::Run account = accountById_.run();
    account.bind(1, founder);
    if (!account.next()) return account.failed() ? GuildResult::kFailed : GuildResult::kNoSuchGuild;
  }
  const std::int64_t current = membershipOf(founder);
  // One test covers two cases: a negative value is a failed lookup, a positive one the guild the
  // founder is already in. The name check below works the same way.
  if (current != 0) return current < 0 ? GuildResult::kFailed : GuildResult::kInAGuild;
  const std::int64_t owner = nameOwner(guild.name);
  if (owner != 0) return owner < 0 ? GuildResult::kFailed : GuildResult::kNameTaken;
  SqlStatement insert;
  if (!prepareOn(insert,
                 "INSERT INTO guilds (name, frame, texture, auto_join, notice, created_at) "
                 "VALUES (?, ?, ?, ?, ?, ?)") ||
      !insert.run()
           .bind(1, guild.name)
           .bind(2, guild.frame)
           .bind(3, guild.texture)
           .bind(4, guild.autoJoin ? 1 : 0)
           .bind(5, guild.notice)
           .bind(6, static_cast<std::int64_t>(std::time(nullptr)))
           .exec()) {
    return GuildResult::kFailed;
  }
  // Must be read before insertMember(), because that call inserts a row of its own on the same
  // connection.
  const std::int64_t guildId = db_->lastInsertId();
  // The founder gets job 1 and, as the first member, `seq` 1.
  if (!insertMember(guildId, founder, 1)) return GuildResult::kFailed;
  return write.commit() ? GuildResult::kDone : GuildResult::kFailed;
}

// Has three outcomes: nullopt for a failure, a default GuildRecord when no such guild exists, and
// a filled record otherwise. Callers have to tell the last two apart by the record's contents. It
// opens no transaction itself; guildOf() and guildById() do, so that the fields and the member
// list describe the same moment.
std::optional<GuildRecord> SqlStore::readGuild(std::int64_t guildId) {
  SqlStatement fields, members;
  if (!prepareOn(fields, kGuildById) || !prepareOn(members, kMembersOf)) return std::nullopt;
  GuildRecord record;
  {
    SqlStatement::Run row = fields.run();
    row.bind(1, guildId);
    if (!row.next()) {
      if (row.failed()) return std::nullopt;
      return record;
    }
    record.guildId = static_cast<std::int32_t>(guildId);
    record.fields = {.name = row.text(0),
                     .frame = static_cast<std::int16_t>(row.integer(1)),
                     .texture = static_cast<std::int16_t>(row.integer(2)),
                     .autoJoin = row.integer(3) != 0,
                     .notice = row.text(4)};
  }
  SqlStatement::Run row = members.run();
  row.bind(1, guildId);
  while (row.next()) {
    record.members.push_back({.playerId = static_cast<std::int32_t>(row.integer(0)),
                              .nickname = row.text(1),
                              .cups = static_cast<std::int32_t>(row.integer(2)),
                              .exp = static_cast<std::int32_t>(row.integer(3)),
                              .job = static_cast<std::int16_t>(row.integer(4))});
  }
  // A loop that broke off on an error looks like one that reached the end, so without this test a
  // shortened member list would pass for the whole guild.
  if (row.failed()) return std::nullopt;
  return record;
}

// Looks up the membership and reads the guild in one read transaction, so the guild cannot change
// between the two steps. A player without a guild gets an empty record, not nullopt.
std::optional<GuildRecord> SqlStore::guildOf(std::int32_t playerId) {
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  const std::int64_t guildId = membershipOf(playerId);
  if (guildId < 0) return std::nullopt;
  if (guildId == 0) return GuildRecord{};
  return readGuild(guildId);
}

std::optional<GuildRecord> SqlStore::guildById(std::int32_t guildId) {
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  return readGuild(guildId);
}

// Ranks guilds by the summed cups of their members, the lower guild id first among equals: members
// with 300 and 200 cups give 500. Both joins are inner, so a guild without a member who has an
// account is not listed, and COUNT(*) counts just the members with accounts.
std::optional<std::vector<GuildSummary>> SqlStore::listGuilds(int limit) {
  SqlStatement list;
  if (!prepareOn(list,
                 "SELECT g.guild_id, g.name, g.frame, g.texture, g.auto_join, COUNT(*), "
                 "SUM(a.cups) AS cups FROM guilds g "
                 "JOIN guild_members m ON m.guild_id = g.guild_id "
                 "JOIN accounts a ON a.player_id = m.player_id "
                 "GROUP BY g.guild_id ORDER BY cups DESC, g.guild_id LIMIT ?")) {
    return std::nullopt;
  }
  std::vector<GuildSummary> guilds;
  SqlStatement::Run row = list.run();
  row.bind(1, limit);
  while (row.next()) {
    // The query does not select the notice, so that field keeps its default in a summary.
    guilds.push_back({.guildId = static_cast<std::int32_t>(row.integer(0)),
                      .fields = {.name = row.text(1),
                                 .frame = static_cast<std::int16_t>(row.integer(2)),
                                 .texture = static_cast<std::int16_t>(row.integer(3)),
                                 .autoJoin = row.integer(4) != 0},
                      .members = static_cast<std::int32_t>(row.integer(5)),
                      .cups = row.integer(6)});
  }
  if (row.failed()) return std::nullopt;
  return guilds;
}

// Counting and inserting happen in one write transaction, so two joins cannot both take the last
// place.
GuildResult SqlStore::addGuildMember(std::int32_t guildId, std::int32_t playerId, int job,
                                     int maxMembers) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GuildResult::kFailed;
  const std::int64_t current = membershipOf(playerId);
  if (current != 0) return current < 0 ? GuildResult::kFailed : GuildResult::kInAGuild;
  SqlStatement count;
  if (!prepareOn(count, kMemberCount)) return GuildResult::kFailed;
  {
    SqlStatement::Run row = count.run();
    row.bind(1, guildId);
    if (!row.next()) return GuildResult::kFailed;
    // An empty count stands for a missing guild. This works because createGuild() adds the founder
    // together with the guild and removeGuildMember() drops the guild along with its last member.
    if (row.integer(0) == 0) return GuildResult::kNoSuchGuild;
    // With a limit of 30, a guild of 29 takes one more and a guild of 30 answers kFull.
    if (row.integer(0) >= maxMembers) return GuildResult::kFull;
  }
  if (!insertMember(guildId, playerId, job)) return GuildResult::kFailed;
  return write.commit() ? GuildResult::kDone : GuildResult::kFailed;
}

// Removes the member and, if nobody is left, the guild too, in one transaction. The jobs of those
// who stay are not touched, even when the one leaving held job 1.
GuildResult SqlStore::removeGuildMember(std::int32_t guildId, std::int32_t playerId) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GuildResult::kFailed;
  // All three are prepared before the first delete, so a statement that cannot be prepared ends
  // the call before a row has changed.
  SqlStatement remove, count, drop;
  if (!prepareOn(remove, "DELETE FROM guild_members WHERE guild_id = ? AND player_id = ?") ||
      !prepareOn(count, kMemberCount) ||
      !prepareOn(drop, "DELETE FROM guilds WHERE guild_id = ?")) {
    return GuildResult::kFailed;
  }
  if (!remove.run().bind(1, guildId).bind(2, playerId).exec()) return GuildResult::kFailed;
  // The delete matches guild and player together, so a player of another guild changes no row and
  // ends here.
  if (changedRows() != 1) return GuildResult::kNotMember;
  {
    SqlStatement::Run row = count.run();
    row.bind(1, guildId);
    if (!row.next()) return GuildResult::kFailed;
    if (row.integer(0) == 0 && !drop.run().bind(1, guildId).exec()) return GuildResult::kFailed;
  }
  return write.commit() ? GuildResult::kDone : GuildResult::kFailed;
}

// A single UPDATE needs no transaction around it. The job number is stored as given, and other
// members' jobs stay as they are.
GuildResult SqlStore::setGuildJob(std::int32_t guildId, std::int32_t playerId, int job) {
  SqlStatement update;
  if (!prepareOn(update, "UPDATE guild_members SET job = ? WHERE guild_id = ? AND player_id = ?") ||
      !update.run().bind(1, job).bind(2, guildId).bind(3, playerId).exec()) {
    return GuildResult::kFailed;
  }
  return changedOneRow() ? GuildResult::kDone : GuildResult::kNotMember;
}

GuildResult SqlStore::renameGuild(std::int32_t guildId, std::string_view name) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GuildResult::kFailed;
  const std::int64_t owner = nameOwner(name);
  if (owner < 0) return GuildResult::kFailed;
  // A guild may be given the name it already has: for guild 7, owner 7 passes and owner 9 is
  // kNameTaken.
  if (owner != 0 && owner != guildId) return GuildResult::kNameTaken;
  SqlStatement update;
  if (!prepareOn(update, "UPDATE guilds SET name = ? WHERE guild_id = ?") ||
      !update.run().bind(1, name).bind(2, guildId).exec()) {
    return GuildResult::kFailed;
  }
  // A free name says nothing about whether the guild exists; only the UPDATE's row count shows
  // that.
  if (!changedOneRow()) return GuildResult::kNoSuchGuild;
  return write.commit() ? GuildResult::kDone : GuildResult::kFailed;
}

GuildResult SqlStore::setGuildNotice(std::int32_t guildId, std::string_view notice) {
  SqlStatement update;
  if (!prepareOn(update, "UPDATE guilds SET notice = ? WHERE guild_id = ?") ||
      !update.run().bind(1, notice).bind(2, guildId).exec()) {
    return GuildResult::kFailed;
  }
  return changedOneRow() ? GuildResult::kDone : GuildResult::kNoSuchGuild;
}

// Stored as 1 or 0, which readGuild() and listGuilds() turn back into a bool by comparing with 0.
GuildResult SqlStore::setGuildAutoJoin(std::int32_t guildId, bool autoJoin) {
  SqlStatement update;
  if (!prepareOn(update, "UPDATE guilds SET auto_join = ? WHERE guild_id = ?") ||
      !update.run().bind(1, autoJoin ? 1 : 0).bind(2, guildId).exec()) {
    return GuildResult::kFailed;
  }
  return changedOneRow() ? GuildResult::kDone : GuildResult::kNoSuchGuild;
}

// The members go first and the guild last, because the row count tested below has to be that of
// the guild's delete. With the order turned round, it would count members instead.
GuildResult SqlStore::deleteGuild(std::int32_t guildId) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GuildResult::kFailed;
  SqlStatement members, guild;
  if (!prepareOn(members, "DELETE FROM guild_members WHERE guild_id = ?") ||
      !prepareOn(guild, "DELETE FROM guilds WHERE guild_id = ?") ||
      !members.run().bind(1, guildId).exec() || !guild.run().bind(1, guildId).exec()) {
    return GuildResult::kFailed;
  }
  if (!changedOneRow()) return GuildResult::kNoSuchGuild;
  return write.commit() ? GuildResult::kDone : GuildResult::kFailed;
}

}  // namespace server
