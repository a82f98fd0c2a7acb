/*
 * Keeps a key with a time to live in Redis while this instance runs, and tells whether another
 * instance's key exists. start() writes the key at once, and again on each new connection and each
 * heartbeat; every write restarts the expiry. Callbacks hold alive_ weakly, so one that runs after
 * destruction returns before touching a member.
 */
#include "cluster/InstanceRegistry.h"

#include <cstdio>
#include <random>

#include "Log.h"
#include "cluster/ClusterKeys.h"

namespace server::cluster {

std::string makeInstanceId() {
  std::random_device random;
  // Two numbers of eight digits each, and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", random(), random());
  return text;
}

InstanceRegistry::InstanceRegistry(asio::io_context& io, RedisConnection& redis, std::string id,
                                   std::string description, std::chrono::milliseconds timeToLive)
    : redis_(redis),
      id_(std::move(id)),
      description_(std::move(description)),
      timeToLive_(timeToLive),
      heartbeat_(io) {}

InstanceRegistry::~InstanceRegistry() {
  heartbeat_.cancel();
  // A clean stop leaves at once rather than after the time to live.
  redis_.command({"DEL", instanceKey(id_)});
}

void InstanceRegistry::start() {
  const std::weak_ptr<bool> alive = alive_;
  redis_.onConnected([this, alive] {
    if (!alive.expired()) beat();
  });
  // While Redis is not connected yet this write is refused, and the hook above makes up for it.
  beat();
  scheduleBeat();
}

void InstanceRegistry::beat() {
  const std::weak_ptr<bool> alive = alive_;
  redis_.command({"SET", instanceKey(id_), description_, "PX", std::to_string(timeToLive_.count())},
                 [this, alive](const RedisReply& reply) {
                   // Later beats pass here too, but only the first one Redis accepts is logged.
                   if (alive.expired() || reply.type != RedisReply::Type::Status || announced_) {
                     return;
                   }
                   announced_ = true;
                   logLine(
                       "cluster: instance %s registered in Redis at %s (heartbeat every %lld ms, "
                       "gone %lld ms after the last)",
                       id_.c_str(), redis_.address().text().c_str(),
                       static_cast<long long>(timeToLive_.count() / 3),
                       static_cast<long long>(timeToLive_.count()));
                 });
}

void InstanceRegistry::scheduleBeat() {
  // With 5000 ms to live the next beat comes after 1666 ms, so a single lost beat does not let the
  // key expire.
  heartbeat_.expires_after(timeToLive_ / 3);
  const std::weak_ptr<bool> alive = alive_;
  heartbeat_.async_wait([this, alive](const asio::error_code& error) {
    if (error || alive.expired()) return;
    beat();
    scheduleBeat();
  });
}

void InstanceRegistry::alive(const std::string& id, std::function<void(std::optional<bool>)> done) {
  redis_.command({"EXISTS", instanceKey(id)}, [done = std::move(done)](const RedisReply& reply) {
    // A connection that is down gives an empty reply, not an integer; the caller can thus tell
    // unknown from gone.
    if (reply.type != RedisReply::Type::Integer) return done(std::nullopt);
    done(reply.integer == 1);
  });
}

}  // namespace server::cluster
