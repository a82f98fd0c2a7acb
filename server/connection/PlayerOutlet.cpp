/*
 * Routes a packet to the outlet it is given or, without one, straight to the session the directory
 * finds for the player.
 */
#include "PlayerOutlet.h"

#include "ServerContext.h"
#include "Session.h"

namespace server {

void deliverToPlayer(ServerContext& context, PlayerOutlet* outlet, std::int32_t playerId,
                     std::span<const std::uint8_t> packet) {
  if (outlet != nullptr) {
    outlet->deliver(playerId, packet);
    return;
  }
  if (Session* session = context.directory.find(playerId)) session->deliver(packet);
}

}  // namespace server
