/*
 * Pairs searchers across instances with two Lua scripts, each of which Redis runs as one
 * uninterrupted step. They share a list of waiting players, a hash from player to instance, and a
 * short-lived match key for a player who was taken. A join fills the list and hash or takes from
 * them and writes the match key; a leave clears the one or consumes the other.
 */
#include "cluster/ClusterQueue.h"

#include <charconv>

#include "cluster/ClusterKeys.h"
#include "cluster/RedisScript.h"

namespace server::cluster {
namespace {

// KEYS[1] the queue, KEYS[2] the searchers' instances; ARGV[1] the player, ARGV[2] his
// instance, ARGV[3] the instance key prefix, ARGV[4] the match key prefix. Searchers of
// instances that are gone are passed over and dropped.
const RedisScript& joinScript() {
  // The hash decides who is waiting. A match key left from an earlier search is deleted first, or
  // a later leave would report the old opponent. If 7 waits on instance A and 9 joins from B, the
  // key of 7 holds "9 B" for 60 seconds and the reply is matched, 7, A. Each pass pops one entry,
  // so the loop ends at the latest with an empty list and the joiner queued.
  static const RedisScript script(R"lua(
if redis.call('HEXISTS', KEYS[2], ARGV[1]) == 1 then return {'queued'} end
redis.call('DEL', ARGV[4] .. ARGV[1])
while true do
  local other = redis.call('LPOP', KEYS[1])
  if not other then
    redis.call('RPUSH', KEYS[1], ARGV[1])
    redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
    return {'queued'}
  end
  local instance = redis.call('HGET', KEYS[2], other)
  redis.call('HDEL', KEYS[2], other)
  if instance and other ~= ARGV[1] and redis.call('EXISTS', ARGV[3] .. instance) == 1 then
    redis.call('SET', ARGV[4] .. other, ARGV[1] .. ' ' .. ARGV[2], 'EX', 60)
    return {'matched', other, instance}
  end
end
)lua");
  return script;
}

// KEYS as for joining; ARGV[1] the player, ARGV[2] the match key prefix.
const RedisScript& leaveScript() {
  // HDEL doubles as the test for still waiting, since a join that takes a player removes his field
  // in the same step. A match is told once: its key is deleted on reading, and a second leave
  // hears absent.
  static const RedisScript script(R"lua(
if redis.call('HDEL', KEYS[2], ARGV[1]) == 1 then
  redis.call('LREM', KEYS[1], 0, ARGV[1])
  return {'left'}
end
local match = redis.call('GET', ARGV[2] .. ARGV[1])
if not match then return {'absent'} end
redis.call('DEL', ARGV[2] .. ARGV[1])
local space = string.find(match, ' ', 1, true)
return {'matched', string.sub(match, 1, space - 1), string.sub(match, space + 1)}
)lua");
  return script;
}

// The number must reach the end of the text: "12" passes, while "12x", empty text and values
// beyond 32 bits fail.
bool parsePlayer(const std::string& text, std::int32_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

ClusterQueue::Outcome outcomeOf(const RedisReply& reply) {
  using Type = ClusterQueue::Outcome::Type;
  // Starts as Unavailable and stays so for an error reply, an unknown word or a match whose player
  // does not parse.
  ClusterQueue::Outcome outcome;
  if (reply.type != RedisReply::Type::Array || reply.elements.empty()) return outcome;
  const std::string& word = reply.elements[0].text;
  if (word == "queued") outcome.type = Type::Queued;
  if (word == "left") outcome.type = Type::Left;
  if (word == "absent") outcome.type = Type::Absent;
  if (word == "matched" && reply.elements.size() == 3 &&
      parsePlayer(reply.elements[1].text, outcome.opponent)) {
    outcome.type = Type::Matched;
    outcome.instance = reply.elements[2].text;
  }
  return outcome;
}

}  // namespace

ClusterQueue::ClusterQueue(RedisConnection& redis, InstanceChannel& channel)
    : redis_(redis), channel_(channel) {}

void ClusterQueue::join(std::int32_t player, Done done) {
  joinScript().run(redis_, {kQueueKey, kQueueInstancesKey},
                   {std::to_string(player), channel_.id(), kInstanceKeyPrefix, kMatchKeyPrefix},
                   [this, player, done = std::move(done)](const RedisReply& reply) {
                     const Outcome outcome = outcomeOf(reply);
                     if (outcome.type == Outcome::Type::Matched) {
                       // Written from the receiver's side, so the roles swap: when 9 takes 7, the
                       // message carries player 7 and opponent 9.
                       ClusterMessage matched;
                       matched.kind = ClusterMessageKind::Matched;
                       matched.player = outcome.opponent;
                       matched.opponent = player;
                       channel_.send(outcome.instance, std::move(matched));
                     }
                     done(outcome);
                   });
}

void ClusterQueue::leave(std::int32_t player, Done done) {
  leaveScript().run(redis_, {kQueueKey, kQueueInstancesKey},
                    {std::to_string(player), kMatchKeyPrefix},
                    [done = std::move(done)](const RedisReply& reply) { done(outcomeOf(reply)); });
}

}  // namespace server::cluster
