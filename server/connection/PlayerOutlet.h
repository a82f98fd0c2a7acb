// Where packets for a player go: his session (when he is logged in), or a test's recorder.
#pragma once

#include <cstdint>
#include <span>

namespace server {

struct ServerContext;

class PlayerOutlet {
 public:
  virtual ~PlayerOutlet() = default;
  virtual void deliver(std::int32_t playerId, std::span<const std::uint8_t> packet) = 0;
};

// Hands the packet to outlet, or without one to the player's session; a player who is not
// logged in gets nothing.
void deliverToPlayer(ServerContext& context, PlayerOutlet* outlet, std::int32_t playerId,
                     std::span<const std::uint8_t> packet);

}  // namespace server
