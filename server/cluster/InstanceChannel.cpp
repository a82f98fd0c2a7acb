/*
 * Carries ClusterMessages between instances over Redis publish and subscribe. Outgoing ones are
 * stamped with this instance's id, encoded and published on the shared connection; incoming
 * payloads reach received() on the listener's own connection, are decoded and go to the handler.
 */
#include "cluster/InstanceChannel.h"

#include "Log.h"
#include "cluster/ClusterKeys.h"

namespace server::cluster {

InstanceChannel::InstanceChannel(asio::io_context& io, RedisConnection& publisher, std::string id,
                                 Handler handler)
    : publisher_(publisher),
      listener_(io, publisher.address(), "cluster channel"),
      id_(std::move(id)),
      handler_(std::move(handler)) {}

void InstanceChannel::start() {
  // The connection remembers the subscription and sends it each time it comes up, so it may be
  // made before start() and survives an outage.
  listener_.subscribe(instanceChannel(id_),
                      [this](std::string_view payload) { received(payload); });
  listener_.start();
}

void InstanceChannel::send(const std::string& to, ClusterMessage message,
                           std::function<void(bool)> done) {
  message.from = id_;
  publisher_.command({"PUBLISH", instanceChannel(to), encodeClusterMessage(message)},
                     [done = std::move(done)](const RedisReply& reply) {
                       // PUBLISH answers with the number of subscribers reached, so 0 means nobody
                       // was listening.
                       if (done) done(reply.type == RedisReply::Type::Integer && reply.integer > 0);
                     });
}

void InstanceChannel::received(std::string_view payload) {
  const std::optional<ClusterMessage> message = decodeClusterMessage(payload);
  if (!message) {
    logLine("cluster: refused a malformed message of %zu bytes on this instance's channel",
            payload.size());
    return;
  }
  handler_(*message);
}

}  // namespace server::cluster
