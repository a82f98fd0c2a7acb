// The channel of this instance ("korvel:to:ID"): every message another instance addresses
// to it arrives here, in the order each sender published. Listens on a connection of its
// own (Redis allows nothing else on a subscribed one) and sends through the shared one.
// Messages published while this instance was away from Redis are not kept for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cluster/ClusterMessage.h"
#include "cluster/RedisConnection.h"

namespace server::cluster {

class InstanceChannel {
 public:
  using Handler = std::function<void(const ClusterMessage&)>;

  InstanceChannel(asio::io_context& io, RedisConnection& publisher, std::string id,
                  Handler handler);
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  void start();
  // Whether messages to this instance can arrive now.
  bool listening() const { return listener_.available(); }
  const std::string& id() const { return id_; }

  // Publishes message (from set to this instance) to instance to. done hears whether an
  // instance was listening there (false also when Redis is unavailable).
  void send(const std::string& to, ClusterMessage message,
            std::function<void(bool delivered)> done = {});

 private:
  void received(std::string_view payload);

  RedisConnection& publisher_;
  RedisConnection listener_;
  std::string id_;
  Handler handler_;
};

}  // namespace server::cluster
