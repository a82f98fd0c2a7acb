// The store's guilds and their members.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace server {

class GuildStore {
 public:
  virtual ~GuildStore() = default;

  // A player is in one guild at most. The caller has checked the rules of jobs and the texts;
  // the store keeps names unique byte for byte and deletes a guild its last member leaves.
  // A new guild with the founder as its only member, at job 1: kInAGuild when the founder is
  // in one, kNameTaken, kNoSuchGuild for an unknown founder.
  virtual GuildResult createGuild(std::int32_t founder, const GuildFounding& guild) = 0;
  // The guild the player is in (guildId 0 for none); nothing on a storage failure.
  virtual std::optional<GuildRecord> guildOf(std::int32_t playerId) = 0;
  // A guild by its id (guildId 0 when there is none).
  virtual std::optional<GuildRecord> guildById(std::int32_t guildId) = 0;
  // At most `limit` guilds, most cups first (the older first among equals).
  virtual std::optional<std::vector<GuildSummary>> listGuilds(int limit) = 0;
  // The player joins at `job` unless already in a guild or the guild holds maxMembers.
  virtual GuildResult addGuildMember(std::int32_t guildId, std::int32_t playerId, int job,
                                     int maxMembers) = 0;
  // The member leaves (or is expelled); the guild goes with its last member.
  virtual GuildResult removeGuildMember(std::int32_t guildId, std::int32_t playerId) = 0;
  virtual GuildResult setGuildJob(std::int32_t guildId, std::int32_t playerId, int job) = 0;
  virtual GuildResult renameGuild(std::int32_t guildId, std::string_view name) = 0;
  virtual GuildResult setGuildNotice(std::int32_t guildId, std::string_view notice) = 0;
  // Whether a join request is admitted at once.
  virtual GuildResult setGuildAutoJoin(std::int32_t guildId, bool autoJoin) = 0;
  // The guild and every membership in it.
  virtual GuildResult deleteGuild(std::int32_t guildId) = 0;
};

}  // namespace server
