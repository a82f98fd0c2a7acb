#include "cluster/Presence.h"

#include "cluster/ClusterKeys.h"
#include "cluster/RedisScript.h"

namespace server::cluster {
namespace {

// KEYS[1] the player's entry; ARGV[1] the claiming instance, ARGV[2] the instance key prefix.
// The previous holder, when he is another live instance.
const RedisScript& claimScript() {
  static const RedisScript script(R"lua(
local old = redis.call('GET', KEYS[1])
redis.call('SET', KEYS[1], ARGV[1])
if old and old ~= ARGV[1] and redis.call('EXISTS', ARGV[2] .. old) == 1 then return old end
return false
)lua");
  return script;
}

// KEYS[1] the player's entry; ARGV[1] the releasing instance. 1 when the entry was his.
const RedisScript& releaseScript() {
  static const RedisScript script(R"lua(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)lua");
  return script;
}

// KEYS[1] the player's entry; ARGV[1] the instance key prefix. The holder, if he is alive.
const RedisScript& lookupScript() {
  static const RedisScript script(R"lua(
local holder = redis.call('GET', KEYS[1])
if holder and redis.call('EXISTS', ARGV[1] .. holder) == 1 then return holder end
return false
)lua");
  return script;
}

Presence::Where whereOf(const RedisReply& reply) {
  Presence::Where where;
  where.known = reply.type == RedisReply::Type::String || reply.type == RedisReply::Type::Nil;
  if (reply.type == RedisReply::Type::String) where.instance = reply.text;
  return where;
}

}  // namespace

Presence::Presence(RedisConnection& redis, InstanceChannel& channel)
    : redis_(redis), channel_(channel) {}

void Presence::claim(std::int32_t player, Done done) {
  claimScript().run(redis_, {presenceKey(player)}, {channel_.id(), kInstanceKeyPrefix},
                    [this, player, done = std::move(done)](const RedisReply& reply) {
                      const Where where = whereOf(reply);
                      if (!where.instance.empty()) {
                        ClusterMessage close;
                        close.kind = ClusterMessageKind::CloseOlder;
                        close.player = player;
                        channel_.send(where.instance, std::move(close));
                      }
                      if (done) done(where);
                    });
}

void Presence::release(std::int32_t player, std::function<void(bool)> done) {
  releaseScript().run(redis_, {presenceKey(player)}, {channel_.id()},
                      [done = std::move(done)](const RedisReply& reply) {
                        if (done)
                          done(reply.type == RedisReply::Type::Integer && reply.integer == 1);
                      });
}

void Presence::lookup(std::int32_t player, Done done) {
  lookupScript().run(redis_, {presenceKey(player)}, {kInstanceKeyPrefix},
                     [done = std::move(done)](const RedisReply& reply) { done(whereOf(reply)); });
}

}  // namespace server::cluster
