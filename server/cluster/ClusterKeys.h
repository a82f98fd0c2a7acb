// The names the cluster's parts keep in Redis, in one place.
#pragma once

#include <cstdint>
#include <string>

namespace server::cluster {

// An instance's registration, expiring unless its heartbeat renews it: what it says of itself.
inline const std::string kInstanceKeyPrefix = "korvel:instance:";
// Which instance holds a player: the instance's id.
inline const std::string kPresenceKeyPrefix = "korvel:presence:";
// The channel every message to an instance goes through.
inline const std::string kInstanceChannelPrefix = "korvel:to:";
// The matchmaking queue: searchers in the order they came, and the instance of each.
inline const std::string kQueueKey = "korvel:queue";
inline const std::string kQueueInstancesKey = "korvel:queue:instances";
// A searcher taken from the queue: "OPPONENT INSTANCE", until his instance has heard so.
inline const std::string kMatchKeyPrefix = "korvel:match:";

inline std::string instanceKey(const std::string& id) { return kInstanceKeyPrefix + id; }
inline std::string instanceChannel(const std::string& id) { return kInstanceChannelPrefix + id; }
inline std::string presenceKey(std::int32_t player) {
  return kPresenceKeyPrefix + std::to_string(player);
}

}  // namespace server::cluster
