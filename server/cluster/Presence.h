// Which instance holds which player ("korvel:presence:PLAYER" holds the instance's id). An
// entry is only believed while its instance is registered, so the players of a dead
// instance are nowhere once its key has expired, without a write per player.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cluster/InstanceChannel.h"
#include "cluster/RedisConnection.h"

namespace server::cluster {

class Presence {
 public:
  // What Redis said about where a player is.
  struct Where {
    bool known = false;    // false: Redis was unavailable
    std::string instance;  // empty: on no live instance
  };
  using Done = std::function<void(const Where&)>;

  // channel is this instance's own; its id is the one written for our players. Both, and
  // this object, live as long as redis (answers still owed are dropped with it).
  Presence(RedisConnection& redis, InstanceChannel& channel);

  // player logged in here. If another live instance held him, it is sent CloseOlder for
  // him; done hears that instance (empty when none).
  void claim(std::int32_t player, Done done = {});
  // player's connection here closed: his entry goes, unless another instance holds him now.
  void release(std::int32_t player, std::function<void(bool released)> done = {});
  void lookup(std::int32_t player, Done done);

 private:
  RedisConnection& redis_;
  InstanceChannel& channel_;
};

}  // namespace server::cluster
