// This instance's entry in Redis: a key that expires unless a heartbeat renews it, so a dead
// instance drops out within its time to live. Registered on every (re)connection; deleted on
// a clean stop.
#pragma once

#include <asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cluster/RedisConnection.h"

namespace server::cluster {

// A fresh instance id: 16 random hex digits (two instances, or one restarted, never share).
std::string makeInstanceId();

class InstanceRegistry {
 public:
  // description is what the key holds (where the instance listens, say); the heartbeat
  // renews the key every third of timeToLive.
  InstanceRegistry(asio::io_context& io, RedisConnection& redis, std::string id,
                   std::string description,
                   std::chrono::milliseconds timeToLive = std::chrono::seconds(5));
  ~InstanceRegistry();
  InstanceRegistry(const InstanceRegistry&) = delete;
  InstanceRegistry& operator=(const InstanceRegistry&) = delete;

  void start();
  const std::string& id() const { return id_; }
  // Whether instance id is registered now; nothing when Redis cannot say.
  void alive(const std::string& id, std::function<void(std::optional<bool>)> done);

 private:
  void beat();
  void scheduleBeat();

  RedisConnection& redis_;
  std::string id_;
  std::string description_;
  std::chrono::milliseconds timeToLive_;
  asio::steady_timer heartbeat_;
  bool announced_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace server::cluster
