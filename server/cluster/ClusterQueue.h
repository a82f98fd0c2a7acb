// The one matchmaking queue of all instances. Joining takes the longest-waiting searcher
// of a live instance, or queues the joiner, in one Lua step inside Redis: no searcher is
// taken twice, none meets himself. The searcher taken hears it through his instance's
// channel (Matched); his bot wait stays on his own instance, and when it ends, leave() says
// whether he was still waiting (he plays the bot) or was taken meanwhile (and by whom).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cluster/InstanceChannel.h"
#include "cluster/RedisConnection.h"

namespace server::cluster {

class ClusterQueue {
 public:
  struct Outcome {
    enum class Type {
      Unavailable,
      // join: waiting in the queue now (also when he already was).
      Queued,
      // join: opponent from instance was waiting and is his; leave: he had been taken.
      Matched,
      // leave: he was still waiting and is out of the queue now.
      Left,
      // leave: he was neither waiting nor taken.
      Absent,
    };
    Type type = Type::Unavailable;
    std::int32_t opponent = 0;
    std::string instance;
  };
  using Done = std::function<void(const Outcome&)>;

  // Lives as long as redis, as the channel does (answers still owed are dropped with it).
  ClusterQueue(RedisConnection& redis, InstanceChannel& channel);

  // On Matched, the opponent's instance is sent Matched for him (opponent: player).
  void join(std::int32_t player, Done done);
  void leave(std::int32_t player, Done done);

 private:
  RedisConnection& redis_;
  InstanceChannel& channel_;
};

}  // namespace server::cluster
